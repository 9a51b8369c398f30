/*
 * Each test sets the environment, calls clk::reset() so the clock reads it again, and unsets it
 * afterwards, which leaves the defaults for the tests that follow.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace {

TEST(Clock, FixedStartRunsOnAndScaledWaitsMoveTheClock) {
  setenv("QVX_NOW", "2026-12-12T13:05:09", 1);
  setenv("QVX_TIME_SCALE", "0", 1);
  clk::reset();
  clk::DateTime t = clk::now();
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 12);
  EXPECT_EQ(t.hour, 13);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 9);
  EXPECT_EQ(t.weekday, 6);  // a Saturday
  clk::sleephs(6000);  // a minute, elapsed at once (a real one would outlast the test's limit)
  t = clk::now();
  EXPECT_EQ(t.minute, 6);
  EXPECT_EQ(t.second, 9);
  // At scale 0, any wait takes 0 ms.
  EXPECT_EQ(clk::scaledms(100), 0);
  unsetenv("QVX_NOW");
  unsetenv("QVX_TIME_SCALE");
  clk::reset();
  // Back at the default scale of 1, 100 hundredths are 1000 ms.
  EXPECT_EQ(clk::scaledms(100), 1000);
}

TEST(Clock, ScaleShortensWaits) {
  setenv("QVX_TIME_SCALE", "0.01", 1);
  clk::reset();
  EXPECT_EQ(clk::scaledms(100), 10);
  int64_t v = clk::virtualms();
  clk::sleephs(100);
  // About 10 ms are slept and advance adds 990 ms, so the total is at least 1000.
  EXPECT_GE(clk::virtualms() - v, 1000);
  unsetenv("QVX_TIME_SCALE");
  clk::reset();
}

TEST(ClockDeathTest, BadSettingsAreRefused) {
  const char* bad[][2] = {{"QVX_NOW", "yesterday"}, {"QVX_NOW", "2026-13-01T00:00:00"},
                          {"QVX_TIME_SCALE", "fast"}, {"QVX_TIME_SCALE", "-1"}};
  for (auto& b : bad) {
    // Each case runs in a child process, so its exit(2) does not end the test run; the message
    // must start with the program name and the variable.
    EXPECT_EXIT(
        {
          setenv(b[0], b[1], 1);
          clk::reset();
          clk::now();
        },
        ::testing::ExitedWithCode(2), std::string(program_invocation_short_name) + ": " + b[0] + "=")
        << b[0] << "=" << b[1];
  }
}

}  // namespace
