/// The terminal and signals: a window resize noticed in the middle of a
/// wait, and the terminal given back by a program that a signal ends.
#pragma once

namespace term {

// Gives the terminal back from a signal handler: only async-signal-safe
// calls (write, tcsetattr). The program is expected to end right after it.
void signalrestore();

// Between the terminal's own files.
namespace detail {
bool savemodes();        // the terminal's modes before curses; false: none
void catchsignals();     // resize, and SIGTERM/SIGHUP left at their default
void setrestore();       // the sequence that undoes curses, from terminfo
void armrestore(bool armed);  // signalrestore acts only while armed
bool takeresize();       // a resize came since the last call
int resizefd();          // readable after a resize; -1 when none
}  // namespace detail

}  // namespace term
