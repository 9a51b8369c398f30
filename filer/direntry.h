/// A DIR addressed by conference and DIR number: its text file, attached
/// subdirectory, description and sort code, from DIR.LST, the conference's
/// upload DIRs, or the off-line directory.
#pragma once
#include <cstdint>

constexpr int OFFLINE_CONF = 255;

// Held in memory only; the paths have room for a RAM-disk rewrite that
// lengthens them.
struct DirEntry {
  char path[81];
  char subdirectory[81];
  char description[36];
  uint8_t sort;
};

int getdirentry(int conf, int dir, DirEntry* out);
