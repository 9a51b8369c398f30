// Renames, links and reservations for files the program holds locked while
// it replaces them. Only regular files are ever renamed or replaced here.
#include "platform/safereplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/doserrors.h"
#include "platform/faultpoint.h"
#include "platform/dosfs.h"
#include "platform/drives.h"
#include "platform/hostattr.h"

namespace dos {

namespace {

// 0 when the path is a regular file, 1 when it is missing, -1 (error set)
// when it is something else.
int regularormissing(const std::string& host) {
  // lstat, not stat: a symbolic link at the path counts as something else and is refused rather
  // than followed.
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) {
    if (errno == ENOENT) return 1;
    return failerrno(errno, host);
  }
  if (!S_ISREG(st.st_mode)) return fail(5, 3);
  return 0;
}

// 0 when writing at host follows no symbolic link off the board.
int staysonboard(const std::string& host) { return onboard(host) ? 0 : failoffboard(); }

// The copy is what a second name would be: it has the original's owner,
// group and mode (a users file's copy stays as private as the file).
int copyfile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failerrno(errno, from);
  struct stat st;
  if (::fstat(in, &st) != 0) {
    int err = errno;
    ::close(in);
    return failerrno(err, from);
  }
  // O_EXCL makes an existing target fail the open instead of being overwritten; mode 0600 keeps
  // the copy private until takeattributes runs.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    int err = errno;
    ::close(in);
    return failerrno(err, to);
  }
  char buf[65536];
  int result = 0;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result = failerrno(errno, from);
      break;
    }
    // A short write loops until the whole chunk is out; EINTR retries the same write.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A zero-byte write or ENOSPC becomes error 39; any other errno goes through failerrno.
        result = w < 0 && errno != ENOSPC ? failerrno(errno, to) : fail(39, 3);
        break;
      }
      done += w;
    }
    if (result != 0) break;
  }
  // Attributes go on before fsync, so the flushed copy already has the original's owner, group and
  // mode.
  if (result == 0) result = takeattributes(to, st);
  if (result == 0 && ::fsync(out) != 0) result = failerrno(errno, to);
  ::close(in);
  ::close(out);
  // Any failure after the target was created removes the partial copy, so the target is missing
  // again.
  if (result != 0) ::unlink(to.c_str());
  return result;
}

}  // namespace

int takeattributes(const std::string& host, const struct stat& like) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return failerrno(errno, host);
  if (!S_ISREG(st.st_mode)) return fail(5, 3);
  if (st.st_uid != like.st_uid || st.st_gid != like.st_gid) {
    // Only root gives a file away; anyone may keep the group they are in.
    uid_t uid = ::geteuid() == 0 ? like.st_uid : static_cast<uid_t>(-1);
    // EPERM is ignored: a caller refused the change keeps the current owner and group, and the
    // mode is still applied below.
    if (::fchownat(AT_FDCWD, host.c_str(), uid, like.st_gid, AT_SYMLINK_NOFOLLOW) != 0 && errno != EPERM)
      return failerrno(errno, host);
  }
  // After the owner: a change of owner clears the set-id bits.
  if (::fchmodat(AT_FDCWD, host.c_str(), like.st_mode & 07777, 0) != 0) return failerrno(errno, host);
  return 0;
}

