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

void loadcolors();
void savecolors(const uint8_t* colorset, const uint8_t* monoset);
