// The activity indicator's row: grows to eight glyphs, shrinks back, grows
// again; moves once per period; shows free memory when asked.
#include "filer/activity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/screen.h"

namespace {

std::string cells(int col, int row, int count) {
  std::string s;
  for (int i = 0; i < count; i++) s += char(videomemory()[celloffset(col + i, row)]);
  return s;
}

int glyphs(int col, int row) {
  int n = 0;
  for (char c : cells(col, row, 10)) n += c != ' ';
  return n;
}

class Activity : public ::testing::Test {
 protected:
  void SetUp() override {
    videoinit();
    clearscreen();
    activity = ActivityState{};
  }
};

TEST_F(Activity, RowGrowsToEightShrinksAndGrowsAgain) {
  setcursor(10, 5);
  activitystart('.', 0, 1);
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1, 1, 2, 3};
  for (int k = 0; k < int(sizeof expected / sizeof expected[0]); k++) {
    activitystep();
    EXPECT_EQ(glyphs(10, 5), expected[k]) << "after step " << k + 1 << ": '" << cells(10, 5, 10) << "'";
    EXPECT_EQ(cursorrow(), 5);
  }
  // Never outside the nine columns from the start.
  EXPECT_EQ(cells(19, 5, 1), " ");
  EXPECT_EQ(cells(9, 5, 1), " ");
}

TEST_F(Activity, MovesOncePerPeriodAndTakesTheCurrentGlyph) {
  setcursor(0, 3);
  activitystart('.', 0, 4);
  for (int k = 0; k < 4; k++) activitystep();
  EXPECT_EQ(cells(0, 3, 3), ".  ");
  activityglyph('*');
  for (int k = 0; k < 4; k++) activitystep();
  EXPECT_EQ(cells(0, 3, 3), ".* ");
  EXPECT_EQ(cursorcol(), 2);
}

TEST_F(Activity, RestartBlanksTheRowAndStartsAtTheOldStart) {
  setcursor(20, 7);
  activitystart('.', 0, 1);
  for (int k = 0; k < 6; k++) activitystep();
  printxy(29, 7, "X", 7);  // the tenth column is not the indicator's
  setcursor(40, 12);
  activityrestart('o', 0, 1);
  EXPECT_EQ(cells(20, 7, 10), "         X");
  EXPECT_EQ(cursorcol(), 20);
  activitystep();
  EXPECT_EQ(cells(20, 7, 2), "o ");
}

TEST_F(Activity, FreeMemoryShownBeforeTheK) {
  setenv("QVX_STORE_KB", "640", 1);
  printxy(30, 22, "free memory:     K", 7);
  setcursor(10, 20);
  activitystart('.', 1, 32);
  activitystep();
  EXPECT_EQ(cells(30, 22, 18), "free memory:  640K");
  unsetenv("QVX_STORE_KB");
}

// "100k" is no number of KB: the shown figure is the default store's, as
// the store itself will be, not 100 KB.
TEST_F(Activity, FreeMemoryFollowsTheStoresOwnBudgetRule) {
  setenv("QVX_STORE_KB", "100k", 1);
  EXPECT_EQ(freememorykb(), 99999u);
  unsetenv("QVX_STORE_KB");
}

}  // namespace
