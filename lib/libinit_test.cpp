/*
 * Checks that libinit reads QVX, CLOCK and BOX from the environment, and that screenframe then
 * draws or leaves out the frame, clock and key indicators to match. The test runs libinit twice
 * and calls SetUp between the runs to clear the environment and library state.
 */
#include "lib/libinit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/colors.h"
#include "lib/libtesting.h"

namespace {

using LibInitTest = LibTest;

TEST_F(LibInitTest, EnvironmentSwitches) {
  setenv("QVX", "/nmt", 1);
  setenv("CLOCK", "no", 1);
  libinit();
  // libinit writes QVX back in upper case, which is how lower-case nmt is still found.
  EXPECT_STREQ(getenv("QVX"), "/NMT");
  EXPECT_EQ(lib.nomultitasker, 1);
  EXPECT_EQ(lib.multitasker, MT_NONE);
  EXPECT_EQ(lib.clockon, 0);
  EXPECT_EQ(lib.frameon, 1);
  EXPECT_EQ(lib.statuson, 1);
  screenframe("Title one", "Title two");
  EXPECT_EQ(videomemory()[0], 0xC9);
  EXPECT_EQ(text(3, 24, 10), std::string(1, '\xCD') + std::string(9, '\xCD'));  // no clock
  EXPECT_EQ(text(47, 24, 31), " caps: OFF  num: OFF  ins: OFF ");
  EXPECT_EQ(text(32, 24, 11), " F1 \xCD help ");
  EXPECT_EQ(text(35, 1, 9), "Title one");

  SetUp();
  setenv("BOX", "N", 1);
  libinit();
  // BOX beginning with N turns the clock off as well, though SetUp left CLOCK unset.
  EXPECT_EQ(lib.clockon + lib.frameon + lib.statuson + video.boxesenabled, 0);
  screenframe("Title one", "Title two");
  EXPECT_EQ(videomemory()[0], ' ');
  EXPECT_EQ(text(3, 24, 77), std::string(77, ' '));
  EXPECT_EQ(text(35, 2, 9), "Title two");  // titles always
}

}  // namespace
