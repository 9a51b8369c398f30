// Index letters held, written under staging names and put in place.
#include "sysmgr/stagedindex.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/notice.h"
#include "lib/openfiles.h"
#include "platform/dosfs.h"
#include "platform/flushgroup.h"
#include "platform/safereplace.h"
#include "sysmgr/sysmgr.h"

namespace {

constexpr long READRECORDS = 256;

std::string stagename(char letter) { return std::string(mainconfig.userindexdir) + "qvxndx.#" + letter; }
std::string lettername(char letter) { return indexfilename(mainconfig.userindexdir, letter); }

void failedon(const std::string& path, const char* what) {
  doserror();
  std::string text = std::string("The name indexes were not changed: ") + what;
  retrygiveup(path.c_str(), text.c_str());
}

int writeall(int h, const std::vector<uint8_t>& data) {
  for (size_t done = 0; done < data.size();) {
    unsigned part = static_cast<unsigned>(std::min<size_t>(data.size() - done, 32768));
    if (writeretry(h, data.data() + done, part) != 0) return -1;
    done += part;
  }
  return 0;
}

}  // namespace

StagedIndexes::StagedIndexes() {
  std::fill_n(current, INDEXLETTERS, -1);
  std::fill_n(made, INDEXLETTERS, false);
  std::fill_n(staged, INDEXLETTERS, -1);
}

void stageuser(StagedIndexes* s, long recno, const UserRecord& rec) {
  UserIndexEntry e;
  e.recno = static_cast<uint16_t>(recno);
  std::copy_n(reinterpret_cast<const char*>(rec.raw), USERNAMESIZE, e.name);
  s->entries.push_back(e);
}

int loadusers(StagedIndexes* s, int handle) {
  int64_t size = dos::filelength(handle);
  long count = size < 0 ? 0 : userrecordcount(size);
  if (count > INDEXMAXRECORDS) {
    char text[100];
    std::snprintf(text, sizeof text, "The users file holds %ld records; an index can number only 65,535", count);
    notice(Notice::error, {{16, text, clr(2)}, {18, "The indexes were not changed", clr(10)}});
    return -1;
  }
  if (size < 0 || dosseek(handle, 0, 0) < 0) return -1;
  s->entries.clear();
  s->entries.reserve(static_cast<size_t>(count));
  std::vector<UserRecord> buf(READRECORDS);
  for (long n = 1; n <= count;) {
    long part = std::min(READRECORDS, count - n + 1);
    unsigned bytes = static_cast<unsigned>(part * USERRECSIZE);
    if (readretry(handle, buf[0].raw, bytes) != static_cast<int>(bytes)) return -1;
    for (long i = 0; i < part; i++) stageuser(s, n + i, buf[static_cast<size_t>(i)]);
    n += part;
  }
  return 0;
}

int holdletters(StagedIndexes* s, const RegenFlags& letters) {
  s->letters = letters;
  s->placed = s->keep = false;
  for (char c = 'A'; c <= 'Z'; c++) {
    int k = c - 'A';
    if (!letters.letter[k]) continue;
    // The letter's file as it is: a node reading it is waited for, and no
    // node opens it again until the new file has its name. A missing file
    // is made (empty) so that a second writer waits here too.
    std::string path = lettername(c);
    int h = dosopen(path.c_str(), OPEN_READ | SH_DENYALL);
    if (h < 0 && fileerror.errcode == 2) {
      h = doscreate(path.c_str(), OPEN_READ | SH_DENYALL, 0);
      if (h >= 0) s->made[k] = true;
    }
    if (h < 0 && (fileerror.errcode == 32 || fileerror.errcode == 33)) h = openretry(path.c_str(), OPEN_READ | SH_DENYALL);
    if (h < 0) {
      if (!retry.retryabort) failedon(path, "its file could not be taken");
      dropletters(s);
      return -1;
    }
    s->current[k] = dos::park(h);
    std::string work = stagename(c);
    // One left by a run cut short says the indexes may not agree: if this
    // run fails too, its name stays for the next start.
    if (dos::getattr(work.c_str()) >= 0) s->keep = true;
    int w = createretry(work.c_str(), OPEN_WRITE | SH_DENYALL, dos::A_OWNERONLY);
    if (w < 0) {
      dropletters(s);
      return -1;
    }
    s->staged[k] = dos::park(w);
    trackworkfile(work.c_str());
  }
  // The staging names are on disk before anything they stand for changes.
  if (dos::commitdir(lettername('A').c_str()) != 0) {
    failedon(mainconfig.userindexdir, "the folder could not be flushed");
    dropletters(s);
    return -1;
  }
  return 0;
}

