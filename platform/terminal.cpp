// The terminal: video memory as a cell buffer, shown through ncursesw when
// the program waits; keys from a key script first, then from the terminal.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/keyscript.h"
#include "platform/termcheck.h"

namespace {

constexpr int CELLBYTES = term::COLS * term::MAXROWS * 2;
// How long an ESC waits for the rest of a key sequence or an Alt letter.
constexpr int ESCDELAYMS = 40;
// Least time between two renders caused by looking for a key without waiting.
constexpr int POLLRENDERMS = 30;
// The most a key file may hold: far beyond any session's keys.
constexpr size_t KEYFILEMAX = 1 << 20;

struct TermState {
  uint8_t cells[CELLBYTES];
  int rows = 25;
  bool opened = false;
  bool present = false;
  bool color = false;
  bool colors16 = false;  // bright foregrounds as colours 8-15, not bold
  bool quiet = false;
  int curcol = 0, currow = 0;
  uint16_t curlines = 0x0607;
  uint8_t shift = 0;
  // renderer
  uint8_t shadow[CELLBYTES];
  bool shadowvalid = false;
  bool toosmall = false;
  int shownvisibility = -1;
  int64_t lastrender = 0;
  int64_t lastwake = 0;  // when the program last came back from a wait
  uint8_t pairready[128] = {};
  // terminal input
  std::string inbuf;
  int64_t lastbyte = 0;
  std::deque<keys::Key> queue;
  // key script
  bool scriptloaded = false;
  bool scriptgiven = false;
  // The terminal is there but terminfo cannot drive it: said once, when the
  // program needs it, instead of the plain "needs a terminal".
  bool badtype = false;
  std::vector<keyscript::Item> script;
  size_t scriptpos = 0;
  bool waitarmed = false;
  int64_t waituntil = 0;  // virtual ms
  // batch log lines kept while the terminal shows the screen
  std::vector<std::string> transcript;
};
TermState S;

void blankcells() {
  for (int i = 0; i < CELLBYTES; i += 2) {
    S.cells[i] = 0x20;
    S.cells[i + 1] = 0x07;
  }
}
struct CellInit {
  CellInit() { blankcells(); }
} cellinit;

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

// PC colour order (blue first) to curses colour numbers.
constexpr short pccolor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Curses attributes and colour pair for a PC attribute byte.
void mapattr(uint8_t at, attr_t* a, short* pair, bool* invisible) {
  *a = A_NORMAL;
  *pair = 0;
  *invisible = false;
  int fg = at & 0x0F, bg = (at >> 4) & 0x07;
  if (S.color) {
    int index = S.colors16 ? fg * 8 + bg : (fg & 7) * 8 + bg;
    if (!S.colors16 && (fg & 8)) *a |= A_BOLD;
    if (index != 0 && !S.pairready[index]) {
      short f = S.colors16 ? static_cast<short>(pccolor[fg & 7] + (fg & 8)) : pccolor[fg & 7];
      init_pair(static_cast<short>(index), f, pccolor[bg]);
      S.pairready[index] = 1;
    }
    *pair = static_cast<short>(index);  // pair 0 is black on black
  } else {
    // The monochrome adapter: reverse, underline, bright, dim and hidden.
    int low = at & 7;
    bool bright = (at & 8) != 0;
    if (bg == 7) {
      *a |= A_REVERSE;
      if (bright) *a |= low == 0 ? A_DIM : A_BOLD;
    } else if (low == 0) {
      if (bright) *a |= A_DIM;
      else *invisible = true;
    } else {
      if (low == 1) *a |= A_UNDERLINE;
      if (bright) *a |= A_BOLD;
    }
  }
  if (at & 0x80) *a |= A_BLINK;
}

void drawcell(int row, int col) {
  int i = (row * term::COLS + col) * 2;
  attr_t a;
  short pair;
  bool invisible;
  mapattr(S.cells[i + 1], &a, &pair, &invisible);
  wchar_t wc[2] = {static_cast<wchar_t>(invisible ? U' ' : cp437::tounicode(S.cells[i])), 0};
  cchar_t cc;
  setcchar(&cc, wc, a, pair, nullptr);
  mvadd_wch(row, col, &cc);
}

// 0 hidden, 1 normal, 2 very visible: the insert cursor stands out.
int cursorvisibility() {
  if (S.curlines & 0x2000) return 0;
  if (S.currow < 0 || S.currow >= S.rows || S.curcol < 0 || S.curcol >= term::COLS) return 0;
  int start = (S.curlines >> 8) & 0x1F, end = S.curlines & 0x1F;
  return start >= end - 1 ? 1 : 2;
}

void handleresize() {
  if (!winched) return;
  winched = 0;
  char drain[64];
  while (read(winchpipe[0], drain, sizeof drain) > 0) {
  }
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  // Leaving and resuming curses resets the terminal's scrolling region to the
  // new size; otherwise the old one stays and spoils the screen at exit.
  endwin();
  refresh();
  S.shadowvalid = false;
  S.toosmall = false;
  S.shownvisibility = -1;
  clearok(curscr, TRUE);
}

// The window's size as it is now (a resize not yet rendered included):
// true while it cannot show the screen.
bool windowtoosmall() {
  handleresize();
  return LINES < S.rows || ::COLS < term::COLS;
}

void loadscript() {
  if (S.scriptloaded) return;
  S.scriptloaded = true;
  std::string text;
  const char* keysvar = std::getenv("QVX_KEYS");
  const char* keyfile = std::getenv("QVX_KEYFILE");
  if (keysvar && *keysvar) {
    text = keysvar;
    S.scriptgiven = true;
  }
  if (keyfile && *keyfile) {
    // Only a regular file, and only so much: /dev/zero or a log named by
    // mistake must not be read for ever.
    struct stat st;
    std::ifstream in;
    if (::stat(keyfile, &st) == 0 && S_ISREG(st.st_mode)) in.open(keyfile, std::ios::binary);
    if (!in.is_open() || !in) {
      std::fprintf(stderr, "%s: QVX_KEYFILE names %s, which is not a readable regular file\n",
                   program_invocation_short_name, keyfile);
      std::exit(2);
    }
    std::string all(KEYFILEMAX + 1, '\0');
    in.read(&all[0], static_cast<std::streamsize>(all.size()));
    all.resize(static_cast<size_t>(in.gcount()));
    if (all.size() > KEYFILEMAX) {
      std::fprintf(stderr, "%s: QVX_KEYFILE names %s, which is larger than a key script may be (1 MB)\n",
                   program_invocation_short_name, keyfile);
      std::exit(2);
    }
    text += "\n" + all;
    S.scriptgiven = true;
  }
  if (!S.scriptgiven) return;
  std::string error;
  if (!keyscript::parse(text.c_str(), &S.script, &error)) {
    std::fprintf(stderr, "qvx: key script: %s\n", error.c_str());
    std::exit(2);
  }
}

bool scriptpending() { return S.scriptpos < S.script.size(); }

[[noreturn]] void nomorekeys() {
  term::close();
  if (S.scriptgiven) {
    std::fprintf(stderr, "no more keys\n");
    std::exit(3);
  }
  if (S.badtype) {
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
  std::fprintf(stderr, "qvx: this program needs a terminal (or a key script in QVX_KEYS)\n");
  std::exit(2);
}

void decodeinput(bool final) {
  while (!S.inbuf.empty()) {
    keys::Key k;
    int what;
    int n = keys::decode(reinterpret_cast<const uint8_t*>(S.inbuf.data()),
                         static_cast<int>(S.inbuf.size()), final, &k, &what);
    if (n <= 0) break;
    S.inbuf.erase(0, static_cast<size_t>(n));
    if (what == keys::D_KEY) S.queue.push_back(k);
    else if (what == keys::D_REFUSED) term::bell();
  }
}

// Reads whatever the terminal has sent, without blocking.
void pump() {
  if (!S.present) return;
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
      std::fprintf(stderr, "qvx: the terminal went away\n");
      // A hangup, however it was noticed: ended as SIGHUP ends it (work
      // files removed, exit 129), not half the time as an error.
      ::raise(SIGHUP);
      std::exit(129);
    }
    S.inbuf.append(buf, static_cast<size_t>(n));
    S.lastbyte = clk::monotonicms();
  }
  decodeinput(false);
  if (!S.inbuf.empty() && clk::monotonicms() - S.lastbyte >= ESCDELAYMS) decodeinput(true);
}

