// The DOS handle services on host file descriptors: a handle table of
// QVX_FILES entries, extended errors with suggested actions, sharing modes and
// record locks, and the name services (delete, rename, folders).
#include "platform/dosfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/doserrors.h"
#include "platform/faultpoint.h"
#include "platform/drives.h"
#include "platform/hostattr.h"
#include "platform/sharing.h"

namespace dos {
namespace {

constexpr int RESERVED = 5;  // stdin, stdout, stderr, aux, prn
constexpr int DEFAULT_FILES = 40;
constexpr int MAX_FILES = 255;

struct Handle {
  int fd = -1;  // -1 free, -2 one of the reserved handles
  int access = 0;
  bool writable = false;  // the host descriptor allows writing
  // The file position is kept here and every read and write names it
  // (pread/pwrite): no seek call before each block. Pipes and devices have
  // no position and use the descriptor's own.
  bool positional = false;
  int64_t pos = 0;
  // This open denies reading and writing to every other: no other handle can
  // hold a record lock in the file, so reads and writes need not look.
  bool alone = false;
  std::vector<std::pair<uint32_t, uint32_t>> locks;
};

struct HandleTable {
  bool ready = false;
  ExtError err = {0, 0};
  std::vector<Handle> slots;
  std::vector<Handle> parked;  // opens kept for their sharing locks only
};
HandleTable table;

void loadtable() {
  if (table.ready) return;
  table.ready = true;
  int n = DEFAULT_FILES;
  if (const char* env = std::getenv("QVX_FILES")) {
    char* end = nullptr;
    long v = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && v > RESERVED && v <= MAX_FILES) n = static_cast<int>(v);
  }
  table.slots.assign(n, Handle{});
  for (int i = 0; i < RESERVED; ++i) table.slots[i].fd = -2;
}

Handle* gethandle(int handle) {
  loadtable();
  if (handle < RESERVED || handle >= static_cast<int>(table.slots.size())) return nullptr;
  Handle* h = &table.slots[handle];
  return h->fd >= 0 ? h : nullptr;
}

int freeslot() {
  loadtable();
  for (int i = RESERVED; i < static_cast<int>(table.slots.size()); ++i)
    if (table.slots[i].fd == -1) return i;
  return -1;
}

bool isdir(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int badhandle() { return fail(6, 3); }

// Opens the host file and takes its sharing locks; the handle or -1.
// asgiven: a host path the user typed; the folders on the way are theirs, but
// a link or anything but a regular file at its end is refused (a link
// planted in /tmp must not turn a listing into a write elsewhere).
int openhost(const Resolved& r, int access, int share, int extraflags, mode_t perm, bool asgiven = false) {
  if (!r.valid) return fail(3, 3);
  int slot = freeslot();
  if (slot < 0) return fail(4, 3);
  int fd;
  bool writable = access != 0;
  // A create meets a named pipe or a device under the name without waiting
  // for it: non-blocking until it is known to be a regular file.
  bool creating = (extraflags & O_CREAT) != 0 || asgiven;
  if ((writable || creating) && !asgiven && !onboard(r.host)) return failoffboard();
  if (creating) extraflags |= O_NONBLOCK;
  if (asgiven) extraflags |= O_NOFOLLOW;
  if (access == 0) {
    fd = ::open(r.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | extraflags, perm);
  } else {
    // Write access opens read/write so that the descriptor can hold the
    // shared sharing locks; a file we may only write is opened write-only.
    fd = ::open(r.host.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | extraflags, perm);
    if (fd < 0 && errno == EACCES && access == 1)
      fd = ::open(r.host.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | extraflags, perm);
  }
  if (fd < 0) {
    // ENXIO: a pipe nobody reads, opened for writing.
    if (errno == ENXIO) return fail(5, 3);
    return failerrno(errno, r.host);
  }
  // Nothing but a regular file is created over (create cuts it after this).
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (creating && !S_ISREG(st.st_mode))) {
    ::close(fd);
    return fail(5, 3);
  }
  if (creating) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool alone = false;
  if (int code = sharing::acquire(fd, access, share, &alone)) {
    ::close(fd);
    return fail(code, 2);
  }
  Handle& h = table.slots[slot];
  h.fd = fd;
  h.access = access;
  h.writable = writable;
  h.positional = S_ISREG(st.st_mode) || S_ISBLK(st.st_mode);
  h.pos = 0;
  h.alone = alone;
  h.locks.clear();
  return slot;
}

// Some open of the file, in this process or another, holds it.
bool inuse(const std::string& host) {
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  bool held = sharing::fileinuse(fd);
  ::close(fd);
  return held;
}

bool overlaps(const std::pair<uint32_t, uint32_t>& a, uint64_t off, uint64_t len) {
  return off < uint64_t{a.first} + a.second && uint64_t{a.first} < off + len;
}

// Another handle holds a record lock in the next length bytes: one probe for
// the whole block, none when this open keeps every other out.
bool blocklocked(const Handle& h, unsigned length) {
  return h.positional && !h.alone && sharing::rangelocked(h.fd, h.pos, length);
}

}  // namespace

