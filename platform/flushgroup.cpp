// Grouped flushing: one syncfs per file system covers the data of every file
// written and every name made in it; where the system has no syncfs each
// file and folder is flushed on its own.
#include "platform/flushgroup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/doserrors.h"
#include "platform/dosfs.h"
#include "platform/faultpoint.h"

namespace dos {

namespace {

int fsyncpath(const std::string& host, bool folder) {
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return failerrno(errno, host);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  return rc == 0 ? 0 : failerrno(err, host);
}

// Each file and each folder on its own, as a commit of each would.
int flusheach(const FlushGroup& group) {
  std::vector<std::string> folders;
  for (const std::string& f : group.files) {
    if (fsyncpath(f, false) != 0) return -1;
    std::string d = parentof(f);
    if (std::find(folders.begin(), folders.end(), d) == folders.end()) folders.push_back(d);
  }
  for (const std::string& d : folders)
    if (fsyncpath(d, true) != 0) return -1;
  return 0;
}

}  // namespace

int flushadd(FlushGroup* group, const char* path) {
  std::string host = hostpath(path);
  struct stat st;
  if (host.empty() || ::stat(host.c_str(), &st) != 0) return failerrno(host.empty() ? ENOENT : errno, host);
  group->files.push_back(host);
  uint64_t dev = static_cast<uint64_t>(st.st_dev);
  if (std::find(group->devices.begin(), group->devices.end(), dev) == group->devices.end()) {
    group->devices.push_back(dev);
    group->folders.push_back(parentof(host));
  }
  return 0;
}

int flushall(const FlushGroup& group) {
  if (group.files.empty()) return 0;
  if (int e = proc::faultcall("flush")) return failerrno(e, "");
  // A folder of each file system stands for it. syncfs reports a failed
  // write-back of any file in it since the last call, ours included.
  for (const std::string& folder : group.folders) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return flusheach(group);
    int rc = ::syncfs(fd);
    int err = errno;
    ::close(fd);
    if (rc != 0) {
      if (err == ENOSYS || err == EINVAL || err == EOPNOTSUPP) return flusheach(group);
      return failerrno(err, folder);
    }
  }
  return 0;
}

void flushclear(FlushGroup* group) {
  group->files.clear();
  group->devices.clear();
  group->folders.clear();
}

}  // namespace dos
