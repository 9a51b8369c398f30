/// The terminal behind video memory: the cell buffer, the cursor and the
/// bell, and taking the real terminal and giving it back. Its renderer, its
/// keys, the key script, the batch transcript and its signals have files of
/// their own; this header brings all of them to callers.
#pragma once
#include <cstdint>
#include <string>

#include "platform/termdraw.h"
#include "platform/termkeys.h"
#include "platform/termlog.h"
#include "platform/termscript.h"
#include "platform/termsignals.h"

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
bool present();             // a terminal is attached and opened
int terminalrows();         // rows of the terminal (25 when none)

void setcursor(int col, int row);
int cursorcol();
int cursorrow();
void setcursorlines(uint16_t startend);  // INT 10h 01h value
uint16_t cursorlines();
void bell();                 // not when QVX_QUIET is set

// Back to the state at program start, terminal closed (tests).
void reset();

namespace detail {
// The terminal is there but terminfo cannot drive it.
bool badtype();
}  // namespace detail

}  // namespace term
