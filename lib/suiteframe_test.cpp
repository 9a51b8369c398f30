// Where the programs find their files at start-up, and how they end on a
// folder without quorvex.dat.
#include "lib/suiteframe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/filetesting.h"

namespace {

class SuiteFrame : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    const char* path = std::getenv("PATH");
    oldpath = path ? path : "";
    ASSERT_EQ(::chdir(root.c_str()), 0);
  }
  void TearDown() override {
    ::setenv("PATH", oldpath.c_str(), 1);
    ScratchDrive::TearDown();
  }
  std::string oldpath;
};

TEST_F(SuiteFrame, FilesAreFoundHereThenOnPathElseKeepTheirBareName) {
  mkdirs("BIN");
  mkfile("BIN/QVXSM.HLP", "help");
  mkfile("BIN/QVXSM.CNF", "settings elsewhere");
  mkfile("QVXSM.CNF", "settings here");
  ::setenv("PATH", "D:\\BIN", 1);
  SuiteFiles files;
  locatefile(files.help, sizeof files.help);
  locatefile(files.colors, sizeof files.colors);
  locatefile(files.settings, sizeof files.settings);
  EXPECT_STREQ(files.help, "D:\\BIN\\QVXSM.HLP");
  // A file that is nowhere keeps its name, to be created here later.
  EXPECT_STREQ(files.colors, "QVXSM.CLR");
  EXPECT_STREQ(files.settings, "QVXSM.CNF");
}

TEST(SuiteFrameEnd, NoBoardHereEndsWithExitCodeOneAndSaysWhy) {
  EXPECT_EXIT(missingconfig("qvxtest"), testing::ExitedWithCode(1),
              "qvxtest: \"quorvex.dat\" not found in the current directory");
}

}  // namespace
