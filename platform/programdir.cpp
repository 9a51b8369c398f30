// The running program's own folder and the files that ship beside it.
#include "platform/programdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace proc {

std::string programfolder() {
  char self[PATH_MAX];
  // readlink does not add a terminating NUL, so one byte is kept free for it.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  std::string path = self;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // A program in the root folder gets "/" rather than an empty string.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name is matched without regard to case and the first regular file found is taken, so readdir
// order decides between names that differ only in case.
std::string besideprogram(const char* name) {
  std::string folder = programfolder();
  if (folder.empty() || !name || !*name) return "";
  DIR* d = ::opendir(folder.c_str());
  if (!d) return "";
  std::string found;
  while (struct dirent* e = ::readdir(d)) {
    if (strcasecmp(e->d_name, name) != 0) continue;
    // Avoids a double slash when the folder is the root.
    std::string path = (folder == "/" ? "" : folder) + "/" + e->d_name;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      found = path;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// Only regular files are read, so a FIFO or device is refused rather than read from. Reads in 64
// KiB chunks until end of file, retrying interrupted reads; any other read error empties out, so
// the caller never gets part of a file.
bool readhostfile(const std::string& hostpath, std::vector<uint8_t>* out) {
  out->clear();
  int fd = ::open(hostpath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  uint8_t buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      out->clear();
      return false;
    }
    if (n == 0) break;
    out->insert(out->end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}

}  // namespace proc
