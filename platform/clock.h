/// Time for the suite: the wall clock (or QVX_NOW), and waits that sleep in
/// poll, scaled by QVX_TIME_SCALE (0 makes every wait elapse at once).
/// Scaled waits move a virtual clock forward by the part that was not slept,
/// so the time of day a program sees advances as if it had waited in full.
#pragma once
#include <cstdint>

namespace clk {

struct DateTime {
  int year, month, day;          // 2026, 1-12, 1-31
  int hour, minute, second, hundredths;
  int weekday;                   // 0 Sunday
};
DateTime now();                  // local time, or QVX_NOW advanced by elapsed time
int64_t unixnow();               // seconds, same source as now()
double timescale();              // QVX_TIME_SCALE, default 1
// Milliseconds of real time for a wait of the given hundredths, scaled.
int scaledms(int hundredths);
// Monotonic milliseconds since some fixed point.
int64_t monotonicms();
// Sleeps for the given hundredths (scaled); never busy-waits.
void sleephs(int hundredths);

// Monotonic milliseconds as the program sees them: real time plus every
// skipped part of scaled waits.
int64_t virtualms();
// Moves the virtual clock forward (the unslept part of a scaled wait).
void advance(int64_t ms);
// Forgets the environment and the virtual offset (tests change QVX_NOW etc.).
void reset();

}  // namespace clk
