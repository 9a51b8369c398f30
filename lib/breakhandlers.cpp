// Break keys and termination. Ctrl-C and Ctrl-\ from the terminal must not
// kill a program halfway through rewriting a data file, so SIGINT and SIGQUIT
// are ignored while it runs. SIGTERM and SIGHUP (shutdown, a closed terminal)
// end it cleanly: terminal restored, buffered output written out, work files
// removed, then exit;
// the open handles, and with them their sharing and record locks, go with
// the process.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "lib/fileio.h"
#include "lib/openfiles.h"
#include "platform/terminal.h"

namespace {

constexpr int SIGNALS[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int NSIGNALS = sizeof SIGNALS / sizeof SIGNALS[0];

struct Handlers {
  bool saved = false;
  bool atexitdone = false;
  struct sigaction old[NSIGNALS];
};
Handlers handlers;

void terminate(int sig) {
  term::signalrestore();
  flushbuffiles_atsignal();
  removeworkfiles_atsignal();
  ::_exit(128 + sig);
}

}  // namespace

void installhandlers() {
  if (handlers.saved) return;
  for (int i = 0; i < NSIGNALS; ++i) {
    struct sigaction sa = {};
    sigemptyset(&sa.sa_mask);
    for (int s : SIGNALS) sigaddset(&sa.sa_mask, s);
    sa.sa_handler = SIGNALS[i] == SIGINT || SIGNALS[i] == SIGQUIT ? SIG_IGN : terminate;
    sigaction(SIGNALS[i], &sa, &handlers.old[i]);
  }
  handlers.saved = true;
  if (!handlers.atexitdone) {
    handlers.atexitdone = true;
    std::atexit(restorehandlers);
  }
}

void restorehandlers() {
  if (!handlers.saved) return;
  for (int i = 0; i < NSIGNALS; ++i) sigaction(SIGNALS[i], &handlers.old[i], nullptr);
  handlers.saved = false;
}
