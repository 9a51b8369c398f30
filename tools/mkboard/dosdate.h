/// Calendar arithmetic of the generator: day counts, DOS packed dates and
/// times, and the local-time stamps given to the files it writes.
#pragma once
#include <cstdint>
#include <ctime>

struct Ymd {
  int year, month, day;
};

// Days since 1 January 1970 and back (proleptic Gregorian).
int64_t daysfromcivil(int y, int m, int d);
Ymd civilfromdays(int64_t days);
inline int64_t daysfromcivil(const Ymd& d) { return daysfromcivil(d.year, d.month, d.day); }

inline uint16_t packdosdate(const Ymd& d) {
  return static_cast<uint16_t>(((d.year - 1980) << 9) | (d.month << 5) | d.day);
}
inline uint16_t packdostime(int h, int m, int s) { return static_cast<uint16_t>((h << 11) | (m << 5) | (s / 2)); }

// The local time of the given day and time of day, as the file date DOS shows.
time_t localstamp(const Ymd& d, int h, int m, int s);
