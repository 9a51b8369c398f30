#include "filer/backups.h"

#include <string>
#include <vector>

#include "filer/changelisttesting.h"
#include "filer/undo.h"
#include "lib/field_test.h"

namespace {

class Backups : public ChangeListDrive {};

TEST_F(Backups, BackupOncePerRunAndApartForTheSameBaseName) {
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

// Batched backups are copied as they are added, but the list names them only
// once the batch is flushed; a path already in the batch is not copied twice,
// the next DIR file of a base name takes the next backup name, and Undo
// finds each backup under the name the batch gave it.
TEST_F(Backups, BatchedBackupsAreListedOnlyOnceOnDisk) {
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

}  // namespace
