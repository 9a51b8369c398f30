/// The board configuration reader: "quorvex.dat" from the current directory
/// into `mainconfig`, then the conference data file into the conference
/// table. Every program that needs the board's settings calls readconfig once
/// at start-up; the records then live until the program ends.
#pragma once
#include <string>

#include "config/conference.h"
#include "config/mainconfig.h"
#include "lib/fileio.h"

// Version texts the programs look for on line 1.
constexpr const char* VERSION_FILER = "14.";  // directory program and system manager
constexpr const char* VERSION_DIAG = "14.0";  // diagnostics

// Modes of readconfig.
enum : int { CONFIG_MAINONLY = 0, CONFIG_CONFERENCES = 1 };

// Reads "quorvex.dat" and, with mode 1, the conference table. 0, or -1 when
// "quorvex.dat" does not exist. A wrong version ends the program with the
// convert message; any other failure to open it with the fatal report.
int readconfig(const char* version, int mode);
// The same reader, which never ends the program: 0; -1 when "quorvex.dat"
// does not exist; -2 when it (or the conference file) is of another format,
// the message in why; -3 when it exists but cannot be opened.
int loadconfig(const char* version, int mode, std::string* why);

// The field-by-field reader of an open "quorvex.dat": lines 2 to 150 into the
// record after the caller has checked line 1.
void read140file(BufFile* file, MainConfig* config);

// Loads the conference table named by confdatafile (after the main file).
void readconferences(MainConfig* config);

// Asks for another conference data file name when it cannot be opened: edits
// name (31 characters and a NUL) in place; returns the fieldexit of the entry
// (5 for ESC). Tests replace it.
extern int (*askconffile)(char* name);

// Releases the conference table and clears the record (tests, and programs
// that read a second board).
void freeconfig();

// The next line of a data file, whole however long, through the suite's line
// reader: 0, or -1 at the end of the file, which leaves line empty.
int readconfigline(BufFile* file, std::string* line);
