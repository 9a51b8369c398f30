// Message boxes.
#include "lib/msgbox.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lib/colors.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/terminal.h"

MsgBox msgblock;

namespace {

int textlen(const char* text) { return text ? int(strlen(text)) : 0; }

int clampcol(int col) { return col < 0 ? 0 : col > 79 ? 79 : col; }

}  // namespace

// Nobody can answer in an unattended run: the texts go to the batch log and
// the box takes its default at once.
static void msgboxunattended(const MsgBox& b) {
  for (const char* t : {b.text1, b.text2, b.text3})
    if (t && *t) batcherror(t);
  // A question takes its preset default, and fieldexit FE_ENTER reports it as answered.
  if (b.promptrow) {
    batcherrorf("%s %s", b.prompttext ? b.prompttext : "", b.answer);
    fieldexit = FE_ENTER;
  }
}

void msgbox() {
  MsgBox& b = msgblock;
  if (unattended()) {
    msgboxunattended(b);
    return;
  }
  // 4000 bytes hold the 80 by 25 screen at two bytes a cell.
  uint8_t screen[4000];
  int col = 0, row = 0;
  int shape = getcursorshape();
  if (b.savescreen) {
    savescreen(screen);
    col = cursorcol();
    row = cursorrow();
  }
  int left = b.left, top = b.top, right = b.right, bottom = b.bottom;
  if (b.autosize) {
    // An autosized box with neither a key line nor a prompt gets the row-20 press-any-key line, so
    // it does not wait with no word to the user.
    if (b.row4 == 0 && b.promptrow == 0) {
      b.row4 = 20;
      b.text4 = "press any key to continue";
      b.attr4 = clr(13);
    }
    // The width is the widest text, or the prompt plus 4. h is half of it plus 2, so a
    // 30-character text gives h 17 and columns 22 to 57.
    int w = textlen(b.prompttext) + 4;
    for (const char* t : {b.text1, b.text2, b.text3, b.text4})
      if (textlen(t) > w) w = textlen(t);
    int h = w / 2 + 2;
    left = 39 - h;
    right = h + 40;
    // The top is two rows above the first line, or above the prompt when row1 is 0; the bottom is
    // always row 22.
    top = (b.row1 ? b.row1 : b.promptrow) - 2;
    bottom = 22;
  }
  // Texts too long for the screen still give a window on it.
  left = clampcol(left);
  right = clampcol(right);
  if (top < 0) top = 0;
  if (bottom > 24) bottom = 24;
  openwindow(left, top, right, bottom, clr(0), 1);
  const struct {
    int row;
    const char* text;
    int attr;
  } lines[] = {{b.row1, b.text1, b.attr1}, {b.row2, b.text2, b.attr2},
               {b.row3, b.text3, b.attr3}, {b.row4, b.text4, b.attr4}};
  for (const auto& l : lines)
    if (l.row && l.text) printxycursor(clampcol(39 - textlen(l.text) / 2), l.row, l.text, l.attr);
  setcursorshape(1);
  if (b.promptrow) {
    // Only the first character of answer is kept as the default.
    b.answer[1] = 0;
    int at = clampcol(39 - (textlen(b.prompttext) + 4) / 2);
    askfield(at, b.promptrow, 1, b.prompttext ? b.prompttext : "", b.answer, b.answer,
             b.allowed ? b.allowed : cs_any, 1, 1, 125);
  } else {
    int ext = 0;
    // Without a prompt, any key closes the box.
    getkey(&ext, lib.clockon);
  }
  if (shape >= 0) setcursorshape(shape);
  // The cursor shape is always put back; the screen and cursor position only when savescreen saved
  // them.
  if (b.savescreen) {
    restorescreen(screen);
    setcursor(col, row);
  }
}
