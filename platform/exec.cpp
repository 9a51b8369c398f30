// Exec of a sibling program and spawn of an outside one: no shell is
// involved, so no name can inject a command; the terminal is restored before
// the other program takes it over.
#include "platform/exec.h"

#include <curses.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dosfs.h"
#include "platform/programdir.h"
#include "platform/terminal.h"

namespace proc {

int execprogram(const char* dospath, const std::vector<std::string>& args) {
  std::string host = dos::hostpath(dospath);
  // A bare program name that is not in the current folder names the sibling
  // installed beside this program.
  if (::access(host.c_str(), X_OK) != 0 && !std::strpbrk(dospath, "\\/:")) {
    std::string name = dospath;
    std::string beside = besideprogram(name.c_str());
    if (beside.empty() && name.size() > 4) beside = besideprogram(name.substr(0, name.size() - 4).c_str());
    if (!beside.empty()) host = beside;
  }
  std::vector<char*> argv;
  argv.push_back(host.data());
  std::vector<std::string> copy(args);
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The rest of a key script goes on in the program that takes over.
  bool scripted = false;
  std::string keys = term::unusedkeys(&scripted);
  if (scripted) {
    // A script that has run out still counts as one: without a terminal the
    // next program ends with "no more keys" instead of asking for one.
    ::setenv("QVX_KEYS", keys.empty() ? "# no keys left" : keys.c_str(), 1);
    ::unsetenv("QVX_KEYFILE");
  }
  term::close();
  // Lines a run has logged but not yet written out would vanish with us.
  std::fflush(nullptr);
  ::execv(host.c_str(), argv.data());
  return -1;
}

void outsideattributes(posix_spawnattr_t* attr) {
  posix_spawnattr_init(attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(attr, &none);
  posix_spawnattr_setflags(attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

int runprogram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> words;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  bool lent = term::present();
  if (lent) {
    term::render();
    endwin();
  }
  std::fflush(nullptr);
  pid_t pid = 0;
  int status = 0;
  posix_spawnattr_t attr;
  outsideattributes(&attr);
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc == 0) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (lent) {
    // Back from the outside program: curses takes the terminal again and
    // paints the whole screen, whatever the program left on it.
    reset_prog_mode();
    clearok(curscr, TRUE);
    refresh();
  }
  if (rc != 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace proc