FileOwner ownerof(const char* path) {
  FileOwner o;
  struct stat st;
  // stat follows links; a missing path or a non-regular file gives an invalid FileOwner, which
  // giveowner treats as nothing to do.
  if (::stat(hostpath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return o;
  o.valid = true;
  o.uid = st.st_uid;
  o.gid = st.st_gid;
  o.mode = st.st_mode & 07777;
  return o;
}

int giveowner(int handle, const FileOwner& owner) {
  if (!owner.valid) return 0;
  int fd = hostfd(handle);
  if (fd < 0) return fail(6, 3);
  struct stat st;
  if (::fstat(fd, &st) != 0) return failerrno(errno, "");
  if (st.st_uid != owner.uid || st.st_gid != owner.gid) {
    uid_t uid = ::geteuid() == 0 ? owner.uid : static_cast<uid_t>(-1);
    if (::fchown(fd, uid, owner.gid) != 0 && errno != EPERM) return failerrno(errno, "");
  }
  // As in takeattributes, the mode comes after the owner change.
  if (::fchmod(fd, owner.mode) != 0) return failerrno(errno, "");
  return 0;
}

int replaceheld(const char* from, const char* to) {
  std::string a = hostpath(from), b = hostpath(to);
  // An injected errno is reported before any host call is made.
  if (int e = proc::faultcall("rename")) return failerrno(e, b);
  int r = regularormissing(a);
  // A missing source gives error 2; r < 0 means regularormissing already set the error.
  if (r != 0) return r < 0 ? -1 : fail(2, 3);
  if (staysonboard(a) != 0 || staysonboard(b) != 0) return -1;
  r = regularormissing(b);
  if (r < 0) return -1;
  struct stat old;
  // When the target exists, the source first takes its owner, group and mode, so the name keeps
  // them after the rename; for example, a 0600 users file stays 0600 when a 0644 rewrite replaces
  // it.
  if (r == 0 && ::lstat(b.c_str(), &old) == 0 && takeattributes(a, old) != 0) return -1;
  if (::rename(a.c_str(), b.c_str()) != 0) return failerrno(errno, b);
  return 0;
}

int linkorcopy(const char* from, const char* to) {
  std::string a = hostpath(from), b = hostpath(to);
  int r = regularormissing(a);
  if (r != 0) return r < 0 ? -1 : fail(2, 3);
  r = regularormissing(b);
  // An existing target gives error 5: linkorcopy never overwrites.
  if (r != 1) return r < 0 ? -1 : fail(5, 3);
  if (staysonboard(b) != 0) return -1;
  if (::link(a.c_str(), b.c_str()) == 0) return 0;
  // EEXIST means the target appeared after the check; that is reported rather than answered with a
  // copy.
  if (errno == EEXIST) return fail(5, 3);
  // Any other failure of link falls back to a flushed copy.
  return copyfile(a, b);
}

int exchange(const char* a, const char* b) {
  std::string ha = hostpath(a), hb = hostpath(b);
  if (int e = proc::faultcall("rename")) return failerrno(e, hb);
  for (const std::string* h : {&ha, &hb}) {
    int r = regularormissing(*h);
    if (r != 0) return r < 0 ? -1 : fail(2, 3);
  }
  if (staysonboard(ha) != 0 || staysonboard(hb) != 0) return -1;
  struct stat sa, sb;
  if (::lstat(ha.c_str(), &sa) != 0) return failerrno(errno, ha);
  if (::lstat(hb.c_str(), &sb) != 0) return failerrno(errno, hb);
  // RENAME_EXCHANGE swaps both names in one step; both must already exist.
  if (::renameat2(AT_FDCWD, ha.c_str(), AT_FDCWD, hb.c_str(), RENAME_EXCHANGE) == 0) {
    // Each name keeps the owner, group and mode it had.
    if (takeattributes(hb, sb) != 0 || takeattributes(ha, sa) != 0) return -1;
    return 0;
  }
  // These errno values mean the exchange is unavailable here, reported as error 1.
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return fail(1, 3);
  return failerrno(errno, hb);
}

int reserve(const char* path, int64_t length) {
  std::string h = hostpath(path);
  int r = regularormissing(h);
  if (r != 0) return r < 0 ? -1 : fail(2, 3);
  // A length of zero or less reserves nothing, but the path has still been checked.
  if (length <= 0) return 0;
  if (!onboard(h)) return failoffboard();
  int fd = ::open(h.c_str(), O_WRONLY | O_CLOEXEC);
  if (int e = proc::faultcall("write")) return e == ENOSPC ? fail(39, 3) : failerrno(e, h);
  if (fd < 0) return failerrno(errno, h);
  // The size only grows: a 10-byte file with length 4096 becomes 4096 bytes, while an 8000-byte
  // file stays 8000.
  int err = ::posix_fallocate(fd, 0, length);
  ::close(fd);
  if (err == 0) return 0;
  // A file too large and an exhausted quota are also reported as a full disk.
  if (err == ENOSPC || err == EFBIG || err == EDQUOT) return fail(39, 3);
  if (err == EOPNOTSUPP) return 0;  // no reservation to be had; writes still report a full disk
  return failerrno(err, h);
}

int removeheld(const char* path) {
  std::string h = hostpath(path);
  if (int e = proc::faultcall("remove")) return failerrno(e, h);
  int r = regularormissing(h);
  if (r != 0) return r < 0 ? -1 : fail(2, 3);
  if (::unlink(h.c_str()) != 0) return failerrno(errno, h);
  return 0;
}

bool samefile(const char* a, const char* b) {
  struct stat sa, sb;
  if (::lstat(hostpath(a).c_str(), &sa) != 0 || ::lstat(hostpath(b).c_str(), &sb) != 0) return false;
  // Only a's type is checked; an equal device and inode make b the same regular file, and a
  // symbolic link never matches its target because lstat is used.
  return S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int hardlink(const char* from, const char* to) {
  std::string a = hostpath(from), b = hostpath(to);
  if (int e = proc::faultcall("rename")) return failerrno(e, b);
  int r = regularormissing(a);
  if (r != 0) return r < 0 ? -1 : fail(2, 3);
  if (staysonboard(b) != 0) return -1;
  // The target is not checked beforehand; EEXIST from link goes through failerrno.
  if (::link(a.c_str(), b.c_str()) == 0) return 0;
  // Where links are refused or cross devices, the result is error 1, never a copy.
  if (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) return fail(1, 3);
  return failerrno(errno, b);
}

int copyflushed(const char* from, const char* to) {
  std::string a = hostpath(from), b = hostpath(to);
  if (int e = proc::faultcall("write")) return e == ENOSPC ? fail(39, 3) : failerrno(e, b);
  int r = regularormissing(a);
  if (r != 0) return r < 0 ? -1 : fail(2, 3);
  r = regularormissing(b);
  // As in linkorcopy, the target must be missing.
  if (r != 1) return r < 0 ? -1 : fail(5, 3);
  if (staysonboard(b) != 0) return -1;
  return copyfile(a, b);
}

}  // namespace dos
