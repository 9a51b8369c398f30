// Screen output on the cell buffer that stands for text-mode video memory.
// The terminal shows the buffer whenever the program waits.
#include "lib/screen.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/terminal.h"

VideoState video = {0xB000, 0, 0, 0, 0, 0, 0};

namespace {

// Cursor start/end lines by adapter row (0 mono, 1 CGA, 2 EGA/VGA) and shape.
constexpr uint16_t cursortable[3][4] = {
    {0x2000, 0x0B0C, 0x000D, 0x070D},
    {0x2000, 0x0607, 0x0007, 0x0307},
    {0x2000, 0x0607, 0x0007, 0x0307},
};

// Frame characters: vertical, horizontal, top-left, top-right, bottom-left, bottom-right.
constexpr uint8_t boxchars[5][6] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9},
    {0xBA, 0xCD, 0xC9, 0xBB, 0xC8, 0xBC},
    {0xB3, 0xCD, 0xD5, 0xB8, 0xD4, 0xBE},
    {0xBA, 0xC4, 0xD6, 0xB7, 0xD3, 0xBD},
};

int cursorrowindex() { return video.coloradapter + video.egapresent; }

// Bytes of the buffer in use; every write is kept inside it, so a text that
// runs past the last row is cut there instead of overrunning memory.
int limit() { return term::rows() * 160; }

// Cell byte offset of (col, row), or -1 outside the buffer.
int at(int col, int row) {
  int off = (row & 0xFF) * 160 + (col & 0xFF) * 2;
  return off + 1 < limit() ? off : -1;
}

// Rectangle with inclusive bounds, clipped to the buffer; false when empty.
bool cliprect(int& left, int& top, int& right, int& bottom) {
  left &= 0xFF, top &= 0xFF, right &= 0xFF, bottom &= 0xFF;
  if (right > 79) right = 79;
  if (bottom >= term::rows()) bottom = term::rows() - 1;
  return left <= right && top <= bottom;
}

}  // namespace

void videoinit() {
  term::open();
  if (term::colorterminal()) {  // an EGA/VGA in mode 3
    video.videoseg = 0xB800;
    video.snowcheck = 0;
    video.egapresent = 1;
    video.coloradapter = 1;
    video.colordisplay = 1;
  } else {  // the monochrome adapter, mode 7
    video.videoseg = 0xB000;
    video.snowcheck = 0;
    video.egapresent = 0;
    video.coloradapter = 0;
    video.colordisplay = 0;
  }
  video.boxesenabled = 1;
  // Delays are timed by the clock, not by counted loops; the figure is
  // kept for the reports that show it.
  video.loopsperhs = 1;
  term::setcursorlines(cursortable[cursorrowindex()][1]);
}

uint8_t* videomemory() { return term::cells(); }
int screenrows() { return term::rows(); }

int celloffset(int col, int row) { return row * 160 + col * 2; }

namespace {

// Writes text from (col, row), each character step bytes after the last.
void printstep(int col, int row, const char* text, int attr, int step) {
  uint8_t* v = term::cells();
  int off = at(col, row);
  if (off < 0 || !text) return;
  for (const char* p = text; *p && off + 1 < limit(); p++, off += step) {
    v[off] = static_cast<uint8_t>(*p);
    v[off + 1] = static_cast<uint8_t>(attr);
  }
}

}  // namespace

void printxy(int col, int row, const char* text, int attr) { printstep(col, row, text, attr, 2); }

void printdown(int col, int row, const char* text, int attr) { printstep(col, row, text, attr, 160); }

void printcenter(int row, const char* text, int attr) {
  int len = text ? static_cast<int>(std::strlen(text)) : 0;
  printxy(39 - len / 2, row, text, attr);
}

void printxycursor(int col, int row, const char* text, int attr) {
  printxy(col, row, text, attr);
  setcursor(col + (text ? static_cast<int>(std::strlen(text)) : 0), row);
}

void printtable(const ScreenText* table, int count) {
  for (int i = 0; i < count; i++) printxy(table[i].col, table[i].row, table[i].text, table[i].attr);
}

void grabtext(int col, int row, char* dest, int attr, int count) {
  uint8_t* v = term::cells();
  int off = at(col, row);
  int n = 0;
  for (; off >= 0 && n < count && off + 1 < limit(); n++, off += 2) {
    dest[n] = static_cast<char>(v[off]);
    v[off + 1] = static_cast<uint8_t>(attr);
  }
  dest[n] = '\0';
}

void putcellchar(int offset, int ch) {
  if (offset >= 0 && offset + 1 < limit()) term::cells()[offset] = static_cast<uint8_t>(ch);
}

