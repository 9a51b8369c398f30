/// Printed output: one destination, named by the sysop, that listings and
/// reports go to. PRN and LPT1 to LPT3 (any case, one optional colon) are
/// printer devices, printed through the print command a job at a time; NUL
/// discards; any other name is a file, appended to (a host path when it
/// starts with "/"). Pages carry a dated,
/// centred title and their number.
#pragma once
#include <cstdint>
#include <string>

#include "lib/settings.h"

enum PrinterKind : int { PK_FILE = 0, PK_DEVICE = 1, PK_NUL = 2 };

constexpr int PAGELINES = 57;  // a page: 3 heading lines and 55 body lines

struct PrinterState {
  char destination[36] = "prn";
  int isopen = 0;
  int kind = PK_FILE;
  int handle = -1;          // file destinations
  std::string pending;      // output not yet written (a device: the job so far)
  uint16_t page = 1;
  int linecount = 0;
  int headerdue = 0;        // the page is full: the next line starts a new one
  char title[61] = "";
  uint8_t owneronly = 0;    // a new file is readable by its owner only
  // Asks for a destination and opens it (interactive programs set it); 0 or -1.
  int (*define)() = nullptr;
};
extern PrinterState printer;

// PK_DEVICE, PK_NUL or PK_FILE for a destination as typed.
int printerkind(const char* destination);
// A destination starting with "/" is a host path, used as the sysop gave
// it: no drive mapping, no change of case.
bool hostdestination(const char* destination);
// Where printed output goes, as the sysop finds it: the host path of a
// file, the device and its print command, or NUL.
std::string printerplace();
// Cuts trailing blanks and one trailing ":" in place ("lpt2: " -> "lpt2").
void cleandestination(char* destination);

// Opens printer.destination unless it is open (asking for one first when it
// is empty and a define routine is set). 0, or -1 after the error was shown.
int printeropen();
// Text with its own line end; opens the output on first use. 0 or -1.
int printtext(const char* text);
// Text counted as one line; with paging a full page makes the next line
// start a new page (never a page that holds only its heading). 0 or -1.
int printline(const char* text, int paging);
// The first page (first 1) or a following one: form feed, date, centred
// title, page number, two blank lines. 0 or -1.
int pageheader(int first);
// Writes out what is pending: a device gets it as one print job whose
// result is checked; the output stays open. 0 or -1.
int printflush();
// Flushes and closes the output. 0, or -1 when the flush failed.
int printclose();

// The destination dialogue: asks for a destination until one opens, then
// whether to save it in the settings file. 0 saved or not, -1 the question
// was left with ESC (the old destination kept), 1 the save question was
// left with ESC (the new destination stays in use, unsaved).
int defineprinter(Settings* settings, const char* settingspath, int uppercase, int helppage);
