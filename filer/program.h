/// The filer program as a whole: start-up, the menu tree or the batch words,
/// the hand-back to the system manager, and the File Maintenance screen with
/// the edit cycles it runs.
#pragma once
#include "filer/direntry.h"
#include "lib/settings.h"

// Runs the program and returns its exit code (0, or 1 after a /RETRY: abort).
int filermain(int argc, char** argv);

// The suite's settings (printer, editors) as loaded at start-up.
extern Settings filersettings;

// The File Maintenance screen of one conference, until ESC.
void filemaintenance(int conf);
// One edit cycle of a DIR: read, verify, add unlisted files, edit, process,
// then the duplicate check and the sort-and-colorize pass. verify is 'Y',
// 'N' or 'A'. Returns 0, or -1 when the cycle was cancelled.
int editcycle(int conf, int dir, const DirEntry& entry, char verify);
// The off-line directory cycle (Edit DIR Files, item C).
void offlinecycle();
