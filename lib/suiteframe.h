/// The frame the suite's menu programs share: their help, colour and
/// settings files located at start-up, the library started with the
/// "Initializing" line, and the ways out (the screen left clean, the end for
/// a board without quorvex.dat, the hand-back to the system manager).
#pragma once
#include <cstddef>

struct Settings;

// The suite's files, as located at start-up.
struct SuiteFiles {
  char help[260] = "QVXSM.HLP";
  char colors[260] = "QVXSM.CLR";
  char settings[260] = "QVXSM.CNF";
  bool settingswanted = false;  // missing or of the older size: written once the start is accepted
};

// The first place the file exists, or the bare name (created later here).
void locatefile(char* name, size_t size);
// Locates the files, hands them and the titles to the library, starts it
// and loads the settings. Nothing is written yet: a start that is refused
// leaves no file behind.
void startframe(SuiteFiles* files, const char* title, const char* subtitle, Settings* settings);
// Once the program's start is accepted (the board's configuration read):
// a colour or settings file that was missing, or of an older form, is
// written. A board that may not be written runs on what was read, without a
// word. 0, or -1 when a write failed otherwise (shown through the retry
// policy; a batch run ends with exit code 1).
int createsuitefiles(SuiteFiles* files, const Settings* settings);
// The screen cleared, the cursor home and shown, as the programs leave it.
void leavescreen();
// A board without quorvex.dat here: says so on standard error as program
// and ends with exit code 1.
[[noreturn]] void missingconfig(const char* program);
// Hands the process over to the system manager `name`; returns only when it
// is not found.
void execsysmgr(const char* name);
