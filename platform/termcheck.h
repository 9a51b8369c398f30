/// Whether the terminal type named by TERM can show a full screen: terminfo
/// knows it and it can place the cursor. Kept apart from the renderer because
/// terminfo's own header defines macros that clash with ordinary names.
#pragma once

namespace termcheck {

// Reads the terminfo entry for TERM (the terminal on standard output) and
// lets it go again; the caller's terminal setup is left as it was.
bool usable();

}  // namespace termcheck
