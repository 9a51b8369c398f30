/// The per-conference count of DIR numbers: how many 96-byte records each
/// conference's DIR.LST holds, kept in `filer.dircount`.
#pragma once
#include <cstdint>

// Whole records of the conference's DIR.LST (0 when it does not exist).
uint16_t countdirlist(int conf);
// Recounts one conference into filer.dircount (the table grows as needed).
void recountdirs(int conf);
// Counts every conference 0 to the highest conference number.
void countalldirs();
