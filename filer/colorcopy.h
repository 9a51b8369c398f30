/// The text of a DIR file as the store holds it: the rewritten listing and
/// its ANSI colour copy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// What the colorizer last sent: 0xFF for not set, so a copy starts with a reset.
struct AnsiState {
  uint8_t background = 0xFF;
  uint8_t foreground = 0xFF;
};
extern AnsiState ansistate;

// Appends to dest the sequence that switches from ansistate to attr (empty
// when nothing changes) and updates ansistate; linestart says the cursor
// stands at the start of a line.
void ansicolor(uint8_t attr, std::string* dest, int linestart);

// Text is handed on in blocks of about this size.
constexpr size_t WRITEBLOCK = size_t(1) << 20;

// Appends the store's lines to out as the rewritten listing (color 0) or
// its colour copy, leaving out entries marked for deletion with their
// secondary lines. out is handed to flush whenever it reaches WRITEBLOCK
// (flush writes and clears it, or leaves it to grow). 0, or -1 when a record
// or flush failed.
int formatlisting(int color, std::string* out, const std::function<int(std::string*)>& flush);
// The same for both texts in one pass over the store, whole (either may be
// null): what a pass writes of one listing.
int formatlistings(std::string* plain, std::string* color);