namespace {

// The runtime's errno for a DOS error, as a DOS C library sets it, so that
// a report in the system-error form names the cause ("Permission denied"
// for a sharing violation).
int errnoof(uint16_t code) {
  switch (code) {
    case 2: case 3: case 15: case 18: return ENOENT;
    case 4: return EMFILE;
    case 6: return EBADF;
    case 8: return ENOMEM;
    case 17: return EXDEV;
    case 5: case 16: return EACCES;
    default: return code >= 19 && code <= 36 ? EACCES : EINVAL;
  }
}

}  // namespace

int fail(uint16_t code, uint8_t action) {
  table.err = {code, action};
  errno = errnoof(code);
  return -1;
}

void seterror(uint16_t code, uint8_t action) { table.err = {code, action}; }

int failoffboard() {
  fail(5, 3);
  table.err.detail = "a link leads off the board";
  return -1;
}

namespace {

// The DOS code of a host errno. host is the path involved, used to tell
// "file not found" (2) from "path not found" (3).
ExtError doserrorof(int err, const std::string& host) {
  switch (err) {
    case ENOENT: return {static_cast<uint16_t>(isdir(parentof(host)) ? 2 : 3), 3};
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return {3, 3};
    case EMFILE:
    case ENFILE: return {4, 3};
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case ETXTBSY: return {5, 3};
    case EBADF: return {6, 3};
    case EXDEV: return {17, 3};
    case EROFS: return {19, 3};
    case EBUSY: return {16, 3};
    case EAGAIN: return {32, 2};
    default: return {31, 3};
  }
}

}  // namespace

// The host's own errno stays for the report: it names the cause best.
int failerrno(int err, const std::string& host) {
  ExtError e = doserrorof(err, host);
  fail(e.code, e.action);
  errno = err;
  return -1;
}

ExtError lasterror() { return table.err; }

void reset() {
  loadtable();
  for (auto& h : table.slots)
    if (h.fd >= 0) ::close(h.fd);
  for (auto& h : table.parked) ::close(h.fd);
  table.parked.clear();
  table.ready = false;
  table.err = {0, 0};
  loadtable();
  resetdrives();
}

int open(const char* path, int mode) {
  int access = mode & 3;
  int share = (mode >> 4) & 7;
  if (access == 3 || share > 4) return fail(12, 3);
  return openhost(resolve(path), access, share, 0, 0);
}

int openhostpath(const char* host, int mode) {
  int access = mode & 3;
  int share = (mode >> 4) & 7;
  if (access == 3 || share > 4) return fail(12, 3);
  bool absolute = host && host[0] == '/';
  return openhost(Resolved{absolute ? host : "", 2, absolute}, access, share, 0, 0, true);
}

