// Copy, append and move. A copy is complete and flushed to disk before a move
// deletes its source, and a failed append leaves the destination as it was.
#include "lib/filecopy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/notice.h"
#include "lib/pathcheck.h"
#include "lib/pathsearch.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/faultpoint.h"
#include "platform/safereplace.h"

namespace {

constexpr unsigned COPYBUFFER = 0xFC00;

// Two names of one file (other spelling, other drive letter for the same
// folder) must not be copied onto each other: the copy would delete its source.
bool samefile(const char* a, const char* b) {
  if (std::strcmp(a, b) == 0) return true;
  std::string ha = dos::hostpath(a), hb = dos::hostpath(b);
  return !ha.empty() && ha == hb;
}

void memorymessage(const char* text, const char* source) {
  beep();
  notice(Notice::error, {{16, text, clr(2)}, {18, source, clr(2)}});
}

// Copies the data from one open handle to the other.
int transfer(int from, int to, int stopeof, const char* source, const char* nomemory) {
  auto* buffer = static_cast<uint8_t*>(std::malloc(COPYBUFFER));
  if (!buffer) {
    memorymessage(nomemory, source);
    return COPY_NOMEMORY;
  }
  int result = COPY_OK;
  for (;;) {
    int got = readretry(from, buffer, COPYBUFFER);
    if (got < 0) {
      result = COPY_READFAIL;
      break;
    }
    unsigned length = static_cast<unsigned>(got);
    bool last = length < COPYBUFFER;
    if (stopeof) {
      if (const void* mark = std::memchr(buffer, 0x1A, length)) {
        length = static_cast<unsigned>(static_cast<const uint8_t*>(mark) - buffer);
        last = true;
      }
    }
    if (length > 0 && writeretry(to, buffer, length) != 0) {
      result = COPY_WRITEFAIL;
      break;
    }
    if (last) break;
  }
  std::free(buffer);
  return result;
}

// The date of a DOS packed date as the DIR listing shows it.
std::string listingdate(uint16_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02u", (date >> 5) & 15u, date & 31u,
                (1980u + (date >> 9)) % 100u);
  return text;
}

}  // namespace

int copyfile(const char* source, const char* destination, int stopeof, bool flush) {
  if (samefile(source, destination)) return COPY_OK;
  int from = openretry(source, OPEN_READ | SH_DENYWRITE);
  if (from < 0) return -1;
  uint16_t date = 0, time = 0;
  int dated = dos::getftime(from, &date, &time) == 0;
  // A copy over an older one (a DIR file's backup) keeps that one's owner,
  // group and mode.
  dos::FileOwner owner = dos::ownerof(destination);
  dos::remove(destination);
  int to = createretry(destination, OPEN_WRITE | SH_DENYALL, 0);
  if (to < 0) {
    dosclose(from);
    return -1;
  }
  dos::giveowner(to, owner);
  int result = transfer(from, to, stopeof, source, "Insufficient memory to perform copy");
  if (result == COPY_OK) {
    if (dated) dos::setftime(to, date, time);
    if (flush && dos::commit(to) != 0) result = COPY_WRITEFAIL;
  }
  if (dosclose(to) != 0 && result == COPY_OK) result = COPY_WRITEFAIL;
  dosclose(from);
  if (result != COPY_OK) dos::remove(destination);
  return result;
}

int appendfile(const char* source, const char* destination, int stopeof) {
  if (std::strcmp(source, destination) == 0) return COPY_OK;
  int from = openretry(source, OPEN_READ | SH_DENYWRITE);
  if (from < 0) return -1;
  int to = openretry(destination, OPEN_WRITE | SH_DENYALL);
  if (to < 0) {
    dosclose(from);
    return -1;
  }
  int64_t oldend = dosseek(to, 0, 2);
  int result = transfer(from, to, stopeof, source, "Insufficient memory to perform append");
  if (result == COPY_OK && dos::commit(to) != 0) result = COPY_WRITEFAIL;
  if (result != COPY_OK && oldend >= 0) {
    // Cut the destination back to what it held: its own content is not lost.
    dosseek(to, oldend, 0);
    dos::truncate(to);
  }
  dosclose(to);
  dosclose(from);
  return result;
}

int appendtohandle(const char* source, int to, int stopeof) {
  int from = openretry(source, OPEN_READ | SH_DENYWRITE);
  if (from < 0) return -1;
  int result = transfer(from, to, stopeof, source, "Insufficient memory to perform append");
  dosclose(from);
  return result;
}

