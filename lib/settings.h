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

// Reads the record from path; a missing file is created with the defaults.
// Returns 0, or -1 when a missing file could not be written.
int loadsettings(Settings* settings, const char* path);
// Rewrites path with the record; 0 or -1.
int savesettings(const Settings* settings, const char* path);