// Creates or truncates: compatibility mode with read/write access, so the
// sharing check runs before the file is cut, and a file another program
// holds open is never emptied under it.
int create(const char* path, int attributes, int mode) {
  int access = mode & 3, share = (mode >> 4) & 7;
  if (mode >= 0 && (access == 3 || share > 4)) return fail(12, 3);
  mode_t perm = (attributes & A_RDONLY) ? 0444 : 0666;
  if (attributes & A_OWNERONLY) perm &= 0600;
  if (int e = proc::faultcall("create")) return failerrno(e, "");
  int h = openhost(resolve(path), 2, 0, O_CREAT, perm);
  if (h < 0) return -1;
  Handle& slot = table.slots[h];
  if (::ftruncate(slot.fd, 0) != 0) {
    int err = errno;
    close(h);
    return failerrno(err, "");
  }
  if (mode >= 0) {
    sharing::narrow(slot.fd, access, share, &slot.alone);
    slot.access = access;
  }
  return h;
}

int park(int handle) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  int token = h->fd;
  table.parked.push_back(std::move(*h));
  *h = Handle{};
  return token;
}

int unpark(int token) {
  for (size_t i = 0; i < table.parked.size(); i++) {
    if (table.parked[i].fd != token) continue;
    int slot = freeslot();
    if (slot < 0) return fail(4, 3);
    table.slots[slot] = std::move(table.parked[i]);
    table.parked.erase(table.parked.begin() + static_cast<std::ptrdiff_t>(i));
    return slot;
  }
  return badhandle();
}

void letgo(int token) {
  for (size_t i = 0; i < table.parked.size(); i++) {
    if (table.parked[i].fd != token) continue;
    ::close(token);  // gives back the sharing locks
    table.parked.erase(table.parked.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

int close(int handle) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  ::close(h->fd);  // gives back the sharing and record locks
  *h = Handle{};
  return 0;
}

int read(int handle, void* buffer, unsigned length) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  if (h->access == 1) return fail(5, 3);
  if (blocklocked(*h, length)) return fail(33, 2);
  unsigned done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < length) {
    ssize_t n = h->positional ? ::pread(h->fd, p + done, length - done, h->pos)
                              : ::read(h->fd, p + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? static_cast<int>(done) : failerrno(errno, "");
    if (n == 0) break;
    done += static_cast<unsigned>(n);
    if (h->positional) h->pos += n;
  }
  return static_cast<int>(done);
}

int write(int handle, const void* buffer, unsigned length) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  if (h->access == 0) return fail(5, 3);
  if (length == 0) return truncate(handle) == 0 ? 0 : -1;  // as DOS: a write of 0 bytes sets the end
  if (int e = proc::faultcall("write")) return e == ENOSPC ? 0 : failerrno(e, "");
  if (blocklocked(*h, length)) return fail(33, 2);
  unsigned done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < length) {
    ssize_t n = h->positional ? ::pwrite(h->fd, p + done, length - done, h->pos)
                              : ::write(h->fd, p + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    // A full disk is a short count, as on DOS; the file layer names it.
    if (n < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) break;
    if (n < 0) return done > 0 ? static_cast<int>(done) : failerrno(errno, "");
    if (n == 0) break;
    done += static_cast<unsigned>(n);
    if (h->positional) h->pos += n;
  }
  return static_cast<int>(done);
}

int64_t lockedwithin(int handle, unsigned length) {
  Handle* h = gethandle(handle);
  if (!h || !h->positional || h->alone || length == 0) return -1;
  int64_t at = sharing::firstlocked(h->fd, h->pos, length);
  return at < 0 ? -1 : at - h->pos;
}

int64_t seek(int handle, int64_t offset, int origin) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  if (origin < 0 || origin > 2) return fail(1, 3);
  static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  off_t pos;
  if (!h->positional || origin == 2) {
    pos = ::lseek(h->fd, offset, whence[origin]);
  } else if (origin == 1 && offset > INT64_MAX - h->pos) {
    return fail(25, 3);
  } else {
    pos = origin == 0 ? offset : h->pos + offset;
  }
  // A position before the start is refused rather than wrapped.
  if (pos < 0) return fail(25, 3);
  if (h->positional) h->pos = pos;
  return pos;
}

