/// The log of an unattended run: written at once without a terminal, kept
/// while the terminal shows the screen and written when it is given back.
#pragma once

namespace term {

// A line of an unattended run's log. Without a terminal it goes to standard
// output at once; with one it is kept and written there when the terminal is
// given back, so the log stays in the terminal's scrollback after the run.
void batchlog(const char* text);

// Between the terminal's own files.
namespace detail {
void writetranscript();  // the terminal has just been given back
void resettranscript();
}  // namespace detail

}  // namespace term
