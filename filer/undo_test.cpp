#include "filer/undo.h"

#include <string>
#include <vector>

#include "filer/changelisttesting.h"
#include "lib/field_test.h"
#include "lib/fileio.h"

namespace {

class Undo : public ChangeListDrive {};

TEST_F(Undo, NothingToUndo) {
  // No list at all.
  EXPECT_EQ(restorechanges(), -1);
  // A list that made no backups: the old backup is not copied back.
  mkfile("A/DIR1", "current");
  mkfile("BAK/DIR1.BAK", "old");
  mkfile("changed.lst", std::string(NOUNDOMARK) + "\r\nD:\\A\\DIR1 0\r\n");
  EXPECT_EQ(restorechanges(), -1);
  EXPECT_EQ(slurp("A/DIR1"), "current");
}

TEST_F(Undo, UndoAsksFirst) {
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

// What a run cut short leaves: each record was written before its change,
// so a change may have happened, stopped half-way, or never begun. Undo
// puts back what happened and touches nothing else.
TEST_F(Undo, UndoPassesOverChangesThatNeverHappened) {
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
TEST_F(Undo, RollbackAtStartOnlyForARunCutShort) {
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
