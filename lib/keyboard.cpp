// getkey and its relatives. Waiting sleeps in poll until a key comes or the
// clock's next second is due, so an idle program costs nothing.
#include "lib/keyboard.h"

#include <cstdint>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace {

// Real milliseconds until the clock's next second is due.
int mstonextsecond() {
  // The time of day runs at the real pace; only waits are scaled.
  return (100 - clk::now().hundredths) * 10 + 1;
}

int secondsofday() {
  clk::DateTime t = clk::now();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

void requireinteractive() { term::needkey(); }

int getkey(int* extended, int clock) {
  int ext = 0;
  for (;;) {
    if (clock && secondtick()) drawclock();
    if (shiftchanged()) drawkeystatus();
    if (term::keyready(clock && lib.clockon ? mstonextsecond() : -1)) break;
  }
  int key = term::readkey(&ext);
  if (extended) *extended = ext;
  return key;
}

int keywaiting(int clock) {
  if (clock && secondtick()) drawclock();
  if (shiftchanged()) drawkeystatus();
  return term::keyready(0) ? 1 : 0;
}

int escpressed() {
  if (!term::keyready(0)) return 0;
  int ext = 0;
  int key = term::readkey(&ext);
  return key == 27 && !ext;
}

int getkeywait(int* extended, int seconds) {
  if (extended) *extended = 0;
  if (seconds <= 0) return 0;
  int start = secondsofday();
  double scale = clk::timescale();
  for (;;) {
    term::needkey();
    if (keywaiting(1)) return getkey(extended, 1);
    int elapsed = std::abs(secondsofday() - start);
    if (elapsed >= seconds) return 0;
    // Sleep to the next second (in the program's time), woken by a key.
    int virtualms = (100 - clk::now().hundredths) * 10;
    int real = static_cast<int>(virtualms * scale);
    int64_t before = clk::monotonicms();
    if (term::keyready(real)) continue;
    int64_t slept = clk::monotonicms() - before;
    clk::advance(virtualms - slept);
  }
}
