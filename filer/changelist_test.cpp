#include "filer/changelist.h"

#include <cstring>
#include <string>
#include <vector>

#include "filer/defaults.h"
#include "filer/filer.h"
#include "lib/field_test.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/notice.h"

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
    setunattended(false);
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

// Batched backups are copied as they are added, but the list names them only
// once the batch is flushed; a path already in the batch is not copied twice,
// the next DIR file of a base name takes the next backup name, and Undo
// finds each backup under the name the batch gave it.
TEST_F(ChangeList, BatchedBackupsAreListedOnlyOnceOnDisk) {
  mkfile("A/DIR1", "first");
  mkfile("B/DIR1", "second");
  ASSERT_EQ(openchangelist(), 0);
  BackupBatch batch;
  EXPECT_EQ(backupbatchadd(&batch, "D:\\A\\DIR1", 1, "Games"), 0);
  mkfile("A/DIR1", "changed");
  EXPECT_EQ(backupbatchadd(&batch, "d:\\a\\dir1", 1, "Games"), 0);
  EXPECT_EQ(backupbatchadd(&batch, "D:\\B\\DIR1", 3, "Conf upload"), 0);
  EXPECT_TRUE(changelisted("D:\\B\\DIR1"));
  EXPECT_EQ(slurp("changed.lst"), "");
  EXPECT_EQ(slurp("BAK/DIR1.BAK"), "first");
  EXPECT_EQ(slurp("BAK/DIR1.B01"), "second");
  EXPECT_EQ(backupbatchfinish(&batch), 0);
  EXPECT_TRUE(batch.copies.empty());
  EXPECT_EQ(slurp("changed.lst"), "D:\\A\\DIR1 1\r\nD:\\B\\DIR1  *nc* 3\r\n");
  // A DIR file that cannot be copied is not listed; those before it are.
  mkfile("A/DIR3", "three");
  EXPECT_EQ(backupbatchadd(&batch, "D:\\A\\DIR3", 2, ""), 0);
  RUN_WITH_KEYS("ENTER ENTER ENTER", { EXPECT_EQ(backupbatchadd(&batch, "D:\\A\\NONE", 0, ""), -1); });
  EXPECT_EQ(backupbatchfinish(&batch), 0);
  closechangelist();
  EXPECT_EQ(slurp("changed.lst"), "D:\\A\\DIR1 1\r\nD:\\B\\DIR1  *nc* 3\r\nD:\\A\\DIR3 2\r\n");

  // Outside a run the list as it stands decides the next name.
  mkfile("B/DIR3", "three too");
  EXPECT_EQ(backupdirfile("D:\\B\\DIR3", 0, ""), 0);
  EXPECT_EQ(slurp("BAK/DIR3.B01"), "three too");

  mkfile("A/DIR1", "changed");
  mkfile("B/DIR1", "changed too");
  mkfile("A/DIR3", "changed three");
  EXPECT_EQ(restorechanges(), 0);
  EXPECT_EQ(slurp("A/DIR1"), "first");
  EXPECT_EQ(slurp("B/DIR1"), "second");
  EXPECT_EQ(slurp("A/DIR3"), "three");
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
  setunattended(true);
  processlog.continuous = false;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 20; i++) logline("Backing up: D:\\A\\DIR1", clr(10));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.size(), 20 * std::string("Backing up: D:\\A\\DIR1\n").size());
}

}  // namespace

