// Buffered files for text lines and records: a heap buffer in front of a DOS
// handle, DOS text conventions (CR LF line ends, 1Ah as the end-of-file mark)
// and the retrying reads and writes underneath.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lib/fileio.h"
#include "lib/openfiles.h"
#include "platform/dosfs.h"

namespace {

enum : uint8_t {
  F_ACCESS = 0x03,
  F_AFTERCR = 0x08,  // the last line ended with the buffer's last byte, a CR: its LF may come next
  F_FAILED = 0x20,   // a write of the buffer was given up: bclose reports it
  F_PENDING = 0x40,  // the buffer holds unwritten data
  F_EOF = 0x80,
};
constexpr uint8_t EOFMARK = 0x1A;

constexpr int NTRACKED = 256;
struct BufState {
  BufFile* open[NTRACKED] = {};
  bool innergaveup = false;  // bopen's own retrying open already told the user
};
BufState bufs;

bool writable(const BufFile* f) { return (f->flags & F_ACCESS) != 0; }

// Positions an appending handle after the last byte that is not an end mark,
// so that new text overwrites the marks. Reads backwards in blocks.
void skipmarks(int h) {
  int64_t end = dosseek(h, 0, 2);
  if (end <= 0) {
    dosseek(h, 0, 0);
    return;
  }
  int64_t keep = end;
  uint8_t block[256];
  while (keep > 0) {
    int n = static_cast<int>(std::min<int64_t>(keep, sizeof block));
    if (dosseek(h, keep - n, 0) < 0 || dosread(h, block, static_cast<unsigned>(n)) != n) {
      keep = end;  // cannot read back (write-only access): append at the end
      break;
    }
    int i = n;
    while (i > 0 && block[i - 1] == EOFMARK) --i;
    keep -= n - i;
    if (i > 0) break;
  }
  dosseek(h, keep, 0);
}

constexpr unsigned BUFFERSIZE = 64 * 1024;

uint8_t* allocbuffer(uint32_t* size) {
  for (unsigned s = BUFFERSIZE; s >= 64; s /= 2) {
    if (auto* b = static_cast<uint8_t*>(std::malloc(s))) {
      *size = static_cast<uint32_t>(s);
      return b;
    }
  }
  return nullptr;
}

int writepending(BufFile* f) {
  if (!(f->flags & F_PENDING) || f->pos == 0) {
    f->flags &= static_cast<uint8_t>(~F_PENDING);
    f->pos = 0;
    return 0;
  }
  int rc = writeretry(f->handle, f->buffer, f->pos);
  // Given up: the data is gone, but the file remembers the failure.
  if (rc < 0) f->flags |= F_FAILED;
  f->pos = 0;
  f->flags &= static_cast<uint8_t>(~F_PENDING);
  return rc;
}

// Reads up to want bytes at the file's position into dest; the bytes read,
// or -1 when the read was given up. When another handle has locked a range
// further on in the block, only the bytes before the lock are read now: the
// lock is met, and waited for, by the read that reaches it, as it would be
// with a small buffer. A read shorter than asked marks the end of the file.
int readblock(BufFile* f, uint8_t* dest, unsigned want) {
  int n = dosread(f->handle, dest, want);
  if (n < 0) {
    if (fileerror.errcode == 33) {
      int64_t at = dos::lockedwithin(f->handle, want);
      if (at > 0) want = static_cast<unsigned>(at);
    }
    n = readretry(f->handle, dest, want);
    if (n < 0) return -1;
  }
  if (static_cast<unsigned>(n) < want) f->flags |= F_EOF;
  return n;
}

// Refills the buffer; the bytes now in it, or -1.
int refill(BufFile* f) {
  int n = readblock(f, f->buffer, f->bufsize);
  if (n < 0) return -1;
  f->pos = 0;
  f->count = static_cast<uint32_t>(n);
  return n;
}

}  // namespace

void trackbuffile(BufFile* file) {
  if (file->handle > 0 && file->handle < NTRACKED) bufs.open[file->handle] = file;
}

void untrackbuffile(BufFile* file) {
  if (file->handle > 0 && file->handle < NTRACKED && bufs.open[file->handle] == file) bufs.open[file->handle] = nullptr;
}

void flushbuffiles_atsignal() {
  for (int h = 1; h < NTRACKED; ++h) {
    BufFile* f = bufs.open[h];
    if (f && f->handle == h && f->buffer && (f->flags & F_PENDING) && f->pos > 0 && f->pos <= f->bufsize)
      dos::write(h, f->buffer, f->pos);
  }
}

