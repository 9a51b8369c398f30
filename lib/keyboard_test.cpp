/*
 * Tests getkey, keywaiting, escpressed, getkeywait and requireinteractive by feeding keys through
 * the QVX_KEYS script, then reading screen cells and the cursor shape. LibTest resets the clock,
 * terminal and library state before each test, so each test sets its environment before it calls
 * libinit. The death tests check the exit code and message for three cases: a script that runs
 * out, a run with neither terminal nor script that needs keys, and an unknown key name.
 */
#include "lib/keyboard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "lib/libtesting.h"
#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/terminal.h"

namespace {

using KeyboardTest = LibTest;

TEST_F(KeyboardTest, InsertStartsOffAndFollowsTheInsKey) {
  *term::shiftstate() = 0x80;
  setenv("QVX_KEYS", "INS \"a\" INS ESC", 1);
  // The insert bit was set just before, so the checks below show libinit clearing it and starting
  // with cursor shape 1.
  libinit();
  EXPECT_EQ(*term::shiftstate() & 0x80, 0);
  EXPECT_EQ(getcursorshape(), 1);
  screenframe("", "");
  int ext = -1;
  // INS arrives as extended key 82.
  EXPECT_EQ(getkey(&ext, 1), 82);
  EXPECT_EQ(ext, 1);
  EXPECT_EQ(getkey(&ext, 1), 'a');  // the wait before it redraws the status line
  EXPECT_EQ(ext, 0);
  EXPECT_EQ(text(47, 24, 31), " caps: OFF  num: OFF  ins: ON  ");
  EXPECT_EQ(getcursorshape(), 3);
  // This reads the second INS, which turns insert off again before ESC.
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
  // escpressed already took the ESC, so with zero seconds getkeywait gives up at once with 0 and
  // clears ext.
  EXPECT_EQ(getkeywait(&ext, 0), 0);
  EXPECT_EQ(ext, 0);
  // The scripted pause passes in program time, not real time.
  int64_t before = clk::virtualms();
  // With QVX_TIME_SCALE at 0 the script's pause costs no real time, and F1 then arrives as
  // extended key 59 within the ten seconds.
  EXPECT_EQ(getkeywait(&ext, 10), 59);
  EXPECT_EQ(ext, 1);
  EXPECT_GE(clk::virtualms() - before, 3000);
  unsetenv("QVX_TIME_SCALE");
}

using KeyboardDeathTest = KeyboardTest;

// Every message starts with the name of the program that gives it.
std::string named(const char* message) {
  // program_invocation_short_name is the glibc name of the running program without its
  // directories.
  return std::string(program_invocation_short_name) + ": " + message;
}

// Each EXPECT_EXIT block runs in a child process, so its environment changes and its libinit do
// not reach the other blocks.
TEST_F(KeyboardDeathTest, NoKeysLeftEndsTheProgram) {
  EXPECT_EXIT(
      {
        setenv("QVX_KEYS", "ENTER", 1);
        libinit();
        int ext;
        getkey(&ext, 1);
        getkey(&ext, 1);
      },
      ::testing::ExitedWithCode(3), named("no more keys"));
  EXPECT_EXIT(
      {
        unsetenv("QVX_KEYS");
        libinit();
        requireinteractive();
      },
      ::testing::ExitedWithCode(2), named("this program needs a terminal"));
  EXPECT_EXIT(
      {
        unsetenv("QVX_KEYS");
        libinit();
        int ext;
        getkeywait(&ext, 2);
      },
      ::testing::ExitedWithCode(2), named("this program needs a terminal"));
  // The unknown name sits behind a valid key and still ends the program on the first poll.
  EXPECT_EXIT(
      {
        setenv("QVX_KEYS", "ENTER BOGUS", 1);
        libinit();
        keywaiting(0);
      },
      ::testing::ExitedWithCode(2), named("key script: unknown key name 'BOGUS'"));
}

TEST_F(KeyboardTest, PollingWithoutKeysDoesNotEnd) {
  libinit();  // no terminal, no script: a batch run that checks for ESC
  // Polling returns 0 here instead of ending the program as getkey and getkeywait do without keys.
  EXPECT_EQ(keywaiting(1), 0);
  EXPECT_EQ(escpressed(), 0);
}

}  // namespace
