// The sample screen's loop, the colour palette and the instructions box
// shared by the colour editors.
#include "lib/colorpick.h"
#include "lib/colors.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/rectmove.h"
#include "lib/screen.h"
#include "platform/keys.h"

namespace {

// The palette is 16 columns (30-45) by 8 rows (9-16), one cell per attribute 0-127.
constexpr int PALLEFT = 30, PALTOP = 9, PALRIGHT = 45, PALBOTTOM = 16;

// Called on every pass of pickcolor's loop, it clears and redraws the whole palette, so the frame
// around the previous cell disappears.
void drawpalette(int col, int row, uint8_t frameattr, bool outerframe) {
  clearwindow(28, 7, 47, 18, frameattr);
  if (outerframe) drawbox(28, 7, 47, 18, frameattr, 2);
  drawbox(29, 8, 46, 17, frameattr, 1);
  // a & 15 picks the column and a >> 4 the row; each cell is drawn in its own attribute, so
  // attribute 0x23 lands at column 33, row 11.
  for (int a = 0; a < 128; a++) putcell(celloffset(PALLEFT + (a & 15), PALTOP + (a >> 4)), 'X', a);
  // On the black row a black frame would not show.
  int frame = row == PALTOP ? 0x08 : (row - PALTOP) * 16;
  drawbox(col - 1, row - 1, col + 1, row + 1, frame, 1);
}

}  // namespace

// rolemap is indexed row * 80 + column, so it must hold at least bottom * 80 + right + 1 entries
// for the largest rectangle.
void maproles(const ColorRect* rects, int count, uint8_t* rolemap) {
  for (int i = 0; i < count; i++) {
    const ColorRect& r = rects[i];
    for (int y = r.top; y <= r.bottom; y++)
      for (int x = r.left; x <= r.right; x++) rolemap[y * 80 + x] = r.role;
  }
}

// Each text stops at its terminating zero; only characters change, cell attributes stay.
void putsampletext(const ScreenText* texts, int count) {
  for (int n = 0; n < count; n++) {
    const ScreenText& t = texts[n];
    for (int i = 0; t.text[i]; i++) putcellchar(celloffset(t.col + i, t.row), uint8_t(t.text[i]));
  }
}

// Enter reads the role at row * 80 + col, e.g. 15 * 80 + 39 = 1239 at the start. Other plain keys
// are ignored, and the cursor moves only when rectmove reports a move within 0-79, 0-24.
void editsample(const uint8_t* rolemap, void (*pickrole)(int role), int helppage) {
  colorinstructions();
  int col = 39, row = 15;
  setcursor(col, row);
  setcursorshape(2);
  for (;;) {
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (!ext && key == 27) break;
    if (!ext && key == 13) {
      pickrole(rolemap[row * 80 + col]);
    } else if (ext && key == keys::K_F1) {
      help(helppage);
    } else if (ext && rectmove(key, &col, &row, 0, 0, 79, 24)) {
      setcursor(col, row);
    }
  }
}

// 4000 bytes hold the whole 80 x 25 screen, two bytes per cell, restored after any key.
void colorinstructions() {
  uint8_t screen[4000];
  savescreen(screen);
  openwindow(14, 5, 64, 20, clr(15), 2);
  printxy(33, 7, "INSTRUCTIONS", clr(16));
  printxy(33, 8, "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD", clr(16));
  printxy(16, 10, "1) Move the cursor to the color on the screen", clr(18));
  printxy(19, 11, "you wish to change and press the ENTER key", clr(18));
  printxy(16, 13, "2) Select the color you want from the choices", clr(18));
  printxy(19, 14, "available by pointing and pressing ENTER", clr(18));
  printxy(16, 16, "3) When finished, press ESC to exit", clr(18));
  printxy(25, 18, " press any key to continue ", clr(19));
  setcursor(51, 18);
  setcursorshape(1);
  getkey(nullptr, lib.clockon);
  restorescreen(screen);
}

// The inverse of drawpalette's placement: (45, 16) gives 15 + 16 * 7 = 127.
int paletteattr(int col, int row) { return (col - PALLEFT) + 16 * (row - PALTOP); }

int pickcolor(int current, uint8_t frameattr, bool outerframe, int helppage) {
  uint8_t screen[4000];
  savescreen(screen);
  int oldcol = cursorcol(), oldrow = cursorrow();
  // A colour from a file may carry the blink bit, which the palette does not offer.
  int colour = current & 0x7F;
  // For 0x9E the blink bit is dropped to 0x1E, which starts the cursor at column 44, row 10.
  int col = PALLEFT + (colour & 15), row = PALTOP + (colour >> 4);
  int chosen = -1;
  for (;;) {
    drawpalette(col, row, frameattr, outerframe);
    setcursorshape(0);
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (!ext && key == 27) break;
    if (!ext && key == 13) {
      chosen = paletteattr(col, row);
      break;
    }
    if (!ext) continue;
    if (key == keys::K_F1)
      help(helppage);
    else
      rectmove(key, &col, &row, PALLEFT, PALTOP, PALRIGHT, PALBOTTOM);
  }
  // Reached on both Esc and Enter, so the screen under the palette comes back either way.
  restorescreen(screen);
  setcursor(oldcol, oldrow);
  setcursorshape(2);
  return chosen;
}
