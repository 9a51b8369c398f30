/// The suite's shared settings file (QVXSM.CNF): the printer destination and
/// the text and graphics editor commands, a 108-byte record. Files written by
/// older versions hold 85 bytes and are converted when read.
#pragma once
#include <cstdint>

constexpr char SETTINGSFILE[] = "QVXSM.CNF";

struct Settings {
  char printer[36];      // DOS device or file name; default "prn"
  char texteditor[36];
  char grapheditor[36];
};
static_assert(sizeof(Settings) == 108, "Settings is a 108-byte file record");

// Reads the record from path, the defaults when it is missing. Writes
// nothing: 1 when the file is missing or of the older size and should be
// written (savesettings) once the program's start is accepted, else 0.
int loadsettings(Settings* settings, const char* path);
// Replaces path with the record through a work file and one rename; a
// failure is shown through the retry policy (quiet: see writewhole).
// 0 or -1.
int savesettings(const Settings* settings, const char* path, bool quiet = false);
