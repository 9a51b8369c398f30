// Indexes written before the rotation and put in place after it.
#include "sysmgr/stagedindex.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/openfiles.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/safereplace.h"
#include "sysmgr/makeindex.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/usersfile.h"

namespace {

std::string stagename(char letter) { return std::string(mainconfig.userindexdir) + "qvxndx.#" + letter; }

int writeletter(char letter, const UserIndexEntry* entries, size_t count) {
  std::vector<uint8_t> data(count * USERINDEXSIZE);
  for (size_t i = 0; i < count; i++) packindexentry(entries[i], data.data() + i * USERINDEXSIZE);
  std::string work = stagename(letter);
  dos::remove(work.c_str());
  int h = createretry(work.c_str(), OPEN_WRITE | SH_DENYALL, 0);
  if (h < 0) return -1;
  trackworkfile(work.c_str());
  int result = 0;
  for (size_t done = 0; done < data.size() && result == 0;) {
    unsigned part = static_cast<unsigned>(std::min<size_t>(data.size() - done, 32768));
    if (writeretry(h, data.data() + done, part) != 0) result = -1;
    done += part;
  }
  if (result == 0 && dos::commit(h) != 0) {
    doserror();
    retrygiveup(work.c_str(), "Writing");
    result = -1;
  }
  dosclose(h);
  return result;
}

}  // namespace

void stageuser(StagedIndexes* s, long recno, const UserRecord& rec) {
  UserIndexEntry e;
  e.recno = static_cast<uint16_t>(recno);
  std::copy_n(reinterpret_cast<const char*>(rec.raw), USERNAMESIZE, e.name);
  s->entries.push_back(e);
}

int writestaged(StagedIndexes* s) {
  if (static_cast<long>(s->entries.size()) + 1 > INDEXMAXRECORDS) {
    smmessage("The users file is too long for the name indexes (65,535 users)", "Nothing was changed");
    return -1;
  }
  printxy(3, 14, "Writing the name indexes...", clr(13));
  std::sort(s->entries.begin(), s->entries.end(), indexorder);
  s->staged = true;
  size_t at = 0;
  for (char c = 'A'; c <= 'Z'; c++) {
    while (at < s->entries.size() && static_cast<uint8_t>(s->entries[at].name[0]) < static_cast<uint8_t>(c)) at++;
    size_t end = at;
    while (end < s->entries.size() && s->entries[end].name[0] == c) end++;
    if (writeletter(c, s->entries.data() + at, end - at) != 0) {
      dropstaged(s);
      return -1;
    }
    at = end;
  }
  return 0;
}

int placestaged(StagedIndexes* s) {
  int failed = 0;
  for (char c = 'A'; c <= 'Z' && !failed; c++) {
    std::string work = stagename(c);
    if (dos::replaceheld(work.c_str(), indexfilename(mainconfig.userindexdir, c).c_str()) != 0) failed = 1;
    else untrackworkfile(work.c_str());
  }
  if (!failed) {
    dos::commitdir(indexfilename(mainconfig.userindexdir, 'A').c_str());
    s->staged = false;
    return 0;
  }
  dropstaged(s);
  const char* why = nullptr;
  if (swapbackup(&why) != 0) {
    smmessage("The new indexes could not be put in place and the users file could not be put back:", why);
    return -1;
  }
  RegenFlags all;
  all.all();
  rebuildindexes(all);
  smmessage("The new indexes could not be put in place: the users file was put back as it was");
  return -1;
}

void dropstaged(StagedIndexes* s) {
  if (!s->staged) return;
  for (char c = 'A'; c <= 'Z'; c++) {
    std::string work = stagename(c);
    dos::remove(work.c_str());
    untrackworkfile(work.c_str());
  }
  s->staged = false;
}
