// The keyboard: scripted keys first, then what the terminal sends, decoded
// once the bytes of a sequence are all there.
#include "platform/termkeys.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/terminal.h"

namespace {

// How long an ESC waits for the rest of a key sequence or an Alt letter.
constexpr int ESCDELAYMS = 40;
// Least time between two renders caused by looking for a key without waiting.
constexpr int POLLRENDERMS = 30;

struct KeyState {
  uint8_t shift = 0;
  int64_t lastwake = 0;  // when the program last came back from a wait
  std::string inbuf;
  int64_t lastbyte = 0;
  std::deque<keys::Key> queue;
  bool waitarmed = false;
  int64_t waituntil = 0;  // virtual ms
};
KeyState K;

[[noreturn]] void nomorekeys() {
  term::close();
  if (term::detail::scriptgiven()) {
    std::fprintf(stderr, "%s: no more keys\n", program_invocation_short_name);
    std::exit(3);
  }
  if (term::detail::badtype()) {
    const char* t = std::getenv("TERM");
    if (t && *t) {
      std::fprintf(stderr,
                   "%s: cannot use the terminal type '%s': set TERM to the type of your terminal "
                   "(for example TERM=xterm-256color, vt100 or linux)\n",
                   program_invocation_short_name, t);
    } else {
      std::fprintf(stderr, "%s: TERM is not set: set it to the type of your terminal (for example TERM=xterm-256color)\n",
                   program_invocation_short_name);
    }
    std::exit(2);
  }
  std::fprintf(stderr, "%s: this program needs a terminal (or a key script in QVX_KEYS)\n",
               program_invocation_short_name);
  std::exit(2);
}

void decodeinput(bool final) {
  while (!K.inbuf.empty()) {
    keys::Key k;
    int what;
    int n = keys::decode(reinterpret_cast<const uint8_t*>(K.inbuf.data()),
                         static_cast<int>(K.inbuf.size()), final, &k, &what);
    if (n <= 0) break;
    K.inbuf.erase(0, static_cast<size_t>(n));
    if (what == keys::D_KEY) K.queue.push_back(k);
    else if (what == keys::D_REFUSED) term::bell();
  }
}

// Reads whatever the terminal has sent, without blocking.
void pump() {
  if (!term::present()) return;
  for (;;) {
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    int r = poll(&p, 1, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) break;
    char buf[256];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      term::close();
      std::fprintf(stderr, "%s: the terminal went away\n", program_invocation_short_name);
      // A hangup, however it was noticed: ended as SIGHUP ends it (work
      // files removed, exit 129), not half the time as an error.
      ::raise(SIGHUP);
      std::exit(129);
    }
    K.inbuf.append(buf, static_cast<size_t>(n));
    K.lastbyte = clk::monotonicms();
  }
  decodeinput(false);
  if (!K.inbuf.empty() && clk::monotonicms() - K.lastbyte >= ESCDELAYMS) decodeinput(true);
}

// Sleeps up to ms (below 0: for ever) until terminal input or a resize.
void waitinput(int ms, bool terminal) {
  struct pollfd p[2];
  int n = 0;
  int resize = term::detail::resizefd();
  if (resize >= 0) p[n++] = {resize, POLLIN, 0};
  if (terminal && term::present()) p[n++] = {STDIN_FILENO, POLLIN, 0};
  if (poll(n ? p : nullptr, static_cast<nfds_t>(n), ms) < 0 && errno != EINTR) {
    // Nothing sensible to do but not to spin.
    poll(nullptr, 0, std::max(ms, 10));
  }
  if (ms != 0) K.lastwake = clk::monotonicms();
}

}  // namespace

