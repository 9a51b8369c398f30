#include "filer/changelist.h"

#include <cstring>
#include <string>
#include <vector>

#include "filer/defaults.h"
#include "filer/filer.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"

namespace {

class ChangeList : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    ASSERT_EQ(::chdir(root.c_str()), 0);
    mkdirs("BAK");
    mkdirs("A");
    mkdirs("B");
    memset(&defaults.work, 0, sizeof defaults.work);
    snprintf(defaults.work.backupdir, sizeof defaults.work.backupdir, "D:\\BAK\\");
    defaults.work.nonstop = 1;
    filer = FilerState{};
    processlog = LogState{};
    processlog.continuous = true;
  }
  void TearDown() override {
    closechangelist();
    ScratchDrive::TearDown();
  }
};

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

TEST_F(ChangeList, BackupOncePerRunAndApartForTheSameBaseName) {
  mkfile("A/DIR1", "first");
  mkfile("B/DIR1", "second");
  ASSERT_EQ(openchangelist(), 0);
  EXPECT_EQ(backupdirfile("D:\\A\\DIR1", 1, "Games"), 0);
  mkfile("A/DIR1", "changed");
  // Already listed: the backup of the first state stays.
  EXPECT_EQ(backupdirfile("d:\\a\\dir1", 1, "Games"), 0);
  EXPECT_EQ(backupdirfile("D:\\B\\DIR1", 3, "Conf upload"), 0);
  closechangelist();
  EXPECT_EQ(slurp("changed.lst"), "D:\\A\\DIR1 1\r\nD:\\B\\DIR1  *nc* 3\r\n");
  EXPECT_EQ(slurp("BAK/DIR1.BAK"), "first");
  EXPECT_EQ(slurp("BAK/DIR1.B01"), "second");
  std::vector<ChangedDir> dirs;
  ASSERT_EQ(readchangeddirs(&dirs), 0);
  EXPECT_EQ(backupnames(dirs), (std::vector<std::string>{"D:\\BAK\\DIR1.BAK", "D:\\BAK\\DIR1.B01"}));
  EXPECT_EQ(backupname("C:DIR9", 0), "D:\\BAK\\DIR9.BAK");

  // Outside a run the line joins the list as it stands.
  mkfile("A/DIR2", "two");
  EXPECT_EQ(backupdirfile("D:\\A\\DIR2", 0, ""), 0);
  EXPECT_EQ(slurp("changed.lst"), "D:\\A\\DIR1 1\r\nD:\\B\\DIR1  *nc* 3\r\nD:\\A\\DIR2 0\r\n");

  // A DIR file that cannot be copied fails the backup and is not listed.
  ASSERT_EQ(openchangelist(), 0);
  RUN_WITH_KEYS("ENTER ENTER ENTER", { EXPECT_EQ(backupdirfile("D:\\A\\NONE", 0, ""), -1); });
  closechangelist();
  EXPECT_EQ(slurp("changed.lst"), "");

  // Each DIR file comes back from its own backup.
  mkfile("changed.lst", "D:\\A\\DIR1 1\r\nD:\\B\\DIR1  *nc* 3\r\n");
  mkfile("B/DIR1", "changed too");
  EXPECT_EQ(restorechanges(), 0);
  EXPECT_EQ(slurp("A/DIR1"), "first");
  EXPECT_EQ(slurp("B/DIR1"), "second");
}

TEST_F(ChangeList, NothingToUndo) {
  // No list at all.
  EXPECT_EQ(restorechanges(), -1);
  // A list that made no backups: the old backup is not copied back.
  mkfile("A/DIR1", "current");
  mkfile("BAK/DIR1.BAK", "old");
  mkfile("changed.lst", std::string(NOUNDOMARK) + "\r\nD:\\A\\DIR1 0\r\n");
  EXPECT_EQ(restorechanges(), -1);
  EXPECT_EQ(slurp("A/DIR1"), "current");
}

TEST_F(ChangeList, UndoAsksFirst) {
  mkfile("A/DIR1", "current");
  mkfile("BAK/DIR1.BAK", "old");
  mkfile("changed.lst", "D:\\A\\DIR1 0\r\n");
  RUN_WITH_KEYS("ENTER", {
    undochanges();
    EXPECT_EQ(slurp("A/DIR1"), "current");
  });
  // Y restores; the final pause waits for a key.
  RUN_WITH_KEYS("\"y\" ENTER SPACE", {
    undochanges();
    EXPECT_EQ(slurp("A/DIR1"), "old");
    EXPECT_EQ(uitest::text(2, 3, 27), "Restoring files from backup");
  });
}

// The log pauses on its 15th line: C makes it continuous, Esc aborts.
TEST_F(ChangeList, LogPausesEveryFifteenLines) {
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

TEST_F(ChangeList, BatchRunsLogToStandardOutput) {
  filer.batchmode = true;
  processlog.continuous = false;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 20; i++) logline("Backing up: D:\\A\\DIR1", clr(10));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.size(), 20 * std::string("Backing up: D:\\A\\DIR1\n").size());
}

}  // namespace
