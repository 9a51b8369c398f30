/// Test support for the library's start-up, keyboard and status line: the
/// library, the clock (fixed by QVX_NOW) and the terminal fresh around each
/// test, and the text of a run of screen cells.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/terminal.h"

class LibTest : public ::testing::Test {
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
