/// Test support for the library's interactive screens: each scenario runs in
/// a fresh process (gtest re-executes the binary) whose keys come from its
/// own key script, and reads the cell buffer.
#pragma once
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/colors.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/terminal.h"

namespace uitest {

// The key script is read once per process, so every scenario needs one.
inline void start(const char* keys) {
  setenv("QVX_KEYS", keys, 1);
  videoinit();
  memcpy(colors.table, defaultset1, NUMROLES);
  lib = LibFlags{};
  *term::shiftstate() = 0;
  clearscreen();
}

// The child's failures are collected and written where the parent shows
// them (a death-test child reports nothing by itself).
template <class Body>
void runchild(const char* keys, Body body) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    start(keys);
    body();
  }
  for (int i = 0; i < results.size(); i++) {
    const ::testing::TestPartResult& r = results.GetTestPartResult(i);
    fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(),
            r.message());
  }
  std::exit(results.size() ? 1 : 0);
}

inline std::string text(int col, int row, int count) {
  std::string s;
  for (int i = 0; i < count; i++) s += char(videomemory()[celloffset(col + i, row)]);
  return s;
}

inline int attr(int col, int row) { return videomemory()[celloffset(col, row) + 1]; }

}  // namespace uitest

// Runs the block in a child with the given keys; the EXPECTs inside are
// reported by the child and fail the test through its exit code.
#define RUN_WITH_KEYS(keys, ...)                                            \
  do {                                                                      \
    auto uibody = [&] __VA_ARGS__;                                          \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                         \
    EXPECT_EXIT(uitest::runchild(keys, uibody), ::testing::ExitedWithCode(0), \
                "");                                                        \
  } while (0)
