/*
 * Tests the time and date strings at fixed moments given through QVX_NOW, and where screenframe
 * puts the clock, date, hint and titles, in which colour roles.
 */
#include "lib/statusline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/colors.h"
#include "lib/libtesting.h"
#include "platform/clock.h"

namespace {

using StatusLineTest = LibTest;

TEST_F(StatusLineTest, TimeAndDateStrings) {
  struct Case {
    const char* now;
    const char* time;
    const char* date;
  } cases[] = {
      {"2026-12-12T13:05:09", "01:05:09", "12/12/26"},
      {"2026-01-02T00:30:00", "00:30:00", "01/02/26"},
      {"1999-07-04T12:59:59", "12:59:59", "07/04/99"},
      {"2000-02-29T23:00:00", "11:00:00", "02/29/00"},
  };
  for (const Case& c : cases) {
    // Only hours past 12 lose twelve, so 13 gives 01, midnight gives 00 and noon stays 12. The
    // year keeps its last two digits, so 2000 gives 00.
    setenv("QVX_NOW", c.now, 1);
    clk::reset();
    char t[9], d[9];
    EXPECT_STREQ(timestring(t), c.time) << c.now;
    EXPECT_STREQ(datestring(d), c.date) << c.now;
  }
}

TEST_F(StatusLineTest, FrameClockAndStatusInTheirRoles) {
  libinit();
  ASSERT_EQ(video.colordisplay, 1);
  EXPECT_EQ(clr(1), defaultset1[1]);
  // Role 1 colours the clock at column 3, role 0 the top-left frame cell, role 20 the hint at
  // column 32, and role 2 the title "A" at column 39.
  screenframe("A", "B");
  EXPECT_EQ(text(3, 24, 10), " 01:05:09 ");
  EXPECT_EQ(text(16, 24, 10), " 12/12/26 ");
  EXPECT_EQ(videomemory()[24 * 160 + 3 * 2 + 1], clr(1));
  EXPECT_EQ(videomemory()[1], clr(0));
  EXPECT_EQ(videomemory()[24 * 160 + 32 * 2 + 1], clr(20));
  EXPECT_EQ(videomemory()[1 * 160 + 39 * 2 + 1], clr(2));
}

}  // namespace
