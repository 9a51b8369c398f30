#include "filer/changelist.h"

#include <string>
#include <vector>

#include "filer/changelisttesting.h"
#include "lib/fileio.h"

namespace {

class ChangeList : public ChangeListDrive {};

TEST_F(ChangeList, LineFormsAreTakenApart) {
  struct Case {
    const char* line;
    bool dir;
    const char* path;
    int sort;
    bool nocolor;
  } cases[] = {
      {"D:\\DIRS\\DIR1 1", true, "D:\\DIRS\\DIR1", 1, false},
      {"D:\\UP\\UPLOAD  *nc* 0", true, "D:\\UP\\UPLOAD", 0, true},
      {"D:\\DIRS\\DIR2 4", true, "D:\\DIRS\\DIR2", 4, false},
      {"-- D:\\F\\A.ZIP", false, "", 0, false},
      {"-+ D:\\F\\A.ZIP", false, "", 0, false},
      {"== D:\\F\\A.ZIP to D:\\G\\A.ZIP", false, "", 0, false},
      {"=+ D:\\F\\A.ZIP to D:\\G\\A.ZIP", false, "", 0, false},
      {NOUNDOMARK, false, "", 0, false},
      {"", false, "", 0, false},
      {"NOSORTCODE", false, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ChangedDir d;
    ASSERT_EQ(parsechangeddir(c.line, &d), c.dir);
    if (!c.dir) continue;
    EXPECT_EQ(d.path, c.path);
    EXPECT_EQ(d.sort, c.sort);
    EXPECT_EQ(d.nocolor, c.nocolor);
  }
}

TEST_F(ChangeList, WrittenWithCrLfAndReadBackWhole) {
  ASSERT_EQ(openchangelist(), 0);
  std::string longmove = "== D:\\" + std::string(30, 'X') + "\\LONGNAME.ZIP to D:\\" + std::string(30, 'Y') +
                         "\\LONGNAME.ZIP";
  ASSERT_EQ(addnoundomark(), 0);
  ASSERT_EQ(addchangeddir("D:\\DIRS\\DIR1", 2, "Games"), 0);
  ASSERT_EQ(addchangeddir("D:\\UP\\UPLOAD", 0, "Main Board upload"), 0);
  ASSERT_EQ(addchangeline(longmove.c_str()), 0);
  EXPECT_TRUE(changelisted("d:\\dirs\\dir1"));
  EXPECT_FALSE(changelisted("D:\\DIRS\\DIR"));
  closechangelist();
  EXPECT_EQ(slurp("changed.lst"), std::string(NOUNDOMARK) + "\r\nD:\\DIRS\\DIR1 2\r\nD:\\UP\\UPLOAD  *nc* 0\r\n" +
                                      longmove + "\r\n");
  std::vector<std::string> lines;
  ASSERT_EQ(readchangelines(&lines), 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], longmove);
  std::vector<ChangedDir> dirs;
  bool noundo = false;
  ASSERT_EQ(readchangeddirs(&dirs, &noundo), 0);
  EXPECT_TRUE(noundo);
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[1].path, "D:\\UP\\UPLOAD");
  EXPECT_TRUE(dirs[1].nocolor);
}

// A list whose lines end in CR alone or CR LF reads line by line, and a last
// line without its end is left out only where whole lines are asked for.
TEST_F(ChangeList, ListLinesEndInCrCrLfOrNothing) {
  for (const char* end : {"\r", "\r\n"}) {
    std::string e = end;
    mkfile("changed.lst", "D:\\A\\DIR1 1" + e + "D:\\B\\DIR1  *nc* 3" + e + "D:\\A\\DIR2 0");
    std::vector<std::string> lines;
    ASSERT_EQ(readchangelines(&lines), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"D:\\A\\DIR1 1", "D:\\B\\DIR1  *nc* 3", "D:\\A\\DIR2 0"}));
    ChangedDir d;
    ASSERT_TRUE(parsechangeddir(lines[1], &d));
    EXPECT_EQ(d.path, "D:\\B\\DIR1");
    EXPECT_EQ(d.sort, 3);
    EXPECT_TRUE(d.nocolor);
    ASSERT_EQ(readchangelines(&lines, true), 0);
    EXPECT_EQ(lines.size(), 2u);
  }
}

// A run that holds the list (deny write, as a live run does) or a program
// that holds it deny-all: a second run gives up per /RETRY and the list
// keeps every line.
TEST_F(ChangeList, ASecondRunNeverEmptiesTheList) {
  const std::string list = std::string(RUNSTARTMARK) + "\r\nD:\\A\\DIR1 1\r\n";
  for (int holdmode : {OPEN_RDWR | SH_DENYWRITE, OPEN_READ | SH_DENYALL}) {
    SCOPED_TRACE(holdmode);
    mkfile("changed.lst", list);
    int h = dos::open("D:\\changed.lst", holdmode);
    ASSERT_GE(h, 0);
    retry = RetrySettings{};
    retry.retrylimit = 1 + 3;
    EXPECT_EQ(openchangelist(), -1);
    EXPECT_EQ(retry.retryabort, 1);
    dos::close(h);
    retry = RetrySettings{};
    EXPECT_EQ(slurp("changed.lst"), list);
  }
  // Once free it is emptied and started again.
  ASSERT_EQ(openchangelist(true), 0);
  closechangelist();
  EXPECT_EQ(slurp("changed.lst"), std::string(RUNSTARTMARK) + "\r\n");
}

}  // namespace
