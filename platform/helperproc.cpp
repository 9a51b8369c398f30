#include "platform/helperproc.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal.h"

namespace proc {

static_assert(std::atomic<uint32_t>::is_always_lock_free, "shared words must be lock-free");

void* sharedmemory(size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void freeshared(void* memory, size_t bytes) {
  if (memory) ::munmap(memory, bytes);
}

namespace {

// Open file descriptions are shared with a forked process, and with them
// their sharing and record locks: the helper lets go of every file at once.
// A program started without standard input or output (cron with "<&-") has
// files of its own under those numbers too: a regular file there gives way
// to /dev/null; a terminal or pipe stays, for error reports.
void closefiles() {
  for (int fd = 0; fd <= 2; fd++) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0 || ::dup2(null, fd) < 0) ::close(fd);
    if (null > 2) ::close(null);
  }
#ifdef SYS_close_range
  if (::syscall(SYS_close_range, 3u, ~0u, 0u) == 0) return;
#endif
  long most = ::sysconf(_SC_OPEN_MAX);
  for (long fd = 3; fd < (most > 0 && most < 65536 ? most : 65536); fd++) ::close(int(fd));
}

}  // namespace

pid_t starthelper(const std::function<int()>& work) {
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid != 0) return pid < 0 ? -1 : pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(0);
  // Break keys are the program's; an end it is asked for ends the helper
  // without the program's clean-up, which is the program's to do.
  ::signal(SIGINT, SIG_IGN);
  ::signal(SIGQUIT, SIG_IGN);
  for (int sig : {SIGTERM, SIGHUP, SIGWINCH, SIGPIPE, SIGTSTP}) ::signal(sig, SIG_DFL);
  closefiles();
  term::forget();
  ::_exit(work());
}

bool helperalive(pid_t* pid) {
  if (*pid <= 0) return false;
  int status;
  pid_t r = ::waitpid(*pid, &status, WNOHANG);
  if (r == 0) return true;
  if (r == *pid || errno == ECHILD) *pid = -1;
  return false;
}

void stophelper(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  int status;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void waitword(std::atomic<uint32_t>* word, uint32_t value, int timeoutms) {
  struct timespec t = {timeoutms / 1000, long(timeoutms % 1000) * 1000000L};
  ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT, value, &t, nullptr, 0);
}

void wakeword(std::atomic<uint32_t>* word) {
  ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

int processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

}  // namespace proc
