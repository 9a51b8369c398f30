// The print command and private report files.
#include "platform/printdest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/doserrors.h"
#include "platform/dosfs.h"
#include "platform/exec.h"

// Passed to posix_spawnp so the print command gets this program's environment.
extern char** environ;

namespace proc {

namespace {

// Splits on spaces and tabs only, with no quoting, so no argument can hold a blank; runs of blanks
// give no empty words.
std::vector<std::string> commandwords() {
  std::string text = printcommand();
  std::vector<std::string> words;
  std::string w;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

}  // namespace

std::string printcommand() {
  const char* cmd = std::getenv("QVX_PRINTER");
  return cmd && *cmd ? cmd : "lpr";
}

int printjob(const char* data, size_t length) {
  std::vector<std::string> words = commandwords();
  // A QVX_PRINTER of blanks only yields no words and fails with error 29.
  if (words.empty()) return dos::fail(29, 3);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int fds[2];
  // With O_CLOEXEC neither pipe end reaches the child except the dup2 copy on its standard input,
  // so the command sees end of input once the write end here is closed.
  if (::pipe2(fds, O_CLOEXEC) != 0) return dos::fail(29, 3);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
  // The command's own chatter would land on the full-screen display.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  posix_spawnattr_t attr;
  outsideattributes(&attr);
  int err = posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[0]);
  if (err != 0) {
    ::close(fds[1]);
    return dos::fail(29, 3);
  }
  // A command that stops reading early must not end this program.
  struct sigaction ign = {}, old;
  ign.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ign, &old);
  bool written = true;
  for (size_t done = 0; done < length;) {
    ssize_t n = ::write(fds[1], data + done, length - done);
    // A write interrupted by a signal is retried; any other failure abandons the data, but the
    // child is still waited for below.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fds[1]);
  sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return dos::fail(29, 3);
  }
  // The job fails when not all data was written, when the command was killed by a signal, or when
  // it exited nonzero.
  if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return dos::fail(29, 3);
  return 0;
}

}  // namespace proc

namespace dos {

int createnew(const char* path, int owneronly, bool hostgiven) {
  std::string host = hostgiven ? std::string(path) : hostpath(path);
  // O_EXCL makes the existence test and the creation one step, O_NOFOLLOW refuses a symbolic link
  // as the last path part, and the umask further narrows the mode.
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, owneronly ? 0600 : 0666);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  // An existing file counts as success and keeps its mode and contents.
  if (errno == EEXIST) return 0;
  return failerrno(errno, host);
}

}  // namespace dos
