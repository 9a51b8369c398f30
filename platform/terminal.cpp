// The terminal: video memory as a cell buffer and the cursor, and the real
// terminal taken through ncursesw when there is one and given back at exit.
#include "platform/terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/termcheck.h"

namespace {

constexpr int CELLBYTES = term::COLS * term::MAXROWS * 2;

struct TermState {
  uint8_t cells[CELLBYTES];
  int rows = 25;
  bool opened = false;
  bool present = false;
  bool quiet = false;
  int curcol = 0, currow = 0;
  uint16_t curlines = 0x0607;
  // The terminal is there but terminfo cannot drive it: said once, when the
  // program needs it, instead of the plain "needs a terminal".
  bool badtype = false;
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

}  // namespace

namespace term {

uint8_t* cells() { return S.cells; }
int rows() { return S.rows; }

void setrows(int r) {
  S.rows = std::clamp(r, 25, MAXROWS);
  detail::redrawall();
}

void open() {
  if (S.opened) return;
  S.opened = true;
  const char* quiet = std::getenv("QVX_QUIET");
  S.quiet = quiet && *quiet;
  const char* nocolor = std::getenv("NO_COLOR");
  bool colorwanted = !(nocolor && *nocolor);
  detail::wantcolor(colorwanted);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;

  // Box characters need a UTF-8 terminal encoding whatever the locale says.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && !std::setlocale(LC_CTYPE, "C.UTF-8"))
    std::setlocale(LC_CTYPE, "en_US.UTF-8");

  if (!detail::savemodes()) return;
  detail::catchsignals();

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
  detail::startdraw();
  detail::setrestore();
  detail::loadterminfokeys();
  S.present = true;
  detail::armrestore(true);
  std::atexit(close);
}

void close() {
  if (!S.present) return;
  // The program's last screen (usually cleared) is shown before curses lets
  // go: a terminal without an alternate screen keeps what was drawn last.
  render();
  S.present = false;
  detail::armrestore(false);
  curs_set(1);
  endwin();
  detail::writetranscript();
}

void forget() {
  S.present = false;
  detail::armrestore(false);
}

bool present() { return S.present; }

int terminalrows() { return S.present ? LINES : 25; }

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

void reset() {
  close();
  S = TermState();
  blankcells();
  detail::resetdraw();
  detail::resetkeys();
  detail::resetscript();
  detail::resettranscript();
}

namespace detail {
bool badtype() { return S.badtype; }
}  // namespace detail

}  // namespace term
