// The node monitor's screen and display loop.
#include "monitor/nodemonitor.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "lib/keyboard.h"
#include "lib/screen.h"
#include "monitor/nodefile.h"

// The single state shared by every function below; the tests read and set it directly.
MonitorState moni;

namespace {

// Text-mode attributes: the high nibble is the background colour and the low nibble is the
// foreground.
constexpr int ATTR_WINDOW = 0x1E;   // yellow on blue
constexpr int ATTR_TITLE = 0x4E;    // yellow on red
constexpr int ATTR_HEADING = 0x1B;  // light cyan on blue
constexpr int KEY_ESC = 27;
constexpr int SCAN_UP = 72, SCAN_PGUP = 73, SCAN_DOWN = 80, SCAN_PGDN = 81;
constexpr int REFRESH_SECONDS = 2;

// Node lines take rows 2 ... P + 1; the bottom frame row follows them.
int bottomrow() { return moni.pagelines + 2; }

}  // namespace

// The table is filled with blanks, so every node reads as inactive until the first read. refresh
// starts at 1, so the loop's first pass reads the file.
void initmonitor(int handle, int nodecount, int pagelines) {
  moni.nodecount = nodecount;
  moni.pagelines = pagelines;
  moni.topnode = 1;
  moni.readcount = 0;
  moni.refresh = 1;
  moni.end = 0;
  moni.handle = handle;
  moni.path = nullptr;
  std::memset(moni.table.data, ' ', sizeof moni.table.data);
  std::memset(moni.table.locked, 0, sizeof moni.table.locked);
  moni.table.count = nodecount;
}

void drawmonitorframe() {
  int bottom = bottomrow();
  // The window spans rows 0 to pagelines + 2, so 22 node lines end it on row 24, and 10 lines end
  // it on row 12.
  openwindow(0, 0, 79, bottom, ATTR_WINDOW, 2);
  printcenter(0, "[ Quorvex Node Monitoring Utility Program ]", ATTR_TITLE);
  // The arrow hint is shown only when there are more nodes than lines.
  if (moni.pagelines < moni.nodecount)
    printcenter(bottom, "[ (\x18), (\x19), (Esc) to End ]", ATTR_TITLE);
  else
    printcenter(bottom, "[ (Esc) to End ]", ATTR_TITLE);
  printxy(2, 1, "#   Status                 User                              Reads:", ATTR_HEADING);
}

void drawnodes() {
  char text[80];
  // Blank the old count first: it shrinks when the 16-bit count wraps.
  printxy(70, 1, "     ", ATTR_WINDOW);
  // readcount is 16 bits, so after 65535 it shows 0.
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(moni.readcount));
  printxycursor(70, 1, text, ATTR_WINDOW);
  int row = 2;
  // monitorkey keeps topnode at or below N - P + 1; with more nodes than lines every page is
  // therefore full.
  for (int i = moni.topnode; i < moni.topnode + moni.pagelines && i <= moni.nodecount; i++) {
    printxy(2, row++, nodeline(moni.table, i, text), ATTR_WINDOW);
    if (keywaiting(0)) break;
  }
}

void monitorkey(int key, int extended) {
  if (key == 0 && extended == 0) {
    moni.refresh = 1;
    return;
  }
  if (extended) {
    switch (key) {
      case SCAN_UP: moni.topnode -= 1; break;
      case SCAN_PGUP: moni.topnode -= moni.pagelines; break;
      case SCAN_DOWN: moni.topnode += 1; break;
      case SCAN_PGDN: moni.topnode += moni.pagelines; break;
      default: break;
    }
    // With 30 nodes and 22 lines, last is 9. The lower clamp runs second, so when all nodes fit
    // (last at or below 1) topnode stays 1.
    int last = moni.nodecount - moni.pagelines + 1;
    if (moni.topnode > last) moni.topnode = last;
    if (moni.topnode < 1) moni.topnode = 1;
    return;
  }
  if (key == KEY_ESC) moni.end = 1;
}

void monitorloop() {
  while (!moni.end) {
    if (moni.refresh) {
      if (moni.path) follownodefile(moni.path, &moni.handle);
      readnodes(moni.handle, moni.table);
      moni.readcount++;
    }
    drawnodes();
    // Cleared after drawing, so a key only redraws from the table already read; only the time-out
    // sets refresh again.
    moni.refresh = 0;
    int extended = 0;
    int key = getkeywait(&extended, REFRESH_SECONDS);
    monitorkey(key, extended);
  }
}

int runmonitor(int handle, int nodecount, int pagelines, const char* path) {
  initmonitor(handle, nodecount, pagelines);
  moni.path = path;
  int col = cursorcol();
  int row = cursorrow();
  // Every row of a tall screen, not only the first 25.
  size_t bytes = static_cast<size_t>(screenrows()) * 160;
  std::vector<uint8_t> saved(videomemory(), videomemory() + bytes);
  drawmonitorframe();
  monitorloop();
  std::memcpy(videomemory(), saved.data(), bytes);
  setcursor(col, row);
  // follownodefile may have replaced the handle during the run, so the caller gets the one now
  // open.
  return moni.handle;
}
