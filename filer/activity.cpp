// The activity indicator. The glyph row is drawn in the attribute already on
// screen at each cell, so it takes the colours of whatever message it follows.
#include "filer/activity.h"

#include <cstdio>
#include <cstdlib>

#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/terminal.h"
#include "lib/virtual.h"

ActivityState activity;

namespace {

void putglyph(int col, int row, char ch) {
  if (col < 0 || col > 79 || row < 0 || row >= screenrows()) return;
  putcellchar(celloffset(col, row), static_cast<unsigned char>(ch));
}

}  // namespace

unsigned freememorykb() {
  const VirtualStore& vs = virtualstore;
  uint64_t budget = vs.budget;
  if (!vs.isopen) budget = storebudgetkb() * 1024;
  uint64_t free = budget > vs.used ? budget - vs.used : 0;
  uint64_t k = free / 1024;
  return k > 99999 ? 99999u : static_cast<unsigned>(k);
}

void activitystart(char glyph, int showmemory, int period) {
  activity.glyph = glyph;
  activity.showmemory = showmemory;
  activity.period = period > 0 ? static_cast<unsigned>(period) : 1u;
  activity.counter = 0;
  activity.forward = 1;
  activity.startcol = cursorcol();
  activity.startrow = cursorrow();
  activity.col = activity.startcol;
  // A new step's message is shown at once, not held back by the last step's timer.
  activity.lastrender = 0;
}

void activitystep() {
  ActivityState& a = activity;
  if (a.hidden) return;
  if ((a.counter & (a.period - 1)) == 0) {
    if (a.counter == 8 * a.period) {
      a.forward = !a.forward;
      a.counter = 0;
    }
    if (a.forward) {
      putglyph(a.col, a.startrow, a.glyph);
      a.col++;
    } else {
      putglyph(a.col, a.startrow, ' ');
      a.col--;
    }
    if (a.showmemory) {
      // Right-aligned to end where a three-digit figure would, in front of
      // the "K" of the caller's "free memory:     K".
      char text[8];
      std::snprintf(text, sizeof text, "%5u", freememorykb());
      for (int i = 0; text[i]; i++) putglyph(42 + i, 22, text[i]);
    }
    setcursor(a.col < 0 ? 0 : a.col > 79 ? 79 : a.col, a.startrow);
  }
  a.counter++;
  // The screen reaches the terminal only when the program waits; long work
  // shows its progress here, at most every 50 ms. Without a terminal there
  // is nothing to show (a sort steps once per comparison).
  if (!term::present()) return;
  int64_t now = clk::monotonicms();
  if (now - a.lastrender >= 50) {
    a.lastrender = now;
    term::render();
  }
}

void activityrestart(char glyph, int showmemory, int period) {
  for (int i = 0; i < 9; i++) putglyph(activity.startcol + i, activity.startrow, ' ');
  setcursor(activity.startcol, activity.startrow);
  activitystart(glyph, showmemory, period);
}

void activityglyph(char glyph) { activity.glyph = glyph; }
