/// The terminal behind video memory: the cell buffer, its ncursesw renderer
/// (or none when there is no terminal), the cursor, the bell, and keys decoded
/// to BIOS pairs from the terminal or from a key script (QVX_KEYS, QVX_KEYFILE).
#pragma once
#include <cstdint>

namespace term {

constexpr int COLS = 80;
constexpr int MAXROWS = 50;

// The cell buffer: character (CP437) then attribute, 160 bytes a row.
uint8_t* cells();
int rows();                 // 25, or more for programs that asked for it
void setrows(int rows);     // 25..50 (node monitor)

// Opens the terminal when there is one (no-op otherwise). Idempotent.
void open();
// Restores the terminal; safe to call more than once and from exit paths.
void close();
bool present();             // a terminal is attached and opened
bool colorterminal();       // colours available and NO_COLOR unset
int terminalrows();         // rows of the terminal (25 when none)

// Draws the changes of the cell buffer; called whenever the program waits.
void render();

void setcursor(int col, int row);
int cursorcol();
int cursorrow();
void setcursorlines(uint16_t startend);  // INT 10h 01h value
uint16_t cursorlines();
void bell();                 // not when QVX_QUIET is set

// Keyboard. A key is (char, 0) or (scan code, 1) in a 16-bit BIOS word:
// high byte scan code, low byte character (0 for extended keys).
bool keyready(int timeout_ms);  // renders, then waits up to timeout for a key
int readkey(int* extended);     // blocks; exits 3 when a script ran out (no terminal)
bool haskeysource();            // a terminal or a key script is available
uint8_t* shiftstate();          // the BIOS byte at 0040h:0017h

}  // namespace term
