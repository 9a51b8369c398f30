// The terminal's signals. A resize only sets a flag and wakes the wait; the
// renderer deals with it. SIGTERM and SIGHUP that nobody else handles give
// the terminal back before they end the program. Everything a handler
// touches is prepared beforehand.
#include "platform/termsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {

// What a signal handler may touch.
volatile sig_atomic_t sigpresent = 0;
volatile sig_atomic_t winched = 0;
int winchpipe[2] = {-1, -1};
struct termios savedtio;
char restoreseq[256];
size_t restorelen = 0;

void onwinch(int) {
  int saved = errno;
  winched = 1;
  if (winchpipe[1] >= 0) {
    char b = 1;
    ssize_t ignored = write(winchpipe[1], &b, 1);
    (void)ignored;
  }
  errno = saved;
}

// A program ended by a signal before it set handlers of its own still
// gives the terminal back; the signal then ends it as it would have.
void onterminate(int sig) {
  term::signalrestore();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// False when the terminal has no such capability (or it does not fit).
bool appendcap(const char* name) {
  char* s = tigetstr(name);
  if (!s || s == reinterpret_cast<char*>(-1)) return false;
  // Copied without terminfo's padding marks ("$<50>"), which only tputs
  // understands; written raw they would show as text.
  char out[sizeof restoreseq];
  size_t n = 0;
  for (const char* c = s; *c && n < sizeof out; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = std::strchr(c, '>');
      if (end) {
        c = end;
        continue;
      }
    }
    out[n++] = *c;
  }
  if (restorelen + n >= sizeof restoreseq) return false;
  std::memcpy(restoreseq + restorelen, out, n);
  restorelen += n;
  return true;
}

}  // namespace

namespace term {

void signalrestore() {
  if (!sigpresent) return;
  sigpresent = 0;
  if (restorelen) {
    ssize_t ignored = write(STDOUT_FILENO, restoreseq, restorelen);
    (void)ignored;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &savedtio);
}

namespace detail {

bool savemodes() { return tcgetattr(STDIN_FILENO, &savedtio) == 0; }

void catchsignals() {
  if (winchpipe[0] < 0 && pipe2(winchpipe, O_NONBLOCK | O_CLOEXEC) != 0) winchpipe[0] = winchpipe[1] = -1;
  struct sigaction sa = {};
  sa.sa_handler = onwinch;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  for (int sig : {SIGTERM, SIGHUP}) {
    struct sigaction now = {};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction end = {};
    end.sa_handler = onterminate;
    sigemptyset(&end.sa_mask);
    sigaction(sig, &end, nullptr);
  }
}

void setrestore() {
  restorelen = 0;
  appendcap("sgr0");
  appendcap("cnorm");
  // Without an alternate screen to leave (linux console, vt100) the frame
  // would stay and the shell would go on writing inside it.
  if (!appendcap("rmcup")) appendcap("clear");
}

void armrestore(bool armed) { sigpresent = armed ? 1 : 0; }

bool takeresize() {
  if (!winched) return false;
  winched = 0;
  char drain[64];
  while (read(winchpipe[0], drain, sizeof drain) > 0) {
  }
  return true;
}

int resizefd() { return winchpipe[0]; }

}  // namespace detail

}  // namespace term
