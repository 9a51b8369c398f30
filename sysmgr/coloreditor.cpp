// The colour editor: sample screen, role map and palette.
#include "sysmgr/coloreditor.h"

#include <cstring>
#include <iterator>

#include "lib/colorpick.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/menu.h"
#include "lib/screen.h"

// Shared by fillsamplemap, which writes the role map, and coloreditor, which hands it to
// editsample.
ColorEditorState coloreditorstate;

// Each entry is left, top, right, bottom in columns 0 to 79 and rows 0 to 24, then the colour role
// shown there. Order matters: later rectangles overwrite earlier ones in the role map and when
// painted, so the first, the whole screen in role 0, is the background, and {15,18,15,18,11} after
// {15,17,15,20,13} leaves cell 15,18 in role 11.
const ColorRect samplerects[NUMSAMPLERECTS] = {
    {0, 0, 79, 24, 0},    {26, 1, 51, 1, 2},    {3, 24, 12, 24, 1},   {16, 24, 25, 24, 1},
    {47, 24, 77, 24, 1},  {32, 24, 42, 24, 20}, {2, 15, 77, 15, 0},   {5, 3, 34, 13, 3},
    {7, 7, 33, 11, 5},    {15, 4, 23, 4, 4},    {9, 7, 32, 7, 6},     {7, 10, 32, 11, 8},
    {9, 11, 32, 11, 9},   {6, 13, 33, 13, 7},   {37, 3, 74, 13, 15},  {51, 5, 60, 6, 16},
    {49, 8, 61, 8, 17},   {43, 10, 68, 10, 18}, {38, 12, 73, 12, 19}, {3, 17, 13, 20, 10},
    {17, 17, 41, 20, 11}, {15, 17, 15, 20, 13}, {15, 18, 15, 18, 11}, {17, 18, 41, 18, 12},
    {48, 17, 73, 19, 13}, {79, 3, 79, 21, 21},  {79, 12, 79, 12, 22}, {19, 22, 60, 22, 14},
};

namespace {

const ScreenText SAMPLETEXT[] = {
    {26, 1, "Headings and Screen Titles", 0},
    {15, 4, "Main Menu", 0},
    {9, 7, "A  Selected Menu Item", 0},
    {9, 8, "B  Other Menu Items ...", 0},
    {9, 9, "C  Other Menu Items ...", 0},
    {9, 10, "D  Unavailable Menu Item", 0},
    {9, 11, "E  Highlighted unavailable", 0},
    {8, 13, " Use arrow keys to move ", 0},
    {51, 5, "HELP TITLE", 0},
    {51, 6, "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD", 0},
    {64, 4, "page: 01", 0},
    {49, 8, "Help Subtitle", 0},
    {43, 10, "Text for help screen 12345", 0},
    {43, 12, "press  PGDN  to go forward", 0},
    {2, 15,
     "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA"
     "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA"
     "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA",
     0},
    {3, 17, "Question #1 : Unhighlighted Input Field", 0},
    {3, 18, "Question #2 ? Current Input Field", 0},
    {3, 19, "Question #3 : Unhighlighted Input Field", 0},
    {3, 20, "Question #4 : Unhighlighted Input Field", 0},
    {48, 18, "Descriptive on screen text", 0},
    {20, 22, "Special Instructions or Descriptive Text", 0},
    {3, 24, " 12:00:00 \xCD\xCD\xCD 01/01/88 \xCD\xCD\xCD\xCD\xCD\xCD F1 \xCD Help \xCD\xCD\xCD\xCD caps: OFF  num: OFF  ins: OFF ", 0},
};

// Draws only characters and boxes; the colours each role shows come afterwards from paintsample.
// Column 79 gets one character on rows 3 to 21, then rows 3, 21 and 12 are overwritten with
// others, the cells the last rectangles give roles 21 and 22.
void drawsample() {
  clearscreenattr(clr(0));
  drawbox(0, 0, 79, 24, clr(0), 1);
  drawbox(5, 3, 34, 13, clr(3), 1);
  drawbox(37, 3, 74, 13, clr(15), 2);
  putsampletext(SAMPLETEXT, static_cast<int>(std::size(SAMPLETEXT)));
  for (int r = 3; r <= 21; r++) putcellchar(celloffset(79, r), 0xB1);
  putcellchar(celloffset(79, 3), 0x1E);
  putcellchar(celloffset(79, 21), 0x1F);
  putcellchar(celloffset(79, 12), 0xDB);
}

// Rectangles are painted in table order, so overlaps end with the same role the role map gives
// them.
void paintsample() {
  for (const ColorRect& r : samplerects) colorwindow(r.left, r.top, r.right, r.bottom, clr(r.role));
}

// A negative result from pickcolor leaves the role's attribute as it was; the sample is repainted
// either way.
void palette(int role) {
  int chosen = pickcolor(colors.table[role], 0x07, true, 65);
  if (chosen >= 0) colors.table[role] = static_cast<uint8_t>(chosen);
  paintsample();
}

// Copies NUMROLES bytes over the whole current table, so each built-in set must hold at least that
// many.
void defaultset(const uint8_t* set) { std::memcpy(colors.table, set, NUMROLES); }
void colorset1() { defaultset(defaultset1); }
void colorset2() { defaultset(defaultset2); }
void colormono() { defaultset(defaultmono); }

}  // namespace

void fillsamplemap() { maproles(samplerects, NUMSAMPLERECTS, coloreditorstate.rolemap); }

// The order matters: the characters first, then the map and the paint, then the edit loop, which
// calls palette with the role of the chosen cell. fieldexit is cleared afterwards so that the
// editor's last key does not reach the menu.
void coloreditor() {
  drawsample();
  fillsamplemap();
  paintsample();
  editsample(coloreditorstate.rolemap, palette, 65);
  setcursorshape(0);
  fieldexit = FE_NONE;
}

void buildcolormenu() {
  definemenu(0, 0, "Color Customization", "", "");
  addmenuitem(0, "Default Color Set #1", colorset1);
  addmenuitem(0, "Default Color Set #2", colorset2);
  addmenuitem(0, "Default B&W Colors", colormono);
  addmenuitem(0, "Customize Colors", coloreditor);
}

void customizecolors() {
  runmenu(0, 61, LAYOUT_LIST);
  uint8_t saved[4000];
  savescreen(saved);
  openwindow(21, 14, 57, 21, clr(0), 1);
  printxy(33, 16, "SAVE COLORS", clr(2));
  printxy(33, 17, "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD", clr(2));
  // The answer starts at 1, so taking the question as shown saves.
  uint8_t yes = 1;
  inputnum(23, 19, 1, "Save the color setup to disk", &yes, IN_FLAG, 64);
  restorescreen(saved);
  // ESC saves nothing, even with the answer left at 1.
  if (fieldexit != FE_ESC && yes) {
    // Only the set in use is replaced by the edited table; the other set is saved as it was, the
    // mono set on a colour display and the colour set otherwise.
    if (video.colordisplay)
      savecolors(colors.table, colors.monoset);
    else
      savecolors(colors.colorset, colors.table);
  }
  fieldexit = FE_NONE;
}