// Sleeps up to ms (below 0: for ever) until terminal input or a resize.
void waitinput(int ms, bool terminal) {
  struct pollfd p[2];
  int n = 0;
  if (winchpipe[0] >= 0) p[n++] = {winchpipe[0], POLLIN, 0};
  if (terminal && S.present) p[n++] = {STDIN_FILENO, POLLIN, 0};
  if (poll(n ? p : nullptr, static_cast<nfds_t>(n), ms) < 0 && errno != EINTR) {
    // Nothing sensible to do but not to spin.
    poll(nullptr, 0, std::max(ms, 10));
  }
  if (ms != 0) S.lastwake = clk::monotonicms();
}

}  // namespace

namespace term {

uint8_t* cells() { return S.cells; }
int rows() { return S.rows; }

void setrows(int r) {
  S.rows = std::clamp(r, 25, MAXROWS);
  S.shadowvalid = false;
}

void open() {
  if (S.opened) return;
  S.opened = true;
  const char* quiet = std::getenv("QVX_QUIET");
  S.quiet = quiet && *quiet;
  const char* nocolor = std::getenv("NO_COLOR");
  bool colorwanted = !(nocolor && *nocolor);
  S.color = colorwanted;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;

  // Box characters need a UTF-8 terminal encoding whatever the locale says.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && !std::setlocale(LC_CTYPE, "C.UTF-8"))
    std::setlocale(LC_CTYPE, "en_US.UTF-8");

  if (tcgetattr(STDIN_FILENO, &savedtio) != 0) return;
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

  // A type unknown to terminfo, or one that cannot place the cursor (dumb),
  // cannot show the screen. Asked before newterm, whose failure leaks.
  // The window's own size, not LINES and COLUMNS left in the environment by
  // a shell or `resize`, which go stale when the window changes.
  use_tioctl(TRUE);
  if (!termcheck::usable() || !newterm(nullptr, stdout, stdin)) {
    S.badtype = true;
    return;
  }
  raw();  // Ctrl-C and Ctrl-Break are keys, never signals
  noecho();
  nonl();
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  S.color = colorwanted && has_colors();
  if (S.color) {
    start_color();
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    S.colors16 = COLORS >= 16 && COLOR_PAIRS >= 128;
    if (!S.colors16 && COLOR_PAIRS < 64) S.color = false;
  }
  restorelen = 0;
  appendcap("sgr0");
  appendcap("cnorm");
  // Without an alternate screen to leave (linux console, vt100) the frame
  // would stay and the shell would go on writing inside it.
  if (!appendcap("rmcup")) appendcap("clear");
  loadterminfokeys();
  std::memset(S.pairready, 0, sizeof S.pairready);
  S.shadowvalid = false;
  S.present = true;
  sigpresent = 1;
  std::atexit(close);
}

void close() {
  if (!S.present) return;
  // The program's last screen (usually cleared) is shown before curses lets
  // go: a terminal without an alternate screen keeps what was drawn last.
  render();
  S.present = false;
  sigpresent = 0;
  curs_set(1);
  endwin();
  if (S.transcript.empty()) return;
  std::string out;
  for (const std::string& line : S.transcript) {
    for (unsigned char c : line) {
      if (c < 0x80) {
        out += static_cast<char>(c);
        continue;
      }
      char32_t cp = cp437::tounicode(c);
      if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
      } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      }
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    out += '\n';
  }
  S.transcript.clear();
  std::fflush(stdout);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void batchlog(const char* text) {
  if (S.present) {
    S.transcript.push_back(text);
    return;
  }
  std::printf("%s\n", text);
}

void signalrestore() {
  if (!sigpresent) return;
  sigpresent = 0;
  if (restorelen) {
    ssize_t ignored = write(STDOUT_FILENO, restoreseq, restorelen);
    (void)ignored;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &savedtio);
}

void forget() {
  S.present = false;
  sigpresent = 0;
}

bool present() { return S.present; }

bool colorterminal() {
  open();
  return S.color;
}

int terminalrows() { return S.present ? LINES : 25; }

void render() {
  if (!S.present) return;
  S.lastrender = clk::monotonicms();
  handleresize();
  if (LINES < S.rows || ::COLS < COLS) {
    if (!S.toosmall) {
      char msg[96];
      std::snprintf(msg, sizeof msg, "Please enlarge the window to at least %d columns and %d rows",
                    COLS, S.rows);
      attr_t a;
      short pair;
      bool invisible;
      mapattr(0x07, &a, &pair, &invisible);
      erase();
      attr_set(a, pair, nullptr);
      mvaddnstr(0, 0, msg, ::COLS);
      attr_set(A_NORMAL, 0, nullptr);
      curs_set(0);
      S.shownvisibility = 0;
      refresh();
      S.toosmall = true;
    }
    return;
  }
  if (S.toosmall) {
    S.toosmall = false;
    S.shadowvalid = false;
    erase();
  }
  int bytes = S.rows * COLS * 2;
  for (int i = 0; i < bytes; i += 2) {
    if (S.shadowvalid && S.cells[i] == S.shadow[i] && S.cells[i + 1] == S.shadow[i + 1]) continue;
    drawcell(i / 2 / COLS, i / 2 % COLS);
  }
  std::memcpy(S.shadow, S.cells, static_cast<size_t>(bytes));
  S.shadowvalid = true;
  int vis = cursorvisibility();
  if (vis != S.shownvisibility) {
    if (curs_set(vis) == ERR && vis == 2) curs_set(1);
    S.shownvisibility = vis;
  }
  if (vis) move(S.currow, S.curcol);
  refresh();
}

void setcursor(int col, int row) {
  S.curcol = col;
  S.currow = row;
}
int cursorcol() { return S.curcol; }
int cursorrow() { return S.currow; }
void setcursorlines(uint16_t startend) { S.curlines = startend; }
uint16_t cursorlines() { return S.curlines; }

void bell() {
  if (S.present && !S.quiet) beep();
}

std::string unusedkeys(bool* scripted) {
  loadscript();
  *scripted = S.scriptgiven;
  return S.scriptgiven ? keyscript::format(S.script, S.scriptpos) : "";
}

bool haskeysource() {
  open();
  loadscript();
  return S.present || S.scriptgiven;
}

void needkey() {
  open();
  loadscript();
  if (!S.present && !scriptpending()) nomorekeys();
}

bool keyready(int timeout_ms) {
  open();
  loadscript();
  // A long operation that only looks for ESC is shown a few dozen times a
  // second, not once per record; a screen being drawn right after a wait is
  // not shown half done.
  if (timeout_ms != 0 || clk::monotonicms() - std::max(S.lastrender, S.lastwake) >= POLLRENDERMS) render();
  const int64_t start = clk::monotonicms();
  auto left = [&]() -> int64_t {
    return timeout_ms < 0 ? INT32_MAX : timeout_ms - (clk::monotonicms() - start);
  };
  for (;;) {
    if (scriptpending()) {
      const keyscript::Item& item = S.script[S.scriptpos];
      if (item.wait < 0) return true;
      if (!S.waitarmed) {
        S.waitarmed = true;
        S.waituntil = clk::virtualms() + static_cast<int64_t>(item.wait) * 10;
      }
      int64_t due = S.waituntil - clk::virtualms();  // virtual ms still to wait
      double scale = clk::timescale();
      int64_t real = due > 0 ? std::llround(static_cast<double>(due) * scale) : 0;
      int64_t budget = std::min(real, std::max<int64_t>(left(), 0));
      if (real > 0 && budget <= 0) return false;
      int64_t before = clk::monotonicms();
      if (budget > 0) waitinput(static_cast<int>(budget), false);
      int64_t slept = clk::monotonicms() - before;
      if (budget >= real) {
        clk::advance(due - slept);
        S.waitarmed = false;
        S.scriptpos++;
      } else if (scale > 0) {
        clk::advance(std::llround(static_cast<double>(slept) / scale) - slept);
      }
      render();
      continue;
    }
    if (!S.queue.empty()) return true;
    if (!S.present) {
      if (timeout_ms == 0) return false;
      nomorekeys();
    }
    pump();
    // While the screen cannot be seen, keys would act blind: only the resize
    // counts, and what was typed meanwhile is dropped.
    if (!S.queue.empty() && windowtoosmall()) {
      S.queue.clear();
      render();
    }
    if (!S.queue.empty()) return true;
    int64_t l = left();
    if (l <= 0) return false;
    int wait = timeout_ms < 0 ? -1 : static_cast<int>(l);
    if (!S.inbuf.empty()) wait = wait < 0 ? ESCDELAYMS : std::min(wait, ESCDELAYMS);
    waitinput(wait, true);
    render();
  }
}

int readkey(int* extended) {
  keyready(-1);
  keys::Key k;
  if (scriptpending()) {
    const keyscript::Item& item = S.script[S.scriptpos++];
    k = keys::Key{item.code, item.ext};
  } else {
    k = S.queue.front();
    S.queue.pop_front();
  }
  if (k.ext && k.code == keys::K_INS) S.shift ^= 0x80;
  if (extended) *extended = k.ext;
  return k.code;
}

uint8_t* shiftstate() { return &S.shift; }

void idle(int ms) {
  open();
  render();
  waitinput(ms, true);
}

void reset() {
  close();
  S = TermState();
  blankcells();
}

}  // namespace term
