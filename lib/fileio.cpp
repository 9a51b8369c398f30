// The thin DOS wrappers that record the extended error, the error texts, the
// names handles were opened under, and the retrying opens, reads and writes.
#include "lib/fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/doserrors.h"
#include "platform/dosfs.h"

// The last error of any wrapper. dosopen and doscreate set errcode to 0 on success; dosread and
// doswrite set 40 or 39, with action 3, for a short transfer; errortext reads the code.
FileError fileerror = {0, 0, 0, 0};
// Shared with the retry policy; doserror sets refused when the platform supplies a detail text.
RetrySettings retry;

namespace {

// One name per possible handle (the handle table holds at most 255); names
// are copied, since callers often open from a temporary buffer.
constexpr int NAMESLOTS = 256;
// Handles are indexed by DOS handle number and streams by fileno, so each kind needs its own
// table.
struct NameTable {
  std::string handle[NAMESLOTS];
  std::string stream[NAMESLOTS];  // by the stream's host descriptor
};
NameTable names;

// An index outside 0 to 255 is ignored, and a null path stores "", so handlename returns "" for
// it.
void setname(std::string* table, int index, const char* path) {
  if (index >= 0 && index < NAMESLOTS) table[index] = path ? path : "";
}

// Indexed by extended error code: entry n is the text for code n. 39 and 40 are the codes doswrite
// and dosread set themselves for a short transfer.
const char* const errortexts[] = {
    "Error 0",
    "Invalid function number",
    "File not found",
    "Path not found",
    "Too many open files",
    "Access denied",
    "Bad file number",
    "Memory arena trashed",
    "Not enough memory",
    "Invalid memory block address",
    "Invalid environment",
    "Invalid format",
    "Invalid access code",
    "Invalid data",
    "",
    "Invalid drive",
    "Attempted to remove current directory",
    "Not same device",
    "No more files",
    "Write protect fault",
    "Unknown unit",
    "Drive not ready",
    "Unknown command",
    "CRC error",
    "Bad request",
    "Seek error",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper",
    "Write fault",
    "Read fault",
    "General failure",
    "Sharing violation",
    "Lock violation",
    "Invalid disk change",
    "FCB unavailable",
    "Sharing buffer overflow",
    "unknown error",
    "Unable to complete file operation",
    "Possible disk full condition",
    "Possible read past eof",
    "Insufficient memory for file operation",
    "Write protect error",
    "Unknown unit",
    "Drive not ready",
    "Unknown command",
    "Data error (CRC)",
    "Bad request",
    "Seek error",
    "Unknown media",
    "Sector not found",
    "Printer out of paper",
    "Write fault",
    "Read fault",
    "General failure (or SHARE violation)",
};
constexpr unsigned NTEXTS = sizeof errortexts / sizeof errortexts[0];
// The table has 55 entries, so codes 0 to 54 have texts and errortext gives "unknown error" for
// every larger code.
static_assert(NTEXTS == 55);

}  // namespace

// The platform's reason for the last error it reported, kept with its code:
// "Access denied" alone would not say that a link leads off the board.
namespace {
struct ErrorDetail {
  // errortext adds the detail only while fileerror still holds this code, so a code set directly
  // later (39, 40) shows without an earlier reason.
  uint16_t code = 0;
  const char* text = nullptr;
};
ErrorDetail detail;
}  // namespace

// Copies the platform's last extended error into fileerror and keeps its detail text. Any detail
// text marks the run as refused.
void doserror() {
  dos::ExtError e = dos::lasterror();
  fileerror.errcode = e.code;
  fileerror.erraction = e.action;
  detail = {e.code, e.detail};
  if (e.detail) retry.refused = 1;
}

// Both results live in static buffers, so each call overwrites the text the previous call
// returned. snprintf cuts an overlong prefix to fit 255 characters.
const char* errortext(const char* prefix) {
  const char* text = fileerror.errcode < NTEXTS ? errortexts[fileerror.errcode] : "unknown error";
  static char detailed[128];
  if (detail.text && detail.code == fileerror.errcode) {
    std::snprintf(detailed, sizeof detailed, "%s: %s", text, detail.text);
    text = detailed;
  }
  if (!prefix) return text;
  static char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%s: %s", prefix, text);
  return buffer;
}

const char* handlename(int handle) {
  return handle >= 0 && handle < NAMESLOTS ? names.handle[handle].c_str() : "";
}

void sethandlename(int handle, const char* path) { setname(names.handle, handle, path); }

int dosopen(const char* path, int mode) {
  // The mask 0x73 keeps the access bits 0-1 and the sharing bits 4-6. It drops bits 2 and 3, the
  // buffered layer's append and create flags.
  int h = dos::open(path, mode & 0x73);
  if (h < 0) {
    doserror();
    return -1;
  }
  // A good open clears errcode, so code that checks fileerror afterwards does not see the last
  // failure.
  fileerror.errcode = 0;
  return h;
}

