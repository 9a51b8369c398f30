// The renderer: the cell buffer shown through ncursesw, cell by cell where it
// changed since the last render.
#include "platform/termdraw.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/terminal.h"

namespace {

// Two bytes per cell, character then attribute, sized for the tallest screen so the shadow can
// hold any rows() value: 80 × 50 × 2 = 8000 bytes.
constexpr int CELLBYTES = term::COLS * term::MAXROWS * 2;

// shadow holds the cells as last drawn; shownvisibility starts at -1 so the first render always
// sets the cursor; pairready marks colour pairs already set, up to index 127 (15 × 8 + 7).
struct DrawState {
  bool colorwanted = false;
  bool color = false;
  bool colors16 = false;  // bright foregrounds as colours 8-15, not bold
  uint8_t shadow[CELLBYTES];
  bool shadowvalid = false;
  bool toosmall = false;
  int shownvisibility = -1;
  int64_t lastrender = 0;
  uint8_t pairready[128] = {};
};
DrawState D;

// PC colour order (blue first) to curses colour numbers.
constexpr short pccolor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Curses attributes and colour pair for a PC attribute byte.
void mapattr(uint8_t at, attr_t* a, short* pair, bool* invisible) {
  *a = A_NORMAL;
  *pair = 0;
  *invisible = false;
  int fg = at & 0x0F, bg = (at >> 4) & 0x07;
  if (D.color) {
    // For example, 0x1E gives fg 14 and bg 1: with 16 colours that is pair 113 with foreground
    // yellow + 8; otherwise it is pair 49 with A_BOLD.
    int index = D.colors16 ? fg * 8 + bg : (fg & 7) * 8 + bg;
    if (!D.colors16 && (fg & 8)) *a |= A_BOLD;
    // Pairs are set lazily, once each. Index 0 is left alone because assume_default_colors already
    // made pair 0 black on black.
    if (index != 0 && !D.pairready[index]) {
      short f = D.colors16 ? static_cast<short>(pccolor[fg & 7] + (fg & 8)) : pccolor[fg & 7];
      init_pair(static_cast<short>(index), f, pccolor[bg]);
      D.pairready[index] = 1;
    }
    *pair = static_cast<short>(index);  // pair 0 is black on black
  } else {
    // The monochrome adapter: reverse, underline, bright, dim and hidden.
    int low = at & 7;
    bool bright = (at & 8) != 0;
    // Only the background bits are checked, so 0x70 shows reversed. A low value of 0 on another
    // background shows nothing unless bright (0x00 is hidden, 0x08 is dim), and 0x01 is
    // underlined.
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
  // Bit 7 means blink in both colour and monochrome modes.
  if (at & 0x80) *a |= A_BLINK;
}

void drawcell(int row, int col) {
  int i = (row * term::COLS + col) * 2;
  const uint8_t* cells = term::cells();
  attr_t a;
  short pair;
  bool invisible;
  mapattr(cells[i + 1], &a, &pair, &invisible);
  wchar_t wc[2] = {static_cast<wchar_t>(invisible ? U' ' : cp437::tounicode(cells[i])), 0};
  cchar_t cc;
  setcchar(&cc, wc, a, pair, nullptr);
  mvadd_wch(row, col, &cc);
}

// 0 hidden, 1 normal, 2 very visible: the insert cursor stands out.
int cursorvisibility() {
  uint16_t lines = term::cursorlines();
  int row = term::cursorrow(), col = term::cursorcol();
  // Bit 0x2000 hides the cursor. The default 0x0607 gives start 6 and end 7, so 6 >= 6 and the
  // cursor is normal; 0x0007 gives a full block, so it is very visible.
  if (lines & 0x2000) return 0;
  if (row < 0 || row >= term::rows() || col < 0 || col >= term::COLS) return 0;
  int start = (lines >> 8) & 0x1F, end = lines & 0x1F;
  return start >= end - 1 ? 1 : 2;
}

void handleresize() {
  // takeresize clears the flag and drains the wake pipe, so each resize is handled once.
  if (!term::detail::takeresize()) return;
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  // Leaving and resuming curses resets the terminal's scrolling region to the
  // new size; otherwise the old one stays and spoils the screen at exit.
  endwin();
  refresh();
  // After a resize nothing on screen can be trusted: every cell, the too-small message and the
  // cursor are drawn again, and clearok forces a full repaint.
  D.shadowvalid = false;
  D.toosmall = false;
  D.shownvisibility = -1;
  clearok(curscr, TRUE);
}

}  // namespace

namespace term {

bool colorterminal() {
  open();
  return D.color;
}

void render() {
  if (!present()) return;
  D.lastrender = clk::monotonicms();
  handleresize();
  int shown = rows();
  // ::COLS is the curses width; the unqualified COLS is term::COLS (80).
  if (LINES < shown || ::COLS < COLS) {
    // The message is drawn once when the window becomes too small; later renders return at once
    // until the window is large enough again.
    if (!D.toosmall) {
      char msg[96];
      std::snprintf(msg, sizeof msg, "Please enlarge the window to at least %d columns and %d rows",
                    COLS, shown);
      attr_t a;
      short pair;
      bool invisible;
      mapattr(0x07, &a, &pair, &invisible);
      erase();
      attr_set(a, pair, nullptr);
      mvaddnstr(0, 0, msg, ::COLS);
      attr_set(A_NORMAL, 0, nullptr);
      curs_set(0);
      D.shownvisibility = 0;
      refresh();
      D.toosmall = true;
    }
    return;
  }
  // Leaving the too-small state erases the message and redraws every cell.
  if (D.toosmall) {
    D.toosmall = false;
    D.shadowvalid = false;
    erase();
  }
  const uint8_t* now = cells();
  int bytes = shown * COLS * 2;
  for (int i = 0; i < bytes; i += 2) {
    // When the row count changes, setrows calls redrawall, so the shadow is never compared with a
    // different layout.
    if (D.shadowvalid && now[i] == D.shadow[i] && now[i + 1] == D.shadow[i + 1]) continue;
    drawcell(i / 2 / COLS, i / 2 % COLS);
  }
  std::memcpy(D.shadow, now, static_cast<size_t>(bytes));
  D.shadowvalid = true;
  int vis = cursorvisibility();
  if (vis != D.shownvisibility) {
    // Some terminals refuse level 2; the cursor then falls back to normal.
    if (curs_set(vis) == ERR && vis == 2) curs_set(1);
    D.shownvisibility = vis;
  }
  // The cursor is placed last so that refresh leaves the real cursor there (open sets leaveok to
  // FALSE).
  if (vis) move(cursorrow(), cursorcol());
  refresh();
}

namespace detail {

void wantcolor(bool wanted) {
  D.colorwanted = wanted;
  D.color = wanted;
}

void startdraw() {
  D.color = D.colorwanted && has_colors();
  if (D.color) {
    start_color();
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    // 16 colours use pairs up to 127, so they need 128 pairs; 8 colours need 64. With fewer pairs
    // than that, the monochrome looks are used.
    D.colors16 = COLORS >= 16 && COLOR_PAIRS >= 128;
    if (!D.colors16 && COLOR_PAIRS < 64) D.color = false;
  }
  // A newly started terminal has no pairs, so every pair is set again when first used.
  std::memset(D.pairready, 0, sizeof D.pairready);
  D.shadowvalid = false;
}

void redrawall() { D.shadowvalid = false; }

bool windowtoosmall() {
  handleresize();
  return LINES < rows() || ::COLS < COLS;
}

int64_t lastrender() { return D.lastrender; }

void resetdraw() { D = DrawState(); }

}  // namespace detail

}  // namespace term