int bopen(const char* path, int flags, BufFile* file) {
  std::memset(file, 0, sizeof *file);
  bufs.innergaveup = false;
  int access = flags & F_ACCESS;
  int mode = flags & 0x73;
  // Asked only when an open failed: a good open needs no look-up of its own.
  auto exists = [path] { return dos::getattr(path) >= 0; };
  int h;
  if (flags & OPEN_APPEND) {
    h = dosopen(path, mode);
    // Only a missing file is created: creating truncates, and an existing
    // file that would not open (held, or asked for wrongly) keeps its text.
    if (h < 0 && !exists()) h = doscreate(path, mode, 0);
    if (h < 0) return -1;
    skipmarks(h);
  } else if (flags & OPEN_CREATE) {
    if (exists()) dos::remove(path);
    h = createretry(path, mode, 0);
    if (h < 0) {
      bufs.innergaveup = true;
      return -1;
    }
  } else {
    h = dosopen(path, mode);
    // A reader of a file that is not there decides itself what to say (the
    // configuration and DIR readers ask their own questions); bopenretry
    // still shows the error.
    bool there = h >= 0 || exists();
    if (h < 0 && access == 0 && !there) return -1;
    if (h < 0) {
      h = access != 0 && !there ? createretry(path, mode, 0) : openretry(path, mode);
      if (h < 0) {
        bufs.innergaveup = true;
        return -1;
      }
    }
  }
  uint32_t size = 0;
  uint8_t* buffer = allocbuffer(&size);
  if (!buffer) {
    fileerror.errcode = 41;
    dosclose(h);
    return -1;
  }
  file->handle = h;
  file->buffer = buffer;
  file->bufsize = size;
  file->pos = 0;
  file->count = 0;
  file->flags = static_cast<uint8_t>(access);
  trackbuffile(file);
  return 0;
}

// bopen's own retrying opens have already shown the dialogue when they gave
// up; only the failures they did not handle are retried here, so the user
// never sees the same error twice.
int bopenretry(const char* path, int flags, BufFile* file) {
  if (retrying(path, "Opening", [&] { return bopen(path, flags, file) == 0 ? 0 : bufs.innergaveup ? 1 : -1; }) != 0)
    return -1;
  sethandlename(file->handle, path);
  return 0;
}

int bclose(BufFile* file) {
  if (file->handle <= 0) return 0;
  int rc = writable(file) ? writepending(file) : 0;
  if (file->flags & F_FAILED) rc = -1;
  untrackbuffile(file);
  std::free(file->buffer);
  if (dosclose(file->handle) != 0) rc = -1;
  std::memset(file, 0, sizeof *file);
  return rc;
}

int breadline(char* dest, int size, BufFile* file) {
  char* out = dest;
  *out = '\0';
  if (file->handle <= 0 || !file->buffer) return -1;
  int room = std::max(size - 1, 0);
  for (;;) {
    if (file->pos >= file->count) {
      // A last line without its CR LF is still a line: delivering it keeps a
      // file that is read and written back from losing its last entry.
      if (file->flags & F_EOF) return out > dest ? 0 : -1;
      int n = refill(file);
      if (n < 0) return -1;
      auto* mark = static_cast<uint8_t*>(std::memchr(file->buffer, EOFMARK, static_cast<size_t>(n)));
      if (mark) {
        *mark = 0;
        file->count = static_cast<uint32_t>(mark - file->buffer);
        file->flags |= F_EOF;
      } else if (n == 0) {
        return out > dest ? 0 : -1;
      }
    }
    if (file->pos < file->count && (file->flags & F_AFTERCR)) {
      if (file->buffer[file->pos] == '\n') ++file->pos;
      file->flags &= static_cast<uint8_t>(~F_AFTERCR);
    }
    const uint8_t* start = file->buffer + file->pos;
    int avail = file->count - file->pos;
    // A line ends at CR LF, a lone CR or a lone LF: a listing written on the
    // host with LF line ends is read line by line, not in 101-byte pieces.
    const uint8_t* end = nullptr;
    for (int i = 0; i < avail; ++i) {
      if (start[i] == '\r' || start[i] == '\n') {
        end = start + i;
        break;
      }
    }
    if (end) {
      int len = static_cast<int>(end - start);
      if (len < room) {
        std::memcpy(out, start, static_cast<size_t>(len));
        out[len] = '\0';
        file->pos = static_cast<uint32_t>(file->pos + len + 1);
        if (*end == '\r') {
          // Past the CR and its LF; a lone CR does not swallow the next byte.
          if (file->pos < file->count) {
            if (file->buffer[file->pos] == '\n') ++file->pos;
          } else {
            file->flags |= F_AFTERCR;
          }
        }
        return 0;
      }
      std::memcpy(out, start, static_cast<size_t>(room));
      out[room] = '\0';
      file->pos = static_cast<uint32_t>(file->pos + room);
      return 0;
    }
    if (avail >= room) {
      std::memcpy(out, start, static_cast<size_t>(room));
      out[room] = '\0';
      file->pos = static_cast<uint32_t>(file->pos + room);
      return 0;
    }
    if (avail > 0) {
      std::memcpy(out, start, static_cast<size_t>(avail));
      out += avail;
      room -= avail;
    }
    *out = '\0';
    file->pos = file->count;
  }
}