namespace {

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

// What a run cut short leaves: each record was written before its change,
// so a change may have happened, stopped half-way, or never begun. Undo
// puts back what happened and touches nothing else.
TEST_F(ChangeList, UndoPassesOverChangesThatNeverHappened) {
  mkfile("BAK/DIR1.BAK", "listing before");
  mkfile("A/DIR1", "listing cut sh");
  mkfile("B/MOVED.ZIP", "moved");               // moved: comes back
  mkfile("A/NEVER.ZIP", "never moved");         // record only
  mkfile("A/HALF.ZIP", "source");               // copied, source not yet removed
  mkfile("B/HALF.ZIP", "sou");
  mkfile("B/COPY.ZIP", "partial copy");         // copy: removed
  mkfile("A/COPY.ZIP", "original");
  mkfile("A/CUT.ZIP", "cut");                   // last record cut off mid-line
  mkfile("B/CUT", "someone else's file");
  mkfile("A/OFF.ZIP", "");                      // off line, 0-byte file left
  mkfile("B/OFF.ZIP", "off line");
  mkfile("changed.lst", std::string(RUNSTARTMARK) +
                            "\r\nD:\\A\\DIR1 1\r\n"
                            "== D:\\A\\MOVED.ZIP to D:\\B\\MOVED.ZIP\r\n"
                            "== D:\\A\\NEVER.ZIP to D:\\B\\NEVER.ZIP\r\n"
                            "== D:\\A\\HALF.ZIP to D:\\B\\HALF.ZIP\r\n"
                            "=+ D:\\A\\COPY.ZIP to D:\\B\\COPY.ZIP\r\n"
                            "== D:\\A\\OFF.ZIP to D:\\B\\OFF.ZIP\r\n"
                            "== D:\\A\\CUT.ZIP to D:\\B\\CUT");
  int failures = -1;
  EXPECT_EQ(restorechanges(&failures), 0);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(slurp("A/DIR1"), "listing before");
  EXPECT_FALSE(exists("A/DIR1.$$$"));
  EXPECT_EQ(slurp("A/MOVED.ZIP"), "moved");
  EXPECT_FALSE(exists("B/MOVED.ZIP"));
  EXPECT_EQ(slurp("A/NEVER.ZIP"), "never moved");
  EXPECT_EQ(slurp("A/HALF.ZIP"), "source");
  EXPECT_FALSE(exists("B/HALF.ZIP"));
  EXPECT_EQ(slurp("A/COPY.ZIP"), "original");
  EXPECT_FALSE(exists("B/COPY.ZIP"));
  EXPECT_EQ(slurp("A/OFF.ZIP"), "off line");
  EXPECT_EQ(slurp("A/CUT.ZIP"), "cut");
  EXPECT_EQ(slurp("B/CUT"), "someone else's file");
  // Run again (an Undo cut short is simply repeated): nothing changes.
  EXPECT_EQ(restorechanges(&failures), 0);
  EXPECT_EQ(slurp("A/MOVED.ZIP"), "moved");
  EXPECT_EQ(slurp("A/DIR1"), "listing before");
}

// Only a processing run's list that starts and never ends is rolled back,
// and only when no run still holds it.
TEST_F(ChangeList, RollbackAtStartOnlyForARunCutShort) {
  setunattended(true);
  const std::string start = std::string(RUNSTARTMARK) + "\r\n";
  const std::string body = "D:\\A\\DIR1 1\r\n== D:\\A\\F.ZIP to D:\\B\\F.ZIP\r\n";
  struct Case {
    std::string list;
    bool held;
    int result;
  } cases[] = {
      {start + body, false, 1},
      {start + body, true, 0},                                    // a run still at work
      {start + body + RUNENDMARK + "\r\n", false, 0},             // completed
      {body, false, 0},                                           // an older list without marks
      {std::string(NOUNDOMARK) + "\r\nD:\\A\\DIR1 0\r\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    mkfile("BAK/DIR1.BAK", "before");
    mkfile("A/DIR1", "after");
    mkfile("B/F.ZIP", "f");
    ::unlink((root + "/A/F.ZIP").c_str());
    mkfile("changed.lst", c.list);
    int h = c.held ? dos::open("D:\\changed.lst", OPEN_RDWR | SH_DENYWRITE) : -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(rollbackinterrupted(), c.result);
    std::string out = testing::internal::GetCapturedStdout();
    if (h >= 0) dos::close(h);
    EXPECT_EQ(slurp("A/DIR1"), c.result ? "before" : "after");
    EXPECT_EQ(exists("A/F.ZIP"), c.result == 1);
    if (c.result != 1) continue;
    EXPECT_NE(out.find("Rollback  : the last processing run did not complete"), std::string::npos) << out;
    EXPECT_EQ(slurp("changed.lst"), c.list + RUNENDMARK + "\r\n");
    EXPECT_EQ(rollbackinterrupted(), 0);  // once only
  }
}

}  // namespace
