/// The diagnostics program's own state: how it was started, what it found at
/// start-up, and how it opens the board's files (with the retry dialogue when
/// someone is there to answer it, quietly in an unattended report).
#pragma once
#include <string>

#include "lib/fileio.h"

struct DiagState {
  bool altprefix = false;   // our own name holds RAVIVIV: the manager is VORSM
  bool startsm = false;     // started with /QVXSM
  bool sharing = false;     // file sharing answered at start-up
  bool sharesignature = false;  // the sharing layer reports itself installed
  int exitcode = 0;
  std::string currentpath;  // drive, colon, backslash and directory
};
extern DiagState diag;

// Opens a board file for reading, shared with the running nodes. Interactive:
// through the retry dialogue. Unattended: a file that is missing gives -1
// quietly; any other failure is said on standard error and makes the exit
// code 1, since the report then lacks what the file would have shown.
int diagopen(const char* path, BufFile* file);