// Created in compatibility mode, then standing in the caller's sharing mode,
// which is what other programs meet.
int doscreate(const char* path, int mode, int attributes) {
  int h = dos::create(path, attributes, mode & 0x73);
  if (h < 0) {
    doserror();
    return -1;
  }
  fileerror.errcode = 0;
  return h;
}

int dosclose(int handle) {
  if (dos::close(handle) != 0) {
    doserror();
    return -1;
  }
  return 0;
}

int dosread(int handle, void* buffer, unsigned length) {
  int n = dos::read(handle, buffer, length);
  if (n < 0) {
    doserror();
    return -1;
  }
  // A short read is not a failure. The count is returned, with code 40, so that readretry can
  // accept an end of file.
  if (static_cast<unsigned>(n) < length) {
    fileerror.errcode = 40;
    fileerror.erraction = 3;
  }
  return n;
}

int doswrite(int handle, const void* buffer, unsigned length) {
  int n = dos::write(handle, buffer, length);
  if (n < 0) {
    doserror();
    return -1;
  }
  // A short write returns the count that was written, with code 39, the possible-disk-full text
  // the policy then shows.
  if (static_cast<unsigned>(n) < length) {
    fileerror.errcode = 39;
    fileerror.erraction = 3;
  }
  return n;
}

int64_t dosseek(int handle, int64_t offset, int origin) {
  int64_t pos = dos::seek(handle, offset, origin);
  if (pos < 0) {
    doserror();
    return -1;
  }
  return pos;
}

int openretry(const char* path, int mode) {
  int h = -1;
  // The name is recorded only after success, under the handle the last attempt returned. When the
  // open gives up, no slot changes.
  if (retrying(path, "Opening", [&] { return (h = dosopen(path, mode)) >= 0 ? 0 : -1; }) != 0) return -1;
  setname(names.handle, h, path);
  return h;
}

int createretry(const char* path, int mode, int attributes) {
  int h = -1;
  if (retrying(path, "Opening", [&] { return (h = doscreate(path, mode, attributes)) >= 0 ? 0 : -1; }) != 0)
    return -1;
  setname(names.handle, h, path);
  return h;
}

int readretry(int handle, void* buffer, unsigned length) {
  int n = -1;
  int r = retrying(handlename(handle), "Reading", [&] {
    n = dosread(handle, buffer, length);
    // A full buffer, or a short read marked 40, ends the attempt. Only a failed read (-1) goes
    // through the retry policy.
    return n >= 0 && (static_cast<unsigned>(n) == length || fileerror.errcode == 40) ? 0 : -1;
  });
  return r == 0 ? n : -1;
}

// A retry writes only what has not gone out yet, so a write that was cut
// short never doubles the bytes that did.
int writeretry(int handle, const void* buffer, unsigned length) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  return retrying(handlename(handle), "Writing", [&] {
    int n = doswrite(handle, p, length);
    if (n >= 0 && static_cast<unsigned>(n) == length) return 0;
    // The lambda captures p and length by reference, so they carry over between attempts. For
    // example, 100 bytes of which 60 went out leave 40 bytes at p + 60 for the next try.
    if (n > 0) {
      p += n;
      length -= static_cast<unsigned>(n);
    }
    return -1;
  });
}

FILE* fopenretry(const char* path, const char* mode) {
  std::string host = dos::hostpath(path);
  // A name the DOS layer cannot map gives an empty host path. That case is recorded as code 3,
  // Path not found, and fopen is never called.
  FILE* f = host.empty() ? nullptr : std::fopen(host.c_str(), mode);
  if (!f) {
    if (host.empty()) {
      dos::seterror(3, 3);
    } else {
      dos::failerrno(errno, host);
    }
    doserror();
    // A stream open is not retried: retrygiveup reports the error once, or aborts the run under
    // /RETRY.
    retrygiveup(path, "Opening");
    return nullptr;
  }
  // The name is recorded under fileno so that streamcheck can name the file when a later write
  // fails.
  setname(names.stream, fileno(f), path);
  return f;
}

int streamcheck(FILE* stream) {
  if (!stream || !std::ferror(stream)) return 0;
  int err = errno;
  // A full disk, a file too large and an exceeded quota all become code 39 with action 3, the same
  // error a short doswrite gives. Any other errno goes through dos::failerrno and doserror.
  if (err == ENOSPC || err == EFBIG || err == EDQUOT) {
    fileerror.errcode = 39;
    fileerror.erraction = 3;
  } else {
    dos::failerrno(err, "");
    doserror();
  }
  int fd = fileno(stream);
  // A descriptor outside the name table is reported with an empty name.
  return retrygiveup(fd >= 0 && fd < NAMESLOTS ? names.stream[fd].c_str() : "", "Writing");
}
