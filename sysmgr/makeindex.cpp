// The index rebuild with its progress screen.
#include "sysmgr/makeindex.h"

#include <cstdio>
#include <string>

#include "config/mainconfig.h"
#include "config/userrecord.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/stagedindex.h"
#include "sysmgr/sysmgr.h"

namespace {

// This lets makeindex report the count after rebuildindexes returns. It is set whether or not the
// rebuild succeeded.
long lastcount = 0;  // users the last rebuild read

// The letters row's label starts at column 3 and is 29 characters long, so letter nth lands at
// column 32 + nth, with 'A' at 32.
void showletter(char c, int nth) {
  char text[2] = {c, 0};
  printxy(32 + nth, 10, text, clr(11));
}

}  // namespace

void indexscreen() {
  smscreen("Create Users File Indexes");
  printxy(3, 8, "Loading user names into memory...", clr(13));
}

// The first letter's call also labels the sorting, writing and letters rows, so they appear once
// writing starts.
void indexprogress(char c, int nth) {
  if (nth == 0) {
    printxy(34, 8, "   Sorting...", clr(13));
    printxy(45, 8, "   Writing...", clr(13));
    printxy(3, 10, "Creating Users File Indexes: ", clr(13));
  }
  showletter(c, nth);
}

namespace {

// The letters are taken before the users file is read, so that a rename in
// the editor of another copy either is in what is read or waits.
int rebuild(int handle, const RegenFlags& flags, void (*progress)(char, int)) {
  // The steps run in order and stop at the first failure. The held letters are released on every
  // path once holdletters succeeded.
  StagedIndexes s;
  s.progress = progress;
  if (holdletters(&s, flags) != 0) return -1;
  int result = loadusers(&s, handle) == 0 && writestaged(&s) == 0 && placestaged(&s) == 0 ? 0 : -1;
  dropletters(&s);
  return result;
}

}  // namespace

int rebuildfrom(int handle, const RegenFlags& flags) { return rebuild(handle, flags, nullptr); }

int rebuildindexes(const RegenFlags& flags) {
  indexscreen();
  // The file is opened deny-none, so other nodes keep using it. The record count comes from the
  // file's length.
  int h = openretry(mainconfig.usersname, OPEN_READ | SH_DENYNONE);
  if (h < 0) return -1;
  long count = userrecordcount(dos::filelength(h));
  int result = rebuild(h, flags, indexprogress);
  dosclose(h);
  if (unattended()) {
    if (result == 0)
      batchnotef("Users file indexes created: %ld users", count);
    else
      batcherror("Users file indexes: a letter's file could not be written");
  }
  lastcount = count;
  return result;
}

void makeindex() {
  RegenFlags all;
  all.all();
  int result = rebuildindexes(all);
  if (result != 0) smfailed();
  if (unattended()) return;
  char line[80];
  if (result == 0)
    std::snprintf(line, sizeof line, "Users file indexes created: %ld user%s", lastcount, lastcount == 1 ? "" : "s");
  else
    std::snprintf(line, sizeof line, "Users file indexes: not all could be written (see the error shown)");
  // This names the A file's path and "to Z" to cover all 26 letter files.
  std::string where = shownpath("In " + dos::hostpath(indexfilename(mainconfig.userindexdir, 'A').c_str()) + " to Z");
  notice(result == 0 ? Notice::info : Notice::error,
         {{16, line, clr(result == 0 ? 13 : 2)}, {18, where.c_str(), clr(10)}});
}
