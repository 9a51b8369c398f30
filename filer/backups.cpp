// Backups of the DIR files a run changes, each on the disk before the
// change list names it.
#include "filer/backups.h"

#include <cstdio>
#include <map>

#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/logwindow.h"
#include "lib/colors.h"
#include "lib/fileutil.h"
#include "lib/msgbox.h"
#include "lib/openfiles.h"
#include "platform/dosfs.h"
#include "platform/flushgroup.h"
#include "platform/foldernames.h"

namespace {

void logf(int attr, const char* format, const char* a, const char* b = "") {
  char text[600];
  std::snprintf(text, sizeof text, format, a, b);
  logline(text, attr);
}

}  // namespace

std::string backupname(const char* path, int ordinal) {
  char dir[64];
  std::snprintf(dir, sizeof dir, "%s", defaults.work.backupdir);
  trimtrail(dir, ' ');
  addslash(dir, sizeof dir);
  char extension[8];
  if (ordinal <= 0)
    std::snprintf(extension, sizeof extension, ".BAK");
  else if (ordinal < 100)
    std::snprintf(extension, sizeof extension, ".B%02d", ordinal);
  else
    std::snprintf(extension, sizeof extension, ".%03d", ordinal % 1000);
  return std::string(dir) + dosbasename(path) + extension;
}

std::vector<std::string> backupnames(const std::vector<ChangedDir>& dirs) {
  std::vector<std::string> names;
  std::map<std::string, std::vector<std::string>> byname;
  for (const ChangedDir& d : dirs) {
    std::vector<std::string>& seen = byname[basenamekey(d.path.c_str())];
    size_t i = 0;
    while (i < seen.size() && !samedospath(seen[i], d.path)) i++;
    if (i == seen.size()) seen.push_back(d.path);
    names.push_back(backupname(d.path.c_str(), int(i)));
  }
  return names;
}

namespace {

// The backup of a DIR file the list does not name yet, named as undo will
// name it (by its place among the list's DIR files of that base name), made
// and flushed (flush) or left for the caller to flush. 0, 1 when the list
// names the file already, -1 on failure.
int backupone(const char* path, bool flush, std::string* backup) {
  if (changelisted(path)) return 1;
  logf(clr(10), "Backing up: %s", path);
  char dir[64];
  std::snprintf(dir, sizeof dir, "%s", defaults.work.backupdir);
  trimtrail(dir, ' ');
  if (dir[0] && checkpath(dir, PATH_DIREXISTS, 0) != 0) return -1;
  *backup = backupname(path, changelistordinal(path));
  if (copyfile(path, backup->c_str(), 0, flush) != COPY_OK) return -1;
  dos::notefolderentry(dos::hostpath(backup->c_str()), true);
  if (flush && dos::commitdir(backup->c_str()) != 0) return -1;
  return 0;
}

}  // namespace

int backupdirfile(const char* path, int sort, const char* description) {
  // Outside a run (a pass that did not open the list itself) the line is
  // added to the list as it stands.
  bool opened = false;
  if (changelist.handle < 0) {
    if (holdchangelist() != 0) return -1;
    opened = true;
  }
  // The backup is whole on the disk before its line names it, and the
  // line is there before the DIR file changes.
  std::string backup;
  int r = backupone(path, true, &backup);
  int result = r < 0 || (r == 0 && addchangeddir(path, sort, description) != 0) ? -1 : 0;
  if (opened) closechangelist();
  return result;
}

int backupbatchadd(BackupBatch* batch, const char* path, int sort, const char* description) {
  if (changelist.handle < 0) return -1;
  std::string backup;
  int r = backupone(path, false, &backup);
  if (r != 0) return r < 0 ? -1 : 0;
  batch->copies.push_back(backup);
  batch->lines.push_back(changeddirline(path, sort, description));
  // Listed from now on for this run, so the next DIR file of the same base
  // name gets the next backup name.
  notechangeddir(batch->lines.back());
  return 0;
}

int backupbatchfinish(BackupBatch* batch) {
  int rc = 0;
  if (!batch->copies.empty()) {
    dos::FlushGroup copies;
    for (const std::string& c : batch->copies)
      if (dos::flushadd(&copies, c.c_str()) != 0) rc = -1;
    if (rc == 0 && dos::flushall(copies) != 0) rc = -1;
    if (rc != 0) {
      doserror();
      retrygiveup(batch->copies.front().c_str(), "Writing");
    }
    // Only now are the copies named; the index names them already.
    if (rc == 0 && addchangelines(batch->lines) != 0) rc = -1;
  }
  *batch = BackupBatch{};
  return rc;
}
