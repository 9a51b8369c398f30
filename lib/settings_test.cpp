#include "lib/settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "lib/filetesting.h"

using SettingsFile = ScratchDrive;

// Reading writes nothing (a start that is refused leaves no file): a
// missing file gives the defaults and asks to be written.
TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
  Settings s;
  std::memset(&s, 'x', sizeof s);
  ASSERT_EQ(loadsettings(&s, "D:\\QVXSM.CNF"), 1);
  EXPECT_STREQ(s.printer, "prn");
  EXPECT_STREQ(s.texteditor, "");
  EXPECT_STREQ(s.grapheditor, "");
  EXPECT_FALSE(exists("QVXSM.CNF"));
  ASSERT_EQ(savesettings(&s, "D:\\QVXSM.CNF"), 0);
  std::string file = slurp("QVXSM.CNF");
  ASSERT_EQ(file.size(), 108u);
  EXPECT_EQ(file, std::string("prn") + std::string(105, '\0'));
  EXPECT_FALSE(exists("QVXSM.CN$"));
}

// A save killed after its work file is complete, or one whose work file
// cannot be made, leaves the old file whole; the next save goes through.
TEST_F(SettingsFile, AFailedOrKilledSaveLeavesTheOldFile) {
  std::string old = std::string("LPT1") + std::string(104, '\0');
  mkfile("QVXSM.CNF", old);
  Settings s = {};
  std::strcpy(s.printer, "REPORT.TXT");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setenv("QVX_FAULTPOINT", "whole-written", 1);
    savesettings(&s, "D:\\QVXSM.CNF");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the save ran past the moment it was to be killed at";
  EXPECT_EQ(slurp("QVXSM.CNF"), old);

  ASSERT_EQ(savesettings(&s, "D:\\QVXSM.CNF"), 0);
  EXPECT_EQ(slurp("QVXSM.CNF").substr(0, 11), std::string("REPORT.TXT\0", 11));
  EXPECT_FALSE(exists("QVXSM.CN$"));

  mkfile("QVXSM.CNF", old);
  mkdirs("QVXSM.CN$");  // the work file cannot be made
  EXPECT_EQ(savesettings(&s, "D:\\QVXSM.CNF", true), -1);
  EXPECT_EQ(slurp("QVXSM.CNF"), old);
}

TEST_F(SettingsFile, SavedRecordReadsBack) {
  Settings s = {};
  std::strcpy(s.printer, "LPT2");
  std::strcpy(s.texteditor, "QEDIT.EXE");
  std::strcpy(s.grapheditor, "THEDRAW.EXE");
  ASSERT_EQ(savesettings(&s, "D:\\QVXSM.CNF"), 0);
  Settings back;
  ASSERT_EQ(loadsettings(&back, "D:\\QVXSM.CNF"), 0);
  EXPECT_EQ(std::memcmp(&s, &back, sizeof s), 0);
}

TEST_F(SettingsFile, OlderFormIsConverted) {
  std::string old(85, '\0');
  old.replace(0, 4, "LPT1");
  old.replace(13, 5, "Q.EXE");
  old.replace(49, 6, "TD.EXE");
  mkfile("QVXSM.CNF", old);
  Settings s;
  ASSERT_EQ(loadsettings(&s, "D:\\QVXSM.CNF"), 1);
  EXPECT_STREQ(s.printer, "LPT1");
  EXPECT_STREQ(s.texteditor, "Q.EXE");
  EXPECT_STREQ(s.grapheditor, "TD.EXE");
  EXPECT_EQ(slurp("QVXSM.CNF"), old);
  ASSERT_EQ(savesettings(&s, "D:\\QVXSM.CNF"), 0);
  std::string file = slurp("QVXSM.CNF");
  ASSERT_EQ(file.size(), 108u);
  EXPECT_EQ(file.substr(0, 5), std::string("LPT1\0", 5));
  EXPECT_EQ(file.substr(36, 6), std::string("Q.EXE\0", 6));
  EXPECT_EQ(file.substr(72, 7), std::string("TD.EXE\0", 7));
}

TEST_F(SettingsFile, OddLengthsAndUnendedFields) {
  // Another length keeps what was read, but prints to prn, and is not rewritten.
  mkfile("SHORT.CNF", std::string("PRINTER.TXT\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0EDIT", 40));
  Settings s;
  ASSERT_EQ(loadsettings(&s, "D:\\SHORT.CNF"), 0);
  EXPECT_STREQ(s.printer, "prn");
  EXPECT_STREQ(s.texteditor, "EDIT");
  EXPECT_EQ(slurp("SHORT.CNF").size(), 40u);

  // Fields without their NUL are cut at their last byte.
  mkfile("FULL.CNF", std::string(108, 'A'));
  ASSERT_EQ(loadsettings(&s, "D:\\FULL.CNF"), 0);
  EXPECT_EQ(std::strlen(s.printer), 35u);
  EXPECT_EQ(std::strlen(s.texteditor), 35u);
  EXPECT_EQ(std::strlen(s.grapheditor), 35u);
}
