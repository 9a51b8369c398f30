// The index rebuild with its progress screen.
#include "sysmgr/makeindex.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "sysmgr/sysmgr.h"

namespace {

constexpr long READRECORDS = 256;

void showletter(char c, int nth) {
  char text[2] = {c, 0};
  printxy(32 + nth, 10, text, clr(11));
}

}  // namespace

int rebuildindexes(const RegenFlags& flags) {
  smscreen("Create Users File Indexes");
  int h = openretry(mainconfig.usersname, OPEN_READ | SH_DENYNONE);
  if (h < 0) return -1;
  long size = dos::filelength(h);
  long count = userrecordcount(size);
  if (count > INDEXMAXRECORDS) {
    dosclose(h);
    char text[100];
    std::snprintf(text, sizeof text, "The users file holds %ld records; an index can number only 65,535", count);
    smmessage(text, "The indexes were not changed");
    return -1;
  }
  printxy(3, 8, "Loading user names into memory...", clr(13));
  // At most 65,535 entries of 27 bytes: held in memory whole.
  std::vector<UserIndexEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  std::vector<uint8_t> buf(READRECORDS * USERRECSIZE);
  int result = 0;
  for (long n = 1; n <= count && result == 0;) {
    long part = std::min(READRECORDS, count - n + 1);
    unsigned bytes = static_cast<unsigned>(part * USERRECSIZE);
    if (readretry(h, buf.data(), bytes) != static_cast<int>(bytes)) {
      result = -1;
      break;
    }
    for (long i = 0; i < part; i++) {
      UserIndexEntry e;
      e.recno = static_cast<uint16_t>(n + i);
      std::copy_n(reinterpret_cast<const char*>(buf.data() + i * USERRECSIZE), USERNAMESIZE, e.name);
      entries.push_back(e);
    }
    n += part;
  }
  dosclose(h);
  if (result != 0) return -1;
  printxy(34, 8, "   Sorting...", clr(13));
  std::sort(entries.begin(), entries.end(), indexorder);
  printxy(45, 8, "   Writing...", clr(13));
  printxy(3, 10, "Creating Users File Indexes: ", clr(13));
  result = writeindexes(mainconfig.userindexdir, flags, entries, showletter);
  if (sm.batchmode) {
    if (result == 0)
      std::printf("Users file indexes created: %ld users\n", count);
    else
      std::fprintf(stderr, "Users file indexes: a letter's file could not be written\n");
  }
  return result;
}

void makeindex() {
  RegenFlags all;
  all.all();
  if (rebuildindexes(all) != 0) smfailed();
}
