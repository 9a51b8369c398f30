#include "monitor/nodemonitor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/screen.h"
#include "monitor/nodefile.h"
#include "monitor/nodetesting.h"
#include "platform/terminal.h"

namespace {

std::string rowtext(int row, int col = 0, int width = 80) {
  std::string s;
  const uint8_t* v = videomemory();
  for (int c = col; c < col + width; c++) s += static_cast<char>(v[celloffset(c, row)]);
  return s;
}
int attrat(int col, int row) { return videomemory()[celloffset(col, row) + 1]; }

void nodes(int count) {
  for (int i = 1; i <= count; i++) {
    char name[16];
    std::snprintf(name, sizeof name, "USER %02d", i);
    putnode(moni.table, i, 'A', ' ', 'Y', name, "CITY");
  }
}

constexpr int UP = 72, PGUP = 73, DOWN = 80, PGDN = 81;

}  // namespace

TEST(NodeMonitor, FrameWithAndWithoutArrows) {
  term::setrows(25);
  videoinit();
  clearscreen();
  initmonitor(-1, 30, 22);
  drawmonitorframe();
  EXPECT_EQ(rowtext(0, 17, 45), "\xCD[ Quorvex Node Monitoring Utility Program ]\xCD");
  EXPECT_EQ(attrat(18, 0), 0x4E);
  EXPECT_EQ(attrat(17, 0), 0x1E);
  EXPECT_EQ(rowtext(1, 0, 70), "\xBA #   Status                 User                              Reads: ");
  EXPECT_EQ(attrat(2, 1), 0x1B);
  EXPECT_EQ(rowtext(24, 0, 1), "\xC8");
  EXPECT_EQ(rowtext(24, 25, 28), "\xCD[ (\x18), (\x19), (Esc) to End ]\xCD");
  EXPECT_EQ(rowtext(24, 79, 1), "\xBC");
  EXPECT_EQ(attrat(1, 12), 0x1E);

  // Ten nodes fit: the window ends under them and the arrows go.
  clearscreen();
  initmonitor(-1, 10, 10);
  drawmonitorframe();
  EXPECT_EQ(rowtext(12, 30, 18), "\xCD[ (Esc) to End ]\xCD");
  EXPECT_EQ(rowtext(12, 79, 1), "\xBC");
  EXPECT_EQ(rowtext(13, 0, 1), " ");  // the screen below is left alone
}

TEST(NodeMonitor, NodeLinesFromTheTopNode) {
  term::setrows(25);
  videoinit();
  clearscreen();
  initmonitor(-1, 30, 22);
  nodes(30);
  drawmonitorframe();
  moni.topnode = 9;
  moni.readcount = 12345;
  drawnodes();
  EXPECT_EQ(rowtext(1, 70, 6), "12345 ");
  EXPECT_EQ(rowtext(2, 0, 36), "\xBA 9   Available for CHAT     USER 09");
  EXPECT_EQ(rowtext(23, 0, 36), "\xBA 30  Available for CHAT     USER 30");
  EXPECT_EQ(rowtext(23, 76, 4), "   \xBA");  // 76 columns of line, frame kept
  EXPECT_EQ(attrat(5, 2), 0x1E);

  // The 16-bit count wraps to 0 without leaving digits of the old one.
  moni.readcount = 0;
  drawnodes();
  EXPECT_EQ(rowtext(1, 70, 6), "0     ");
}

TEST(NodeMonitor, KeysScrollWithinTheNodes) {
  initmonitor(-1, 30, 22);
  struct Step {
    int key, extended;
    int top;
  };
  const Step steps[] = {
      {PGDN, 1, 9}, {PGDN, 1, 9}, {DOWN, 1, 9}, {UP, 1, 8}, {PGUP, 1, 1}, {UP, 1, 1},
      {DOWN, 1, 2}, {59, 1, 2},   {'x', 0, 2},  {PGDN, 1, 9},
  };
  for (const Step& s : steps) {
    monitorkey(s.key, s.extended);
    EXPECT_EQ(moni.topnode, s.top) << "key " << s.key;
  }
  EXPECT_EQ(moni.refresh, 1);  // only the time-out asks for a new read
  moni.refresh = 0;
  monitorkey(0, 0);
  EXPECT_EQ(moni.refresh, 1);
  EXPECT_EQ(moni.end, 0);
  monitorkey(27, 0);
  EXPECT_EQ(moni.end, 1);

  // All nodes on screen: nothing to scroll.
  initmonitor(-1, 5, 5);
  monitorkey(PGDN, 1);
  monitorkey(DOWN, 1);
  EXPECT_EQ(moni.topnode, 1);
}

// A whole run with typed keys, in a process of its own so that the key
// script is the first the terminal layer sees.
TEST(NodeMonitorDeathTest, RunRestoresEveryRowOfATallScreen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    // Twenty seconds between the keys: refreshes in between.
    setenv("QVX_KEYS", "PGDN WAIT:2000 ESC", 1);
    setenv("QVX_TIME_SCALE", "0.01", 1);
    NodeTable disk = blanktable(60);
    for (int i = 1; i <= 60; i++) putnode(disk, i, 'T', ' ', 'Y', "SOMEONE", "SOMEWHERE");
    FILE* f = std::fopen("moni_run_test.dat", "wb");
    std::fwrite(disk.data, 1, 60 * NODERECSIZE, f);
    std::fclose(f);

    term::setrows(50);
    videoinit();
    uint8_t* v = videomemory();
    for (int i = 0; i < 50 * 160; i++) v[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> before(v, v + 50 * 160);
    setcursor(12, 40);

    int h = opennodefile("moni_run_test.dat");
    runmonitor(h, 60, 47);
    std::remove("moni_run_test.dat");
    bool same = std::memcmp(before.data(), v, before.size()) == 0;
    std::fprintf(stderr, "top %d reads %d same %d cursor %d,%d\n", moni.topnode, moni.readcount, same,
                 cursorcol(), cursorrow());
    // PgDn went to the last page (60 - 47 + 1), the pause brought another read.
    bool ok = moni.topnode == 14 && moni.readcount >= 2 && same && cursorcol() == 12 && cursorrow() == 40;
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}
