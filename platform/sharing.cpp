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

// The first lock another open file description holds in [start, start+len)
// (a write lock conflicts with every lock), or false.
bool conflicting(int fd, off_t start, off_t len, struct flock* found) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return false;
  if (found) *found = fl;
  return true;
}

bool held(int fd, off_t start, off_t len) { return conflicting(fd, start, len, nullptr); }

bool setlock(int fd, short type, off_t start, off_t len) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Runs of neighbouring reserved bytes go in one call each: an open costs two
// or three fcntl calls instead of up to eight.
template <class F>
bool eachrun(const bool (&bytes)[NBYTES], F fn) {
  for (int b = 0; b < NBYTES;) {
    if (!bytes[b]) {
      ++b;
      continue;
    }
    int e = b;
    while (e < NBYTES && bytes[e]) ++e;
    if (!fn(BASE + b, static_cast<off_t>(e - b))) return false;
    b = e;
  }
  return true;
}

struct Bytes {
  bool reads, writes, denyread, denywrite;
};

Bytes bytesof(int access, int share) {
  Bytes b = {access == 0 || access == 2, access == 1 || access == 2, false, false};
  switch (share) {
    case 0: b.denywrite = true; b.denyread = b.writes; break;
    case 1: b.denyread = b.denywrite = true; break;
    case 2: b.denywrite = true; break;
    case 3: b.denyread = true; break;
    default: break;
  }
  return b;
}

}  // namespace

int acquire(int fd, int access, int share, bool* alone) {
  if (alone) *alone = false;
  auto [reads, writes, denyread, denywrite] = bytesof(access, share);
  bool mine[NBYTES] = {reads, writes, denyread, denywrite};
  // A descriptor that cannot hold read locks (write-only host access)
  // takes part in nothing; that only happens for files we cannot read.
  if (!eachrun(mine, [&](off_t start, off_t len) { return setlock(fd, F_RDLCK, start, len); })) {
    setlock(fd, F_UNLCK, BASE, NBYTES);
    return 0;
  }
  bool against[NBYTES] = {denyread, denywrite, reads, writes};
  if (!eachrun(against, [&](off_t start, off_t len) { return !held(fd, start, len); })) {
    setlock(fd, F_UNLCK, BASE, NBYTES);
    return 32;
  }
  if (alone) *alone = denyread && denywrite;
  return 0;
}

void narrow(int fd, int access, int share, bool* alone) {
  Bytes b = bytesof(access, share);
  bool drop[NBYTES] = {!b.reads, !b.writes, !b.denyread, !b.denywrite};
  eachrun(drop, [&](off_t start, off_t len) { return setlock(fd, F_UNLCK, start, len); });
  *alone = b.denyread && b.denywrite;
}

int lockrange(int fd, bool writable, uint32_t offset, uint32_t length) {
  if (held(fd, offset, length)) return 33;
  // A read-only descriptor cannot hold a write lock; its shared lock still
  // stops every other handle, since reads and writes check for any lock.
  if (!setlock(fd, writable ? F_WRLCK : F_RDLCK, offset, length)) return 33;
  return 0;
}

void unlockrange(int fd, uint32_t offset, uint32_t length) { setlock(fd, F_UNLCK, offset, length); }

bool rangelocked(int fd, int64_t offset, uint64_t length) {
  return length > 0 && held(fd, static_cast<off_t>(offset), static_cast<off_t>(length));
}

// The kernel reports some conflicting lock, not the lowest: the range is cut
// down before each one found until none is left in it.
int64_t firstlocked(int fd, int64_t offset, uint64_t length) {
  int64_t first = -1;
  off_t end = static_cast<off_t>(offset + static_cast<int64_t>(length));
  struct flock fl;
  while (end > offset && conflicting(fd, offset, end - offset, &fl)) {
    first = fl.l_start > offset ? fl.l_start : offset;
    end = first;
  }
  return first;
}

bool fileinuse(int fd) { return held(fd, BASE, NBYTES); }

}  // namespace dos::sharing
