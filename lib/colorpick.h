/// What both colour editors share: a sample screen whose every cell belongs
/// to a colour role (the role map), the loop that moves a cursor over it,
/// the palette a colour is picked from (128 attributes as "X" cells, a frame
/// around the one under the cursor) and the instructions box they open with.
#pragma once
#include <cstdint>

struct ScreenText;

// A rectangle of a sample screen (corners included) and the role it shows.
struct ColorRect {
  uint8_t left, top, right, bottom;
  uint8_t role;
};

// Sets rolemap (row * 80 + column) from the rectangles, later ones over
// earlier ones; cells outside every rectangle keep their role.
void maproles(const ColorRect* rects, int count, uint8_t* rolemap);
// Writes the sample's characters; the rectangles colour them afterwards.
void putsampletext(const ScreenText* texts, int count);
// The instructions box, then the cursor over the sample screen until Esc:
// Enter hands pickrole the role under the cursor, F1 opens help page helppage.
// The cursor starts on the middle of the screen, shape 2.
void editsample(const uint8_t* rolemap, void (*pickrole)(int role), int helppage);

// The instructions box, until a key.
void colorinstructions();
// The attribute at a palette cell.
int paletteattr(int col, int row);
// Lets the sysop point at a colour, starting on current (blink bit dropped).
// frameattr colours the palette's frame, outerframe adds a double frame
// around it, F1 opens help page helppage. The attribute chosen with Enter,
// or -1 for Esc. Screen and cursor come back; the cursor shape is left at
// 2, the editor screen's.
int pickcolor(int current, uint8_t frameattr, bool outerframe, int helppage);
