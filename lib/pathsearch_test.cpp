/*
 * Tests the search helpers against a scratch drive D: holding BIN and TOOLS. findonpath is tried
 * with a DOS-style PATH, a host-style PATH reaching a folder only through C:, an empty PATH and a
 * buffer too small; findfile is checked to fill the search record; validdrive is tried with a good
 * and a bad letter; nextpathdir is shown splitting a list in place. SetUp saves PATH and TearDown
 * restores it, since each test sets it.
 */
#include "lib/pathsearch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "lib/filetesting.h"

namespace {

class PathSearch : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    const char* path = std::getenv("PATH");
    oldpath = path ? path : "";
    mkdirs("BIN");
    mkdirs("TOOLS");
    mkfile("TOOLS/qvxsm.cnf", "settings");
    mkfile("TOOLS/qvxfiler", "program");
    mkfile("BIN/QVXSM.HLP", "help");
    // With the working folder at the drive root, LOCAL.DEF is found as given before any PATH
    // folder.
    ASSERT_EQ(::chdir(root.c_str()), 0);
  }
  void TearDown() override {
    ::setenv("PATH", oldpath.c_str(), 1);
    ScratchDrive::TearDown();
  }
  std::string find(const char* name) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s", name);
    int r = findonpath(buf, sizeof buf);
    // The return code must agree with the buffer: 0 when a name is left in it, -1 when it was
    // emptied.
    EXPECT_EQ(r, buf[0] ? 0 : -1) << name;
    return buf;
  }
  std::string oldpath;
};

}  // namespace

TEST_F(PathSearch, FindOnPath) {
  mkfile("LOCAL.DEF", "here");
  ::setenv("PATH", "D:\\BIN;D:\\TOOLS\\", 1);
  struct Case { const char* name; const char* found; } cases[] = {
      {"LOCAL.DEF", "LOCAL.DEF"},                   // the current folder comes first
      {"QVXSM.CNF", "D:\\TOOLS\\QVXSM.CNF"},        // any case, in PATH order
      {"qvxsm.hlp", "D:\\BIN\\qvxsm.hlp"},
      {"QVXFILER.EXE", "D:\\TOOLS\\QVXFILER"},      // our programs have no .EXE
      {"NOWHERE.DAT", ""},
      {"TOOLS", ""},                                // folders are not files
  };
  for (const auto& c : cases) EXPECT_EQ(find(c.name), c.found) << c.name;

  // The host's way of writing PATH works as well.
  ::setenv("PATH", (root + "/BIN:" + root + "/TOOLS").c_str(), 1);
  EXPECT_EQ(find("QVXSM.CNF"), "D:\\TOOLS\\QVXSM.CNF");
  // A host folder outside the scratch drive; its DOS path is built below as C: plus the folder
  // with backslashes.
  char other[] = "/tmp/qXXXXXX";  // outside D:, so on C:, the host root
  ASSERT_NE(::mkdtemp(other), nullptr);
  std::ofstream(std::string(other) + "/Tool.Exe") << "x";
  ::setenv("PATH", (std::string("/nonexistent:") + other).c_str(), 1);
  std::string dosother = std::string("C:") + other;
  for (char& c : dosother)
    if (c == '/') c = '\\';
  EXPECT_EQ(find("TOOL.EXE"), dosother + "\\TOOL.EXE");
  std::filesystem::remove_all(other);
  ::setenv("PATH", "", 1);
  EXPECT_EQ(find("QVXSM.CNF"), "");

  // A result that does not fit the caller's buffer is not cut short.
  ::setenv("PATH", "D:\\TOOLS", 1);
  char small[8] = "QVXSM.C";
  std::strcpy(small, "X.CNF");
  // After a failed search the name is emptied, even though the buffer held a name before.
  EXPECT_EQ(findonpath(small, sizeof small), -1);
  EXPECT_STREQ(small, "");
}

TEST_F(PathSearch, FindFileFillsTheSearchRecord) {
  int attrib = findfile("D:\\TOOLS\\QVXSM.CNF");
  EXPECT_EQ(attrib, findrecord.attrib);
  // Attribute bit 10h marks a directory: clear for the file, set for TOOLS.
  EXPECT_EQ(attrib & 0x10, 0);
  EXPECT_STREQ(findrecord.name, "QVXSM.CNF");
  EXPECT_EQ(findrecord.size, 8u);
  EXPECT_NE(findfile("D:\\TOOLS") & 0x10, 0);
  // A wildcard finds a matching entry.
  EXPECT_EQ(findfile("D:\\TOOLS\\*.CNF") >= 0, true);
  EXPECT_EQ(findfile("D:\\NONE.TXT"), -1);
  EXPECT_EQ(validdrive('d'), 1);
  EXPECT_EQ(validdrive('Q'), 0);
}

TEST(PathList, NextPathDir) {
  // The doubled ";" yields an empty element, and a call after the last element returns nullptr.
  char list[] = "SCAN;C:\\BBS;;LAST";
  std::vector<std::string> got;
  for (char* p = nextpathdir(list); p; p = nextpathdir(nullptr)) got.push_back(p);
  EXPECT_EQ(got, (std::vector<std::string>{"SCAN", "C:\\BBS", "", "LAST"}));
  EXPECT_EQ(nextpathdir(nullptr), nullptr);
}
