/// Making the users file's name indexes: every user's name and record number
/// read, sorted, and written into the files of the flagged letters.
#pragma once
#include "config/userindex.h"

// Rebuilds the flagged letters' files from the users file with the progress
// screen. A users file of more than 65,535 records is refused (nothing is
// written). 0, or -1 after the reason was shown.
int rebuildindexes(const RegenFlags& flags);

// The same without a screen of its own, from the users file open as handle
// (one this program holds, say). 0 or -1.
int rebuildfrom(int handle, const RegenFlags& flags);

// The rebuild's screen, and its progress as each letter is written (for a
// StagedIndexes' progress).
void indexscreen();
void indexprogress(char c, int nth);

// "Make  Users File Index" and the batch word INDE: all 26 letters.
void makeindex();