int bwriteblock(const void* data, unsigned length, BufFile* file) {
  if (file->handle <= 0 || !file->buffer) return -1;
  const auto* p = static_cast<const uint8_t*>(data);
  while (length > 0) {
    if (file->pos == 0 && length >= file->bufsize) {
      // A block as large as the buffer goes out as it is, in one call.
      if (writeretry(file->handle, p, length) < 0) {
        file->flags |= F_FAILED;
        return -1;
      }
      return 0;
    }
    unsigned n = std::min<unsigned>(length, file->bufsize - file->pos);
    std::memcpy(file->buffer + file->pos, p, n);
    file->pos = static_cast<uint32_t>(file->pos + n);
    file->flags |= F_PENDING;
    p += n;
    length -= n;
    if (file->pos >= file->bufsize && writepending(file) < 0) return -1;
  }
  return 0;
}

int bwrite(const char* text, BufFile* file) { return bwriteblock(text, static_cast<unsigned>(std::strlen(text)), file); }

int bread(void* dest, unsigned length, BufFile* file) {
  if (file->handle <= 0 || !file->buffer) return -1;
  auto* out = static_cast<uint8_t*>(dest);
  unsigned done = 0;
  while (done < length) {
    if (file->pos >= file->count) {
      if (file->flags & F_EOF) break;
      if (length - done >= file->bufsize) {
        // As much as the buffer holds or more: straight into place.
        file->pos = file->count = 0;
        int n = readblock(file, out + done, length - done);
        if (n < 0) return -1;
        done += static_cast<unsigned>(n);
        continue;
      }
      int n = refill(file);
      if (n < 0) return -1;
      if (n == 0) break;
    }
    unsigned n = std::min<unsigned>(length - done, static_cast<unsigned>(file->count - file->pos));
    std::memcpy(out + done, file->buffer + file->pos, n);
    file->pos = static_cast<uint32_t>(file->pos + n);
    done += n;
  }
  return done == 0 && length > 0 ? -1 : static_cast<int>(done);
}

int brewind(BufFile* file) {
  if (file->handle <= 0) return -1;
  int rc = writable(file) ? writepending(file) : 0;
  if (dosseek(file->handle, 0, 0) < 0) rc = -1;
  file->pos = 0;
  file->count = 0;
  file->flags &= static_cast<uint8_t>(~(F_PENDING | F_EOF | F_AFTERCR));
  fileerror.errcode = 0;
  return rc;
}

int64_t bseek(BufFile* file, int64_t offset, int origin) {
  if (file->handle <= 0) return -1;
  if (file->flags & F_PENDING) writepending(file);
  int64_t dospos = dosseek(file->handle, 0, 1);
  if (dospos < 0) return -1;
  int64_t bufstart = dospos - file->count;
  int64_t logical = bufstart + file->pos;
  // Inside the data already read: only the buffer position moves.
  if (origin == 0 || origin == 1) {
    int64_t target = origin == 0 ? offset : logical + offset;
    if (target >= bufstart && target < bufstart + file->count) {
      file->pos = static_cast<uint32_t>(target - bufstart);
      file->flags &= static_cast<uint8_t>(~F_EOF);
      return target;
    }
  }
  int64_t result = origin == 1 ? dosseek(file->handle, offset - int64_t{file->count - file->pos}, 1)
                               : dosseek(file->handle, offset, origin);
  file->pos = 0;
  file->count = 0;
  if (result < 0) {
    file->flags |= F_EOF;
    return -1;
  }
  file->flags &= static_cast<uint8_t>(~F_EOF);
  return result;
}

int bflush(BufFile* file) {
  if (file->handle <= 0) return -1;
  int rc = writable(file) ? writepending(file) : 0;
  file->pos = 0;
  file->count = 0;
  file->flags &= static_cast<uint8_t>(~(F_PENDING | F_EOF));
  return rc;
}

int bcommit(BufFile* file) {
  if (file->handle <= 0) return -1;
  int rc = writable(file) ? writepending(file) : 0;
  if (dos::commit(file->handle) != 0) {
    doserror();
    rc = -1;
  }
  return rc;
}
