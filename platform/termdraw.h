/// The renderer: shows the changed cells of the cell buffer on the terminal
/// through ncursesw, PC attributes as colours or as the monochrome adapter's
/// looks, and asks for a larger window while the screen does not fit.
#pragma once
#include <cstdint>

namespace term {

bool colorterminal();       // colours available and NO_COLOR unset

// Draws the changes of the cell buffer; called whenever the program waits.
void render();

// Between the terminal's own files.
namespace detail {
void wantcolor(bool wanted);  // at open, before a terminal is known
void startdraw();             // curses has the terminal: colours, full redraw
void redrawall();             // the next render draws every cell
// The window as it is now (a resize not yet rendered included) cannot
// show the screen.
bool windowtoosmall();
int64_t lastrender();
void resetdraw();
}  // namespace detail

}  // namespace term