namespace term {

bool haskeysource() {
  open();
  detail::loadscript();
  return present() || detail::scriptgiven();
}

void needkey() {
  open();
  detail::loadscript();
  if (!present() && !detail::scriptpending()) nomorekeys();
}

bool keyready(int timeout_ms) {
  open();
  detail::loadscript();
  // A long operation that only looks for ESC is shown a few dozen times a
  // second, not once per record; a screen being drawn right after a wait is
  // not shown half done.
  if (timeout_ms != 0 || clk::monotonicms() - std::max(detail::lastrender(), K.lastwake) >= POLLRENDERMS)
    render();
  const int64_t start = clk::monotonicms();
  auto left = [&]() -> int64_t {
    return timeout_ms < 0 ? INT32_MAX : timeout_ms - (clk::monotonicms() - start);
  };
  for (;;) {
    if (detail::scriptpending()) {
      const keyscript::Item& item = detail::scriptitem();
      if (item.wait < 0) return true;
      if (!K.waitarmed) {
        K.waitarmed = true;
        K.waituntil = clk::virtualms() + static_cast<int64_t>(item.wait) * 10;
      }
      int64_t due = K.waituntil - clk::virtualms();  // virtual ms still to wait
      double scale = clk::timescale();
      int64_t real = due > 0 ? std::llround(static_cast<double>(due) * scale) : 0;
      int64_t budget = std::min(real, std::max<int64_t>(left(), 0));
      if (real > 0 && budget <= 0) return false;
      int64_t before = clk::monotonicms();
      if (budget > 0) waitinput(static_cast<int>(budget), false);
      int64_t slept = clk::monotonicms() - before;
      if (budget >= real) {
        clk::advance(due - slept);
        K.waitarmed = false;
        detail::scriptnext();
      } else if (scale > 0) {
        clk::advance(std::llround(static_cast<double>(slept) / scale) - slept);
      }
      render();
      continue;
    }
    if (!K.queue.empty()) return true;
    if (!present()) {
      if (timeout_ms == 0) return false;
      nomorekeys();
    }
    pump();
    // While the screen cannot be seen, keys would act blind: only the resize
    // counts, and what was typed meanwhile is dropped.
    if (!K.queue.empty() && detail::windowtoosmall()) {
      K.queue.clear();
      render();
    }
    if (!K.queue.empty()) return true;
    int64_t l = left();
    if (l <= 0) return false;
    int wait = timeout_ms < 0 ? -1 : static_cast<int>(l);
    if (!K.inbuf.empty()) wait = wait < 0 ? ESCDELAYMS : std::min(wait, ESCDELAYMS);
    waitinput(wait, true);
    render();
  }
}

int readkey(int* extended) {
  keyready(-1);
  keys::Key k;
  if (detail::scriptpending()) {
    const keyscript::Item& item = detail::scriptitem();
    detail::scriptnext();
    k = keys::Key{item.code, item.ext};
  } else {
    k = K.queue.front();
    K.queue.pop_front();
  }
  if (k.ext && k.code == keys::K_INS) K.shift ^= 0x80;
  if (extended) *extended = k.ext;
  return k.code;
}

uint8_t* shiftstate() { return &K.shift; }

void idle(int ms) {
  open();
  render();
  waitinput(ms, true);
}

namespace detail {

void loadterminfokeys() {
  struct Cap {
    const char* name;
    int scan;
  };
  static const Cap caps[] = {
      {"kf1", keys::K_F1},     {"kf2", keys::K_F2},       {"kf3", keys::K_F3},
      {"kf4", keys::K_F4},     {"kf5", keys::K_F5},       {"kf6", keys::K_F6},
      {"kf7", keys::K_F7},     {"kf8", keys::K_F8},       {"kf9", keys::K_F9},
      {"kf10", keys::K_F10},   {"khome", keys::K_HOME},   {"kcuu1", keys::K_UP},
      {"kpp", keys::K_PGUP},   {"kcub1", keys::K_LEFT},   {"kcuf1", keys::K_RIGHT},
      {"kend", keys::K_END},   {"kcud1", keys::K_DOWN},   {"knp", keys::K_PGDN},
      {"kich1", keys::K_INS},  {"kdch1", keys::K_DEL},    {"kcbt", keys::K_SHIFTTAB},
      {"kLFT5", keys::K_CTRLLEFT}, {"kRIT5", keys::K_CTRLRIGHT}, {"kEND5", keys::K_CTRLEND},
      {"kNXT5", keys::K_CTRLPGDN}, {"kHOM5", keys::K_CTRLHOME},  {"kPRV5", keys::K_CTRLPGUP},
  };
  keys::clearsequences();
  for (const Cap& c : caps) {
    char* s = tigetstr(c.name);
    if (s && s != reinterpret_cast<char*>(-1)) keys::addsequence(s, keys::Key{c.scan, 1});
  }
}

void resetkeys() { K = KeyState(); }

}  // namespace detail

}  // namespace term
