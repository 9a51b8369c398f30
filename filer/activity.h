/// The activity indicator: a row of up to eight glyphs that grows and shrinks
/// where the cursor stood, stepped once per line or file by long operations,
/// optionally with the free memory beside it.
#pragma once

struct ActivityState {
  char glyph = '.';
  int showmemory = 0;
  unsigned period = 1;   // a power of two: the indicator moves every period steps
  unsigned counter = 0;
  int forward = 1;
  int startcol = 0;
  int startrow = 0;
  int col = 0;           // where the next glyph goes
  long long lastrender = 0;  // monotonic ms of the last screen drawn
  bool hidden = false;   // a helper process, which has no screen to show it on
};
extern ActivityState activity;

void activitystart(char glyph, int showmemory, int period);
void activitystep();
void activityrestart(char glyph, int showmemory, int period);
void activityglyph(char glyph);

// Free memory in KB as the indicator shows it: what the record store may
// still take before it spills to disk.
unsigned freememorykb();
