// The suite's clock: system time or a fixed start (QVX_NOW) that then runs on,
// plus a virtual offset that scaled waits push forward.
#include "platform/clock.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>

namespace clk {
namespace {

// The first call that needs this state reads it from the environment, once; reset() swaps in
// defaults, so the next call reads the environment again.
struct ClockState {
  bool loaded = false;
  bool fixed = false;      // QVX_NOW given
  int64_t baseunixms = 0;  // QVX_NOW as Unix milliseconds
  int64_t basemono = 0;    // monotonic ms when QVX_NOW was read
  int64_t skipms = 0;      // virtual time gained by scaled waits
  double scale = 1.0;
};
ClockState state;

[[noreturn]] void badenv(const char* name, const char* value, const char* example) {
  std::fprintf(stderr, "%s: %s=%s is not valid (example: %s=%s)\n", program_invocation_short_name, name, value,
               name, example);
  std::exit(2);
}

void load() {
  if (state.loaded) return;
  state.loaded = true;
  if (const char* s = std::getenv("QVX_TIME_SCALE"); s && *s) {
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // The whole text must be a number, and !(v >= 0) refuses negatives and NaN alike, so only 0 to
    // 1000 is accepted.
    if (*end != '\0' || !(v >= 0) || v > 1000) badenv("QVX_TIME_SCALE", s, "0.01");
    state.scale = v;
  }
  if (const char* s = std::getenv("QVX_NOW"); s && *s) {
    struct tm t = {};
    int consumed = 0;
    // %*[T ] takes the T or blank between date and time, and %n stores how far parsing got so that
    // trailing text is refused; %n is not counted in n.
    int n = std::sscanf(s, "%4d-%2d-%2d%*[T ]%2d:%2d:%2d%n", &t.tm_year, &t.tm_mon, &t.tm_mday,
                        &t.tm_hour, &t.tm_min, &t.tm_sec, &consumed);
    if (n != 6 || s[consumed] != '\0' || t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 ||
        t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 59 || t.tm_year < 1980)
      badenv("QVX_NOW", s, "2026-12-12T10:00:00");
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // A value of -1 lets mktime decide whether daylight saving time applies to the given local
    // time.
    t.tm_isdst = -1;
    state.baseunixms = static_cast<int64_t>(mktime(&t)) * 1000;
    // It is read together with the start, so the fixed clock then runs on by real elapsed time.
    state.basemono = monotonicms();
    state.fixed = true;
  }
}

int64_t nowms() {
  load();
  if (state.fixed) return state.baseunixms + (monotonicms() - state.basemono) + state.skipms;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + state.skipms;
}

}  // namespace

int64_t monotonicms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t virtualms() {
  load();
  return monotonicms() + state.skipms;
}

void advance(int64_t ms) {
  load();
  // Steps of zero or less are ignored, so the virtual clock never goes back.
  if (ms > 0) state.skipms += ms;
}

void reset() { state = ClockState{}; }

double timescale() {
  load();
  return state.scale;
}

int scaledms(int hundredths) {
  if (hundredths <= 0) return 0;
  // Hundredths times 10 gives milliseconds, which are then scaled and rounded: 100 at scale 0.01
  // gives 10 ms, and at scale 0 it gives 0.
  return static_cast<int>(std::lround(hundredths * 10.0 * timescale()));
}

DateTime now() {
  int64_t ms = nowms();
  time_t secs = static_cast<time_t>(ms / 1000);
  struct tm t;
  localtime_r(&secs, &t);
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec,         static_cast<int>(ms % 1000 / 10), t.tm_wday};
}

int64_t unixnow() { return nowms() / 1000; }

void sleephs(int hundredths) {
  if (hundredths <= 0) return;
  int ms = scaledms(hundredths);
  int64_t start = monotonicms();
  for (;;) {
    // Each pass works out the rest from the monotonic clock, so a poll cut short by a signal
    // sleeps only what remains.
    int64_t left = ms - (monotonicms() - start);
    if (left <= 0) break;
    if (poll(nullptr, 0, static_cast<int>(left)) < 0 && errno != EINTR) break;
  }
  // The part not slept moves the virtual clock forward: 100 hundredths at scale 0.01 sleep 10 ms
  // and add 990.
  advance(static_cast<int64_t>(hundredths) * 10 - ms);
}

}  // namespace clk
