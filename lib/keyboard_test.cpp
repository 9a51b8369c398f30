#include "lib/keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/colors.h"
#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/terminal.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"QVX", "CLOCK", "BOX", "QVX_KEYS", "QVX_KEYFILE", "NO_COLOR"}) unsetenv(v);
    setenv("QVX_NOW", "2026-12-12T13:05:09", 1);
    clk::reset();
    term::reset();
    app = AppSettings();
    lib = LibFlags();
  }
  void TearDown() override {
    unsetenv("QVX_NOW");
    unsetenv("QVX_KEYS");
    clk::reset();
    term::reset();
  }
  static std::string text(int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += static_cast<char>(videomemory()[row * 160 + (col + i) * 2]);
    return s;
  }
};

TEST_F(KeyboardTest, TimeAndDateStrings) {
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
    setenv("QVX_NOW", c.now, 1);
    clk::reset();
    char t[9], d[9];
    EXPECT_STREQ(timestring(t), c.time) << c.now;
    EXPECT_STREQ(datestring(d), c.date) << c.now;
  }
}

TEST_F(KeyboardTest, EnvironmentSwitches) {
  setenv("QVX", "/nmt", 1);
  setenv("CLOCK", "no", 1);
  libinit();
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
  EXPECT_EQ(lib.clockon + lib.frameon + lib.statuson + video.boxesenabled, 0);
  screenframe("Title one", "Title two");
  EXPECT_EQ(videomemory()[0], ' ');
  EXPECT_EQ(text(3, 24, 77), std::string(77, ' '));
  EXPECT_EQ(text(35, 2, 9), "Title two");  // titles always
}

TEST_F(KeyboardTest, FrameClockAndStatusInTheirRoles) {
  libinit();
  ASSERT_EQ(video.colordisplay, 1);
  EXPECT_EQ(clr(1), defaultset1[1]);
  screenframe("A", "B");
  EXPECT_EQ(text(3, 24, 10), " 01:05:09 ");
  EXPECT_EQ(text(16, 24, 10), " 12/12/26 ");
  EXPECT_EQ(videomemory()[24 * 160 + 3 * 2 + 1], clr(1));
  EXPECT_EQ(videomemory()[1], clr(0));
  EXPECT_EQ(videomemory()[24 * 160 + 32 * 2 + 1], clr(20));
  EXPECT_EQ(videomemory()[1 * 160 + 39 * 2 + 1], clr(2));
}

TEST_F(KeyboardTest, InsertStartsOffAndFollowsTheInsKey) {
  *term::shiftstate() = 0x80;
  setenv("QVX_KEYS", "INS \"a\" INS ESC", 1);
  libinit();
  EXPECT_EQ(*term::shiftstate() & 0x80, 0);
  EXPECT_EQ(getcursorshape(), 1);
  screenframe("", "");
  int ext = -1;
  EXPECT_EQ(getkey(&ext, 1), 82);
  EXPECT_EQ(ext, 1);
  EXPECT_EQ(getkey(&ext, 1), 'a');  // the wait before it redraws the status line
  EXPECT_EQ(ext, 0);
  EXPECT_EQ(text(47, 24, 31), " caps: OFF  num: OFF  ins: ON  ");
  EXPECT_EQ(getcursorshape(), 3);
  getkey(&ext, 1);
  EXPECT_EQ(getkey(&ext, 1), 27);
  EXPECT_EQ(text(47, 24, 31), " caps: OFF  num: OFF  ins: OFF ");
  EXPECT_EQ(getcursorshape(), 1);
}

TEST_F(KeyboardTest, WaitingFunctions) {
  setenv("QVX_TIME_SCALE", "0", 1);
  setenv("QVX_KEYS", "\"x\" ESC WAIT:300 F1", 1);
  clk::reset();
  libinit();
  EXPECT_EQ(keywaiting(1), 1);
  EXPECT_EQ(escpressed(), 0);  // x read and dropped
  EXPECT_EQ(escpressed(), 1);
  int ext = -1;
  EXPECT_EQ(getkeywait(&ext, 0), 0);
  EXPECT_EQ(ext, 0);
  // The scripted pause passes in program time, not real time.
  int64_t before = clk::virtualms();
  EXPECT_EQ(getkeywait(&ext, 10), 59);
  EXPECT_EQ(ext, 1);
  EXPECT_GE(clk::virtualms() - before, 3000);
  unsetenv("QVX_TIME_SCALE");
}

using KeyboardDeathTest = KeyboardTest;

TEST_F(KeyboardDeathTest, NoKeysLeftEndsTheProgram) {
  EXPECT_EXIT(
      {
        setenv("QVX_KEYS", "ENTER", 1);
        libinit();
        int ext;
        getkey(&ext, 1);
        getkey(&ext, 1);
      },
      ::testing::ExitedWithCode(3), "no more keys");
  EXPECT_EXIT(
      {
        unsetenv("QVX_KEYS");
        libinit();
        requireinteractive();
      },
      ::testing::ExitedWithCode(2), "needs a terminal");
  EXPECT_EXIT(
      {
        unsetenv("QVX_KEYS");
        libinit();
        int ext;
        getkeywait(&ext, 2);
      },
      ::testing::ExitedWithCode(2), "needs a terminal");
  EXPECT_EXIT(
      {
        setenv("QVX_KEYS", "ENTER BOGUS", 1);
        libinit();
        keywaiting(0);
      },
      ::testing::ExitedWithCode(2), "unknown key name 'BOGUS'");
}

TEST_F(KeyboardTest, PollingWithoutKeysDoesNotEnd) {
  libinit();  // no terminal, no script: a batch run that checks for ESC
  EXPECT_EQ(keywaiting(1), 0);
  EXPECT_EQ(escpressed(), 0);
}

}  // namespace