void putcell(int offset, int ch, int attr) {
  if (offset < 0 || offset + 1 >= limit()) return;
  term::cells()[offset] = static_cast<uint8_t>(ch);
  term::cells()[offset + 1] = static_cast<uint8_t>(attr);
}

void insertcell(int col, int row, int ch, int count) {
  uint8_t* v = term::cells();
  int off = at(col, row);
  if (off < 0) return;
  // The last of the run moves into the cell after it; stop at the buffer's end.
  for (int i = count; i > 0; i--) {
    int to = off + i * 2;
    if (to + 1 < limit()) v[to] = v[to - 2];
  }
  v[off] = static_cast<uint8_t>(ch);
}

void deletecell(int col, int row, int fill, int count) {
  uint8_t* v = term::cells();
  int off = at(col, row);
  if (off < 0 || count <= 0) return;
  int last = off + (count - 1) * 2;
  if (last + 1 >= limit()) last = (limit() - 2) & ~1;
  for (int p = off; p < last; p += 2) v[p] = v[p + 2];
  v[last] = static_cast<uint8_t>(fill);
}

void drawbox(int left, int top, int right, int bottom, int attr, int style) {
  if (!video.boxesenabled) return;
  int s = style & 0xFF;
  if (s > 4) return;  // no such frame: draw nothing rather than read past the table
  const uint8_t* c = boxchars[s];
  left &= 0xFF, top &= 0xFF, right &= 0xFF, bottom &= 0xFF;
  putcell(at(left, top), c[2], attr);
  putcell(at(right, top), c[3], attr);
  putcell(at(right, bottom), c[5], attr);
  putcell(at(left, bottom), c[4], attr);
  for (int x = left + 1; x < right; x++) {
    putcell(at(x, top), c[1], attr);
    putcell(at(x, bottom), c[1], attr);
  }
  for (int y = top + 1; y < bottom; y++) {
    putcell(at(right, y), c[0], attr);
    putcell(at(left, y), c[0], attr);
  }
}

void clearwindow(int left, int top, int right, int bottom, int attr) {
  if (!cliprect(left, top, right, bottom)) return;
  uint8_t* v = term::cells();
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) {
      v[y * 160 + x * 2] = 0x20;
      v[y * 160 + x * 2 + 1] = static_cast<uint8_t>(attr);
    }
}

void openwindow(int left, int top, int right, int bottom, int attr, int style) {
  clearwindow(left, top, right, bottom, attr);
  drawbox(left, top, right, bottom, attr, style);
}

void clearscreen() { clearscreenattr(0x07); }

void clearscreenattr(int attr) { clearwindow(0, 0, 79, term::rows() - 1, attr); }

void scrollwindow(int left, int top, int right, int bottom, int attr) {
  if (!cliprect(left, top, right, bottom)) return;
  uint8_t* v = term::cells();
  int width = (right - left + 1) * 2;
  for (int y = top; y < bottom; y++)
    std::memmove(v + y * 160 + left * 2, v + (y + 1) * 160 + left * 2, static_cast<size_t>(width));
  clearwindow(left, bottom, right, bottom, attr);
}

void colorwindow(int left, int top, int right, int bottom, int attr) {
  if (!cliprect(left, top, right, bottom)) return;
  uint8_t* v = term::cells();
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) v[y * 160 + x * 2 + 1] = static_cast<uint8_t>(attr);
}

void savescreen(uint8_t* buffer4000) { std::memcpy(buffer4000, term::cells(), 4000); }

void restorescreen(const uint8_t* buffer4000) { std::memcpy(term::cells(), buffer4000, 4000); }

void setcursor(int col, int row) { term::setcursor(col & 0xFF, row & 0xFF); }
int cursorcol() { return term::cursorcol(); }
int cursorrow() { return term::cursorrow(); }

void setcursorshape(int shape) {
  if (shape < 0 || shape > 3) return;  // an unknown shape leaves the cursor alone
  term::setcursorlines(cursortable[cursorrowindex()][shape]);
}

int getcursorshape() {
  uint16_t lines = term::cursorlines();
  for (int s = 3; s >= 0; s--)
    if (cursortable[cursorrowindex()][s] == lines) return s;
  return -1;
}

void tone(int frequency, int hundredths) {
  if (frequency > 18) term::bell();
  delayhs(hundredths);
}

void beep() { tone(300, 20); }

void delayhs(int hundredths) {
  if (hundredths <= 0) return;
  term::render();
  clk::sleephs(hundredths);
}
