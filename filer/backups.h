/// Backups of the DIR text files a run changes, made before the first change
/// and named in the change list, so the run can be undone.
#pragma once
#include <string>
#include <vector>

struct ChangedDir;

// Backup file of a DIR text file: the backup directory (or the current one)
// + its base name + ".BAK". ordinal counts the DIR files of one list that
// share the base name (0 first): later ones get ".B01" to ".B99", then
// ".100" on, so no backup of a run is overwritten by another.
std::string backupname(const char* path, int ordinal);
// The backup files of the DIR lines of a list, in list order.
std::vector<std::string> backupnames(const std::vector<ChangedDir>& dirs);

// Backs a DIR text file up before its first change of the run and lists it.
int backupdirfile(const char* path, int sort, const char* description);
// DIR files backed up together, before any of them changes: each is copied
// as it is added, the copies are flushed to disk together, and only then
// their lines are added to the list (written together, flushed once).
struct BackupBatch {
  std::vector<std::string> lines;   // the DIR lines, once the copies are on disk
  std::vector<std::string> copies;  // the backup files made
};
// Like backupdirfile, without flushing: 0, or -1 when the backup failed.
int backupbatchadd(BackupBatch* batch, const char* path, int sort, const char* description);
// Flushes the batch's copies and lists them: 0 or -1; the batch is empty
// afterwards.
int backupbatchfinish(BackupBatch* batch);
