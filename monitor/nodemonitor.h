/// The node monitor's screen: one framed window with a line per node,
/// refreshed from USERNET.DAT every two seconds, scrolled with the arrow and
/// page keys, ended with ESC.
#pragma once
#include <cstdint>

#include "monitor/noderecord.h"

struct MonitorState {
  int nodecount;       // N
  int pagelines;       // P, node lines on the screen
  int topnode;         // first node shown, from 1
  uint16_t readcount;  // reads of the file, shown on screen
  int refresh;         // read the file before the next display
  int end;             // set by ESC
  int handle;          // USERNET.DAT, opened again by path before each refresh
  const char* path;    // null: the handle only (tests)
  NodeTable table;
};
extern MonitorState moni;

// Resets the state for a run over `nodecount` nodes and `pagelines` lines.
void initmonitor(int handle, int nodecount, int pagelines);
// Window, title, heading and bottom line.
void drawmonitorframe();
// Read count and node lines from the top node; stops early when a key is
// waiting so that scrolling stays responsive.
void drawnodes();
// Acts on a key from getkeywait; key 0 (not extended) is the time-out.
void monitorkey(int key, int extended);
// The display loop until ESC.
void monitorloop();
// The whole interactive run on the screen as it is: saves the screen,
// shows the monitor until ESC, restores the screen and cursor. Returns the
// handle then open (the file may have been replaced and opened again).
int runmonitor(int handle, int nodecount, int pagelines, const char* path = nullptr);
