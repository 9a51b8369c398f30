// The colour chooser: a sample DIR file painted in the colorizer's colours,
// a cursor to pick a region and a palette to give its role a new colour.
#include "filer/colorchooser.h"

#include <cstring>

#include "filer/defaults.h"
#include "filer/operations.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/keys.h"

ChooserState chooser;

const ColorRegion colorregions[NUMCOLORREGIONS] = {
    {1, 1, 78, 4, CR_HEADING},   {1, 5, 12, 14, CR_NAME},      {14, 5, 21, 14, CR_SIZE},
    {24, 5, 31, 10, CR_DATE},    {34, 5, 78, 14, CR_DESCRIPTION}, {24, 11, 31, 11, CR_DELETED},
    {24, 12, 31, 12, CR_OFFLINE}, {24, 13, 31, 14, CR_DATE},   {1, 15, 78, 15, CR_SECONDARY},
    {1, 16, 78, 19, CR_TEXT},    {1, 20, 12, 20, CR_NAME},     {14, 20, 21, 20, CR_SIZE},
    {24, 20, 31, 20, CR_DATE},   {34, 20, 78, 20, CR_DESCRIPTION}, {1, 21, 78, 23, CR_SECONDARY},
};

namespace {

const ScreenText SAMPLE[] = {
    {1, 1, "Sample DIR File illustrating color selections", 0},
    {1, 3, "Filename       Size      Date    Description of File Contents", 0},
    {1, 4, "============ ========  ========  =============================================", 0},
    {1, 5, "ARC2.ARC        34816  03-12-88  OS/2 FILE ARCHIVE UTILITY - .EXE FILE ONLY", 0},
    {1, 6, "CLE.ARC         40173  11-15-87  Command line editor for DOS & OS/2", 0},
    {1, 7, "DEOS2.ARC       22272  03-22-88  Dos-edit for OS/2 prot. mode", 0},
    {1, 8, "ENC.ARC         23168  07-13-88  OS/2 - DOS ENCRYPTION UTILITY", 0},
    {1, 9, "FINDSTR2.ARC    29696  03-12-88  OS/2 FIND STRING UTILITY - .EXE FILE ONLY", 0},
    {1, 10, "FSB.ARC         29696  07-23-88  OS/2 File System Browser", 0},
    {1, 11, "HEXDISP.ARC     30220  DELETED   Duplicate file - deleted", 0},
    {1, 12, "LF37-OS2.ARC    28672  OFF-LINE  Moved off-line - ask sysop to download", 0},
    {1, 13, "LOGICOMM.ARC    48128  07-23-88  OS/2 communications program", 0},
    {1, 14, "LS_OS2.ARC      21504  06-04-88  Unix-like dir lister, OS/2 protected mode !!", 0},
    {2, 15, "| secondary text attached to the LS_OS2.ARC file", 0},
    {1, 17, "A text line in the middle of the DIR file (possibly used for sub-titles)", 0},
    {1, 18, "------------------------------------------------------------------------", 0},
    {1, 20, "OS2.ARC          1280  06-15-88  Some small useful os/2 utils, pid, killproc", 0},
    {2, 21, "| 1st line of secondary text attached to the OS2.ARC file", 0},
    {2, 22, "| 2nd line of secondary text attached to the OS2.ARC file", 0},
    {2, 23, "| 3rd line of secondary text attached to the OS2.ARC file", 0},
};

// The sample has no colour of its own: the regions paint it afterwards.
void writesample() {
  for (const ScreenText& t : SAMPLE)
    for (int i = 0; t.text[i]; i++) putcellchar(celloffset(t.col + i, t.row), uint8_t(t.text[i]));
}

void instructions() {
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

constexpr int PALLEFT = 30, PALTOP = 9, PALRIGHT = 45, PALBOTTOM = 16;

void drawpalette(int col, int row) {
  clearwindow(28, 7, 47, 18, 8);
  drawbox(29, 8, 46, 17, 8, 1);
  for (int a = 0; a < 128; a++) putcell(celloffset(PALLEFT + (a & 15), PALTOP + (a >> 4)), 'X', a);
  // On the black row a black frame would not show.
  int frame = row == PALTOP ? 8 : (row - PALTOP) * 16;
  drawbox(col - 1, row - 1, col + 1, row + 1, frame, 1);
}

void palette(int role) {
  uint8_t screen[4000];
  savescreen(screen);
  int oldcol = cursorcol(), oldrow = cursorrow();
  // A colour from a file may carry the blink bit, which the palette does not offer.
  int colour = defaults.work.dircolors[role] & 0x7F;
  int col = PALLEFT + (colour & 15), row = PALTOP + (colour >> 4);
  for (;;) {
    drawpalette(col, row);
    setcursorshape(0);
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (!ext && key == 27) break;
    if (!ext && key == 13) {
      defaults.work.dircolors[role] = uint16_t((row - PALTOP) * 16 + (col - PALLEFT));
      break;
    }
    if (!ext) continue;
    if (key == keys::K_F1)
      help(0);
    else
      rectmove(key, &col, &row, PALLEFT, PALTOP, PALRIGHT, PALBOTTOM);
  }
  restorescreen(screen);
  setcursor(oldcol, oldrow);
  setcursorshape(2);
  paintregions();
}

}  // namespace

void fillrolemap() {
  for (const ColorRegion& r : colorregions)
    for (int y = r.top; y <= r.bottom; y++)
      for (int x = r.left; x <= r.right; x++) chooser.rolemap[y * 80 + x] = r.role;
}

void paintregions() {
  for (const ColorRegion& r : colorregions)
    colorwindow(r.left, r.top, r.right, r.bottom, defaults.work.dircolors[r.role]);
}

void choosecolors() {
  clearwindow(1, 1, 78, 23, 0);
  writesample();
  fillrolemap();
  paintregions();
  instructions();
  int col = 39, row = 15;
  setcursor(col, row);
  setcursorshape(2);
  for (;;) {
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (!ext && key == 27) {
      // Whatever the answer, the chooser ends; unsaved colours stay in use.
      leavedefaults();
      break;
    }
    if (!ext && key == 13) {
      palette(chooser.rolemap[row * 80 + col]);
    } else if (ext && key == keys::K_F1) {
      help(65);
    } else if (ext && rectmove(key, &col, &row, 0, 0, 79, 24)) {
      setcursor(col, row);
    }
  }
  fieldexit = FE_NONE;
}
