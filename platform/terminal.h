/// The terminal behind video memory: the cell buffer, its ncursesw renderer
/// (or none when there is no terminal), the cursor, the bell, and keys decoded
/// to BIOS pairs from the terminal or from a key script (QVX_KEYS, QVX_KEYFILE).
#pragma once
#include <string>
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
// In a forked helper: the terminal is the program's, this process never
// draws on it nor gives it back.
void forget();
// The keys of the script not read yet, in script syntax; "" when there was no
// script. An exec hands them to the next program.
std::string unusedkeys(bool* scripted);
// The same for a signal handler: only async-signal-safe calls (write,
// tcsetattr). The program is expected to end right after it.
void signalrestore();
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

// Keyboard. A key is (char, 0) or (scan code, 1), as the BIOS reports it:
// readkey returns the character or scan code and sets *extended.
// timeout_ms: 0 only looks, below 0 waits for ever. Waiting for a key (any
// timeout but 0) when none can ever come ends the program: exit code 3 with
// "no more keys" when a key script ran out, 2 when there is neither a terminal
// nor a script.
bool keyready(int timeout_ms);  // renders, then waits up to timeout for a key
int readkey(int* extended);     // blocks; exits 3 when a script ran out (no terminal)
bool haskeysource();            // a terminal or a key script is available
void needkey();                 // ends the program as above when no key can come
uint8_t* shiftstate();
// Renders and sleeps up to ms, ended early by terminal input; never exits.
void idle(int ms);          // the BIOS byte at 0040h:0017h

// A line of an unattended run's log. Without a terminal it goes to standard
// output at once; with one it is kept and written there when the terminal is
// given back, so the log stays in the terminal's scrollback after the run.
void batchlog(const char* text);

// Back to the state at program start, terminal closed (tests).
void reset();

}  // namespace term