int truncate(int handle) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  if (h->access == 0) return fail(5, 3);
  off_t pos = h->positional ? h->pos : ::lseek(h->fd, 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(h->fd, pos) != 0) return failerrno(errno, "");
  return 0;
}

int commit(int handle) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  if (int e = proc::faultcall("flush")) return failerrno(e, "");
  if (::fsync(h->fd) != 0) return failerrno(errno, "");
  return 0;
}

int startwriteback(int handle) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  // Only a hint: a file system that cannot is flushed in full later.
  ::sync_file_range(h->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return 0;
}

int lock(int handle, uint32_t offset, uint32_t length) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  if (length == 0) return fail(1, 3);
  for (auto& l : h->locks)
    if (overlaps(l, offset, length)) return fail(33, 2);
  if (int code = sharing::lockrange(h->fd, h->writable, offset, length)) return fail(code, 2);
  h->locks.emplace_back(offset, length);
  return 0;
}

int unlock(int handle, uint32_t offset, uint32_t length) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  for (size_t i = 0; i < h->locks.size(); ++i) {
    if (h->locks[i] == std::make_pair(offset, length)) {
      sharing::unlockrange(h->fd, offset, length);
      h->locks.erase(h->locks.begin() + static_cast<long>(i));
      return 0;
    }
  }
  return fail(33, 2);  // only a region locked exactly so can be unlocked
}

int getftime(int handle, uint16_t* date, uint16_t* time) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  struct stat st;
  if (::fstat(h->fd, &st) != 0) return failerrno(errno, "");
  packtime(st.st_mtime, date, time);
  return 0;
}

int setftime(int handle, uint16_t date, uint16_t time) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_sec = static_cast<time_t>(unpacktime(date, time));
  ts[1].tv_nsec = 0;
  if (::futimens(h->fd, ts) != 0) return failerrno(errno, "");
  return 0;
}

int64_t filelength(int handle) {
  Handle* h = gethandle(handle);
  if (!h) return badhandle();
  struct stat st;
  if (::fstat(h->fd, &st) != 0) return failerrno(errno, "");
  return st.st_size;
}

int hostfd(int handle) {
  Handle* h = gethandle(handle);
  return h ? h->fd : -1;
}

int handlesinuse() {
  loadtable();
  int n = 0;
  for (auto& h : table.slots) n += h.fd >= 0;
  return n;
}

// Deleting a file some program holds open is a sharing violation, as under
// SHARE; a read-only file is refused with access denied, and so is anything
// but a regular file or a symbolic link (the link itself goes).
int remove(const char* path) {
  Resolved r = resolve(path);
  if (!r.valid) return fail(3, 3);
  if (int e = proc::faultcall("remove")) return failerrno(e, r.host);
  struct stat st;
  if (::lstat(r.host.c_str(), &st) != 0) return failerrno(errno, r.host);
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return fail(5, 3);
  if (S_ISREG(st.st_mode)) {
    if (!(st.st_mode & S_IWUSR)) return fail(5, 3);
    if (inuse(r.host)) return fail(32, 2);
  }
  if (::unlink(r.host.c_str()) != 0) return failerrno(errno, r.host);
  return 0;
}

