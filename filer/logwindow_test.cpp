#include "filer/logwindow.h"

#include <string>

#include "filer/changelisttesting.h"
#include "lib/colors.h"
#include "lib/field_test.h"

namespace {

class LogWindow : public ChangeListDrive {};

// The log pauses on its 15th line: C makes it continuous, Esc aborts.
TEST_F(LogWindow, LogPausesEveryFifteenLines) {
  RUN_WITH_KEYS("\"c\" ESC", {
    processlog.continuous = false;
    for (int i = 1; i <= 14; i++) logline(("line " + std::to_string(i)).c_str(), clr(11));
    EXPECT_EQ(uitest::text(2, 18, 7), "line 14");
    logline("line 15", clr(11));  // pauses, takes "c"
    EXPECT_TRUE(processlog.continuous);
    EXPECT_FALSE(processlog.abort);
    EXPECT_EQ(uitest::text(2, 18, 7), "line 15");
    for (int i = 0; i < 20; i++) logline("more", clr(11));  // no pauses now
    processlog.continuous = false;
    setloglinecount(99);
    logline("", clr(13));  // the final pause, takes ESC
    EXPECT_TRUE(processlog.abort);
  });
}

TEST_F(LogWindow, BatchRunsLogToStandardOutput) {
  setunattended(true);
  processlog.continuous = false;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 20; i++) logline("Backing up: D:\\A\\DIR1", clr(10));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.size(), 20 * std::string("Backing up: D:\\A\\DIR1\n").size());
}

}  // namespace