int movefile(const char* source, const char* destination) {
  char src[260], dst[260], fullsrc[260], fulldst[260];
  std::snprintf(src, sizeof src, "%s", source);
  std::snprintf(dst, sizeof dst, "%s", destination);

  int r = resolvepath(nullptr, src, fullsrc, sizeof fullsrc, PATH_FILE);
  if (r >= PATH_FOUNDDIR) {
    const char* text = r == PATH_FOUNDDIR  ? "Error, found a DIRECTORY not a file!"
                       : r == PATH_BADDRIVE ? "Invalid disk drive!"
                                            : "Error, File not found!";
    beep();
    notice(Notice::error, {{16, text, clr(2)}, {18, fullsrc, clr(2)}});
    return r;
  }

  r = resolvepath(nullptr, dst, fulldst, sizeof fulldst, PATH_FILE);
  if (r == PATH_BADDRIVE) {
    beep();
    notice(Notice::error, {{16, "Invalid disk drive!", clr(2)}, {18, fulldst, clr(2)}});
    return r;
  }
  if (samefile(fullsrc, fulldst)) return 0;
  if (r == PATH_OK) {
    findfile(fulldst);
    char line[80];
    std::snprintf(line, sizeof line, "%s  %ld  %s", findrecord.name, static_cast<long>(findrecord.size),
                  listingdate(findrecord.date).c_str());
    beep();
    if (ask({{16, "File already exists!", clr(2)}, {18, line, clr(2)}}, 20, "Overwrite with new file", 'N', cs_yesno) !=
        'Y')
      return -1;
    dos::remove(fulldst);
  }

  if (dos::rename(fullsrc, fulldst) == 0) {
    dos::commitdir(fulldst);
    return 0;
  }
  // Another file system (or a rename refused): copy, and delete the source
  // only once the copy is complete and on disk.
  r = copyfile(fullsrc, fulldst, 0);
  if (r == COPY_OK) {
    dos::commitdir(fulldst);
    // A source that stays is not a move: two files where there was one.
    if (dos::remove(fullsrc) != 0) {
      dos::remove(fulldst);
      return MOVE_SOURCEKEPT;
    }
  }
  return r;
}

std::string workname(const char* path) {
  std::string s = path;
  size_t base = s.find_last_of("\\/:");
  size_t dot = s.find('.', base == std::string::npos ? 0 : base + 1);
  if (dot != std::string::npos) s.erase(dot);
  return s + ".$$$";
}

int replacefile(const char* work, const char* path) {
  if (retryingdos(path, "Writing", [&] { return dos::replace(work, path); }) != 0) return -1;
  dos::commitdir(path);
  return 0;
}

bool writerefused() { return fileerror.errcode == 5 || fileerror.errcode == 19; }

std::string smallworkname(const char* path) {
  std::string s = path;
  size_t base = s.find_last_of("\\/:");
  size_t dot = s.find('.', base == std::string::npos ? 0 : base + 1);
  if (dot == std::string::npos) return s + ".$";
  if (dot + 1 == s.size() || s.back() == '$') return s + "$";
  s.back() = '$';
  return s;
}

namespace {

// A failure of a step that no retry mends; -1.
int writefailed(const char* path, bool quiet) {
  if (quiet && writerefused()) return -1;
  return retrygiveup(path, "Writing");
}

}  // namespace

int writewhole(const char* path, const void* data, unsigned length, bool quiet) {
  std::string work = smallworkname(path);
  int handle = -1;
  if (retrying(path, "Writing", [&] {
        if ((handle = doscreate(work.c_str(), OPEN_WRITE | SH_DENYALL, 0)) >= 0) return 0;
        return quiet && writerefused() ? 1 : -1;
      }) != 0)
    return -1;
  sethandlename(handle, path);
  int r = writeretry(handle, data, length);
  if (r == 0 && dos::commit(handle) != 0) {
    doserror();
    r = writefailed(path, quiet);
  }
  if (dosclose(handle) != 0 && r == 0) r = writefailed(path, quiet);
  if (r == 0) proc::faultpoint("whole-written");
  if (r == 0) r = retryingdos(path, "Writing", [&] { return dos::replace(work.c_str(), path); });
  if (r != 0) {
    dos::remove(work.c_str());
    return -1;
  }
  // The rename is only lasting once the folder is on disk.
  if (dos::commitdir(path) != 0) {
    doserror();
    return writefailed(path, false);
  }
  return 0;
}
