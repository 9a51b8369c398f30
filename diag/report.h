/// The diagnostics report: where its text goes (a file opened for appending
/// and shared with everyone, a printer device, or memory for tests), the
/// line and heading formats, and the progress texts shown on row 20 while
/// it is written.
#pragma once
#include <cstddef>
#include <string>

#include "lib/fileio.h"

struct ReportOut {
  BufFile file = {};               // a file destination
  std::string* memory = nullptr;   // tests
  char destination[36] = {};       // as opened
  bool device = false;             // PRN, LPT1-3 or NUL: the printer output
  bool open = false;
  bool failed = false;             // a write or the printing failed
  bool endmark = false;            // the file ended with 1Ah: it ends so again
};
extern ReportOut report;

// Opens the destination for appending with no sharing restriction: a file
// (created when missing), NUL, or a printer device. 0, or -1 with fileerror
// set (the caller shows the error and asks again).
int reportopen(const char* destination);
// Writes out what is pending (prints it for a device) and closes. 0, or -1
// when anything written since the open was lost.
int reportclose();
// Sends the report into sink instead of a destination (tests).
void reportcapture(std::string* sink);

void rput(const char* text, size_t length);
void rputs(const char* text);
// Formatted text, with control bytes other than tab, CR and LF shown as ".".
void rprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An empty line, the title and ":", and a line of "-" one longer than the title.
void rheading(const char* title);

// What the program is doing, on the screen's progress row.
void showprogress(int col, const char* text);

// Text from a file made safe to print: control bytes other than tab, CR and
// LF become ".", so a binary file cannot send the printer or a terminal
// reading the report into odd states.
void rputclean(const char* text, size_t length);
