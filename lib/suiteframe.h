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
};

// The first place the file exists, or the bare name (created later here).
void locatefile(char* name, size_t size);
// Locates the files, hands them and the titles to the library, starts it
// and loads the settings.
void startframe(SuiteFiles* files, const char* title, const char* subtitle, Settings* settings);
// The screen cleared, the cursor home and shown, as the programs leave it.
void leavescreen();
// A board without quorvex.dat here: says so on standard error as program
// and ends with exit code 1.
[[noreturn]] void missingconfig(const char* program);
// Hands the process over to the system manager `name`; returns only when it
// is not found.
void execsysmgr(const char* name);
