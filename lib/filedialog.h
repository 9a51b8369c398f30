/// The message boxes of the file utilities: a few lines in a box sized to
/// them over a saved screen, either waiting for a key or asking Y or N.
#pragma once

#include "lib/msgbox.h"

using FileDialogLine = MsgLine;

constexpr int FILEDIALOG_ESC = 27;

// Without a prompt: shows the lines until a key is pressed; returns 0. With a
// prompt: asks it on row 20 with the preset answer (Y or N allowed) and
// returns the answer, or FILEDIALOG_ESC.
int filedialog(const FileDialogLine* lines, int count, const char* prompt, int preset);
