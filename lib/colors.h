/// Colour sets: the 23 screen attributes by role, loaded from the colour file
/// (46 bytes: colour set then monochrome set) or created with the defaults.
#pragma once
#include <cstdint>

constexpr int NUMROLES = 23;

struct ColorSets {
  uint8_t colorset[NUMROLES];
  uint8_t monoset[NUMROLES];
  uint8_t table[NUMROLES];  // the active ColorTable
};
extern ColorSets colors;

// Shorthand for the active attribute of a role.
inline int clr(int role) { return colors.table[role]; }

extern const uint8_t defaultset1[NUMROLES];
extern const uint8_t defaultset2[NUMROLES];
extern const uint8_t defaultmono[NUMROLES];

// Reads both sets from the colour file; a missing file or one of the wrong
// size gives the default sets. Writes nothing (see createcolorfile).
void loadcolors();
// Writes both sets as the colour file through a work file and one rename,
// so that it is the old file or the new one after any failure. quiet: as
// writewhole. 0, or -1 when it was not written.
int savecolors(const uint8_t* colorset, const uint8_t* monoset, bool quiet = false);
// Once a program's start is accepted: a colour file that loadcolors found
// missing or of the wrong size is written with the default sets. A folder
// that may not be written keeps them in memory only, without a word. 0 or
// -1 when another failure kept it from being written.
int createcolorfile();