// DOS never replaces a file by renaming onto it; only a change of case of
// the same file is let through. As under SHARE, a file some program holds
// open is not renamed away under it.
int rename(const char* from, const char* to) {
  Resolved a = resolve(from), b = resolve(to);
  if (!a.valid || !b.valid) return fail(3, 3);
  if (int e = proc::faultcall("rename")) return failerrno(e, b.host);
  if (a.drive != b.drive) return fail(17, 3);
  struct stat sa, sb;
  if (::lstat(a.host.c_str(), &sa) != 0) return failerrno(errno, a.host);
  if (!S_ISREG(sa.st_mode) && !S_ISLNK(sa.st_mode) && !S_ISDIR(sa.st_mode)) return fail(5, 3);
  if (S_ISREG(sa.st_mode) && inuse(a.host)) return fail(32, 2);
  std::string target = b.host;
  if (::lstat(b.host.c_str(), &sb) == 0) {
    if (sa.st_dev != sb.st_dev || sa.st_ino != sb.st_ino) return fail(5, 3);
    // Same file under another case: keep the spelling the program gave.
    std::string given = to;
    size_t cut = given.find_last_of("\\/:");
    target = parentof(b.host) + (parentof(b.host) == "/" ? "" : "/") +
             (cut == std::string::npos ? given : given.substr(cut + 1));
    if (target == a.host) return 0;
    if (::rename(a.host.c_str(), target.c_str()) != 0) return failerrno(errno, target);
    return 0;
  }
  if (::renameat2(AT_FDCWD, a.host.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return failerrno(errno, target);
    if (::rename(a.host.c_str(), target.c_str()) != 0) return failerrno(errno, target);
  }
  return 0;
}

int replace(const char* from, const char* to) {
  Resolved a = resolve(from), b = resolve(to);
  if (!a.valid || !b.valid) return fail(3, 3);
  if (int e = proc::faultcall("rename")) return failerrno(e, b.host);
  if (a.drive != b.drive) return fail(17, 3);
  struct stat sa, sb;
  if (::lstat(a.host.c_str(), &sa) != 0) return failerrno(errno, a.host);
  if (!S_ISREG(sa.st_mode)) return fail(5, 3);
  if (inuse(a.host)) return fail(32, 2);
  if (!onboard(b.host)) return failoffboard();
  std::string target = b.host;
  if (::lstat(b.host.c_str(), &sb) == 0) {
    if (S_ISLNK(sb.st_mode)) {
      // A listing the sysop shares through a symbolic link: the file it
      // names is replaced and the link stays, as an editor writing through
      // the link would leave it.
      char* real = ::realpath(b.host.c_str(), nullptr);
      if (!real) return failerrno(errno, b.host);
      target = real;
      std::free(real);
      if (::stat(target.c_str(), &sb) != 0) return failerrno(errno, target);
    }
    if (!S_ISREG(sb.st_mode)) return fail(5, 3);
    if (inuse(target)) return fail(32, 2);
    if (takeattributes(a.host, sb) != 0) return -1;
  }
  // One rename: the old file stays whole until the new one has its name.
  if (::rename(a.host.c_str(), target.c_str()) != 0) return failerrno(errno, target);
  return 0;
}

int mkdir(const char* path) {
  Resolved r = resolve(path);
  if (!r.valid) return fail(3, 3);
  if (::mkdir(r.host.c_str(), 0777) != 0) return failerrno(errno, r.host);
  return 0;
}

int rmdir(const char* path) {
  Resolved r = resolve(path);
  if (!r.valid) return fail(3, 3);
  if (r.drive == currentdrive() && r.host == drivecwd(r.drive)) return fail(16, 3);
  if (::rmdir(r.host.c_str()) != 0) return failerrno(errno == ENOENT ? ENOTDIR : errno, r.host);
  return 0;
}

// The current drive's folder is the process's; another drive only remembers
// its folder for later, as DOS keeps one per drive.
int chdir(const char* path) {
  Resolved r = resolve(path);
  if (!r.valid || !isdir(r.host)) return fail(3, 3);
  if (r.drive == currentdrive()) {
    if (::chdir(r.host.c_str()) != 0) return failerrno(errno, r.host);
    return 0;
  }
  setdrivecwd(r.drive, r.host);
  return 0;
}

int commitdir(const char* path) {
  Resolved r = resolve(path);
  if (!r.valid) return fail(3, 3);
  if (int e = proc::faultcall("flush")) return failerrno(e, r.host);
  int fd = ::open(parentof(r.host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failerrno(errno, r.host);
  int rc = ::fsync(fd);
  ::close(fd);
  return rc == 0 ? 0 : failerrno(EIO, r.host);
}

bool islink(const char* path) {
  Resolved r = resolve(path);
  struct stat st;
  return r.valid && ::lstat(r.host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string parentof(const std::string& host) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host.substr(0, slash);
}

}  // namespace dos
