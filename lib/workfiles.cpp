// Work files that must not outlive the program (the record store's spill
// files, a DIR file being written beside the one it replaces). A terminating
// signal removes them; their host paths are kept ready so that the removal
// needs nothing but unlink.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "lib/openfiles.h"
#include "platform/dosfs.h"

namespace {

// A batch pass holds two work files for each DIR file of a group.
constexpr int NWORK = 80;
constexpr size_t PATHROOM = 4096;

struct WorkFiles {
  char host[NWORK][PATHROOM] = {};
  volatile sig_atomic_t used[NWORK] = {};
};
WorkFiles work;

}  // namespace

void trackworkfile(const char* dospath) {
  std::string host = dos::hostpath(dospath);
  if (host.empty() || host.size() >= PATHROOM) return;
  int slot = -1;
  for (int i = 0; i < NWORK; ++i) {
    if (work.used[i] && host == work.host[i]) return;
    if (!work.used[i] && slot < 0) slot = i;
  }
  if (slot < 0) return;
  std::memcpy(work.host[slot], host.c_str(), host.size() + 1);
  work.used[slot] = 1;
}

void untrackworkfile(const char* dospath) {
  std::string host = dos::hostpath(dospath);
  for (int i = 0; i < NWORK; ++i)
    if (work.used[i] && host == work.host[i]) work.used[i] = 0;
}

void removeworkfiles_atsignal() {
  for (int i = 0; i < NWORK; ++i)
    if (work.used[i]) ::unlink(work.host[i]);
}
