/// The palette both colour editors pick a colour from (128 attributes as
/// "X" cells, a frame around the one under the cursor) and the instructions
/// box they open with.
#pragma once
#include <cstdint>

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