int writestaged(StagedIndexes* s, const char* withfile) {
  std::sort(s->entries.begin(), s->entries.end(), indexorder);
  dos::FlushGroup group;
  auto write = [s, &group](char c, int nth, const UserIndexEntry* first, size_t count) {
    if (s->progress) s->progress(c, nth);
    int k = c - 'A';
    int h = dos::unpark(s->staged[k]);
    if (h < 0) return -1;
    int written = writeall(h, packentries(first, count));
    s->staged[k] = dos::park(h);
    if (written != 0) return -1;
    std::string path = stagename(c);
    if (dos::flushadd(&group, path.c_str()) == 0) return 0;
    failedon(path, "a new file could not be flushed");
    return -1;
  };
  int result = forletterruns(s->letters, s->entries, write);
  if (result == 0 && withfile && dos::flushadd(&group, withfile) != 0) {
    failedon(withfile, "a new file could not be flushed");
    result = -1;
  }
  // Every file is written first, then all are flushed together: one flush of
  // the disk for the group instead of one for each file.
  if (result == 0 && dos::flushall(group) != 0) {
    failedon(mainconfig.userindexdir, "the new files could not be flushed");
    result = -1;
  }
  return result;
}

int placestaged(StagedIndexes* s) {
  for (char c = 'A'; c <= 'Z'; c++) {
    int k = c - 'A';
    if (!s->letters.letter[k] || s->staged[k] < 0) continue;
    std::string work = stagename(c), target = lettername(c);
    // A passing fault gets a second try; the file is still held.
    if (dos::replaceheld(work.c_str(), target.c_str()) != 0 &&
        dos::replaceheld(work.c_str(), target.c_str()) != 0) {
      // What is left under the staging names makes the next start rebuild.
      s->keep = true;
      doserror();
      retrygiveup(target.c_str(), "The name index could not be put in place; the indexes are rebuilt at the next start");
      return -1;
    }
    untrackworkfile(work.c_str());
    s->made[k] = false;
  }
  s->placed = true;
  if (dos::commitdir(lettername('A').c_str()) != 0) {
    doserror();
    retrygiveup(mainconfig.userindexdir, "The name indexes were written but could not be flushed to disk");
    return -1;
  }
  return 0;
}

void dropletters(StagedIndexes* s) {
  for (char c = 'A'; c <= 'Z'; c++) {
    int k = c - 'A';
    if (s->staged[k] >= 0) {
      dos::letgo(s->staged[k]);
      s->staged[k] = -1;
      if (!s->placed && !s->keep) {
        std::string work = stagename(c);
        dos::removeheld(work.c_str());
        untrackworkfile(work.c_str());
      }
    }
    if (s->current[k] >= 0) {
      // A file made only to be held goes again: the letter had none.
      if (s->made[k] && !s->keep) dos::removeheld(lettername(c).c_str());
      dos::letgo(s->current[k]);
      s->current[k] = -1;
    }
    s->made[k] = false;
  }
}

int replaceletters(StagedIndexes* s, const RegenFlags& letters) {
  if (holdletters(s, letters) != 0) return -1;
  int result = writestaged(s) == 0 && placestaged(s) == 0 ? 0 : -1;
  dropletters(s);
  return result;
}

bool stagingleft() {
  for (char c = 'A'; c <= 'Z'; c++) {
    std::string work = stagename(c);
    if (dos::getattr(work.c_str()) < 0) continue;
    int h = dos::open(work.c_str(), OPEN_READ | SH_DENYALL);
    if (h >= 0) {
      dos::close(h);
      return true;
    }
  }
  return false;
}
