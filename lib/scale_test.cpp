/*
 * Checks the indicator on a height-10 track starting at row 4: arrows on rows 3 and 15, the marker
 * on the expected row for in-range, zero-total and past-the-end positions, nothing drawn with the
 * frame off, and exit code 1 for a height of 23.
 */
#include "lib/scale.h"

#include "lib/field_test.h"

namespace {

TEST(Scale, MarkerFollowsThePosition) {
  RUN_WITH_KEYS("", {
    initscale(10, 0xB0, 4);
    struct {
      long position, total;
      int row;
    } cases[] = {{0, 100, 4}, {50, 100, 9}, {100, 100, 14}, {7, 0, 4}, {500, 100, 14}};
    for (const auto& c : cases) {
      clearscreen();
      showscale(c.position, c.total);
      EXPECT_EQ(uitest::text(79, 3, 1), "\x18");
      EXPECT_EQ(uitest::text(79, 15, 1), "\x19");
      for (int r = 4; r <= 14; r++) {
        bool marker = r == c.row;
        EXPECT_EQ(uitest::text(79, r, 1), marker ? "\xB1" : "\xB0") << r;
        EXPECT_EQ(uitest::attr(79, r), marker ? clr(22) : clr(21)) << r;
      }
    }
    lib.frameon = 0;
    clearscreen();
    showscale(1, 2);
    EXPECT_EQ(uitest::text(79, 3, 1), " ");
  });
}

TEST(Scale, TooHighIsAProgrammingError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(initscale(23, ' ', 2), ::testing::ExitedWithCode(1), "");
}

}  // namespace
