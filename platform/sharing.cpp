// SHARE on Linux. Each open holds shared (read) locks on up to four reserved
// bytes: "I read", "I write", "I deny reading", "I deny writing". A new open
// takes its own bytes first and then looks for a conflicting byte held by any
// other open file description, so two opens racing each other can both fail
// (and are retried) but can never both succeed.
//
// Compatibility mode is kept as SHARE keeps it for other processes: an open
// for writing in compatibility mode denies everything, one for reading only
// denies writing (old programs that read a file expect it to stay still).
#include "platform/sharing.h"

#include <fcntl.h>

namespace dos::sharing {
namespace {

constexpr off_t BASE = 0x7FFFFFFF00000000LL;
enum Byte { READER = 0, WRITER = 1, DENYREAD = 2, DENYWRITE = 3, NBYTES = 4 };

bool held(int fd, off_t start, off_t len) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

bool setlock(int fd, short type, off_t start, off_t len) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

int acquire(int fd, int access, int share) {
  bool reads = access == 0 || access == 2;
  bool writes = access == 1 || access == 2;
  bool denyread = false, denywrite = false;
  switch (share) {
    case 0: denywrite = true; denyread = writes; break;
    case 1: denyread = denywrite = true; break;
    case 2: denywrite = true; break;
    case 3: denyread = true; break;
    default: break;
  }
  bool mine[NBYTES] = {reads, writes, denyread, denywrite};
  for (int b = 0; b < NBYTES; ++b) {
    // A descriptor that cannot hold read locks (write-only host access)
    // takes part in nothing; that only happens for files we cannot read.
    if (mine[b] && !setlock(fd, F_RDLCK, BASE + b, 1)) {
      setlock(fd, F_UNLCK, BASE, NBYTES);
      return 0;
    }
  }
  bool conflict = (reads && held(fd, BASE + DENYREAD, 1)) || (writes && held(fd, BASE + DENYWRITE, 1)) ||
                  (denyread && held(fd, BASE + READER, 1)) || (denywrite && held(fd, BASE + WRITER, 1));
  if (conflict) {
    setlock(fd, F_UNLCK, BASE, NBYTES);
    return 32;
  }
  return 0;
}

int lockrange(int fd, bool writable, uint32_t offset, uint32_t length) {
  if (held(fd, offset, length)) return 33;
  // A read-only descriptor cannot hold a write lock; its shared lock still
  // stops every other handle, since reads and writes check for any lock.
  if (!setlock(fd, writable ? F_WRLCK : F_RDLCK, offset, length)) return 33;
  return 0;
}

void unlockrange(int fd, uint32_t offset, uint32_t length) { setlock(fd, F_UNLCK, offset, length); }

bool rangelocked(int fd, int64_t offset, uint32_t length) {
  return length > 0 && held(fd, static_cast<off_t>(offset), length);
}

bool fileinuse(int fd) { return held(fd, BASE, NBYTES); }

}  // namespace dos::sharing
