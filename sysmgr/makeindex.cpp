// The index rebuild with its progress screen.
#include "sysmgr/makeindex.h"

#include <cstdio>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "sysmgr/stagedindex.h"
#include "sysmgr/sysmgr.h"

namespace {

void showletter(char c, int nth) {
  char text[2] = {c, 0};
  printxy(32 + nth, 10, text, clr(11));
}

}  // namespace

void indexscreen() {
  smscreen("Create Users File Indexes");
  printxy(3, 8, "Loading user names into memory...", clr(13));
}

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
  return result;
}

void makeindex() {
  RegenFlags all;
  all.all();
  if (rebuildindexes(all) != 0) smfailed();
}
