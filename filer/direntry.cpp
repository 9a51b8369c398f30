// DIR numbers to DIRs: 0 is the conference's private upload DIR, 1 to N the
// records of its DIR.LST, anything above N its public upload DIR; the
// off-line conference is the defaults' off-line directory.
#include "filer/direntry.h"

#include <cstdio>
#include <cstring>

#include "config/datafile.h"
#include "config/listfiles.h"
#include "filer/boardcheck.h"
#include "filer/defaults.h"
#include "filer/filer.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"

namespace {

// Reads the one DIR.LST record for DIR number dir: DIR 1 is the record at offset 0, and DIR 3 is
// the one at twice the record size. On any failure it returns -1 before touching out. A failure
// here means the file is not a regular file, cannot be opened, cannot be seeked, or is too short.
int readdirlist(const char* listpath, int dir, DirEntry* out) {
  // Anything but a regular file is refused before it is opened.
  if (notregular(listpath)) return -1;
  int h = openretry(listpath, OPEN_READ | SH_DENYWRITE);
  if (h < 0) return -1;
  if (dosseek(h, int32_t(dir - 1) * DIRLISTRECSIZE, 0) < 0) {
    dosclose(h);
    return -1;
  }
  uint8_t raw[DIRLISTRECSIZE];
  int n = readretry(h, raw, sizeof raw);
  dosclose(h);
  // A record cut short means DIR.LST shrank under us: no entry to trust.
  if (n != DIRLISTRECSIZE) return -1;
  DirListRecord rec{};
  unpackdirlist(raw, &rec);
  copystring(out->path, sizeof out->path, rec.dirfile);
  copystring(out->subdirectory, sizeof out->subdirectory, rec.dirpath);
  copystring(out->description, sizeof out->description, rec.dirdesc);
  out->sort = rec.dirsort;
  return 0;
}

}  // namespace

// Clears out first, so any field a branch leaves unset stays empty, with sort 0.
int getdirentry(int conf, int dir, DirEntry* out) {
  std::memset(out, 0, sizeof *out);
  // The off-line conference is checked before the range test, so it is found even above numconf;
  // the DIR number is ignored for it.
  if (conf == OFFLINE_CONF) {
    copystring(out->subdirectory, sizeof out->subdirectory, defaults.work.offlinedir);
    // Trailing blanks go before the backslash is added: "D:\OFFLINE   " becomes "D:\OFFLINE\".
    trimtrail(out->subdirectory, ' ');
    addslash(out->subdirectory, sizeof out->subdirectory);
    copystring(out->description, sizeof out->description, "OFF-LINE directory");
    return 0;
  }
  if (conf < 0 || conf > mainconfig.numconf || !mainconfig.conftable) return -1;
  const ConferenceEntry& c = mainconfig.conftable[conf];
  // A conference with no count has no DIR.LST records, so every number above 0 selects its public
  // upload DIR.
  int count = conf < int(filer.dircount.size()) ? filer.dircount[size_t(conf)] : 0;
  if (dir == 0) {
    copystring(out->subdirectory, sizeof out->subdirectory, c.privuploaddir);
    copystring(out->path, sizeof out->path, c.privdirfile);
    std::snprintf(out->description, sizeof out->description, "%s PRIVATE upload", c.confname);
    out->sort = c.privsort;
  } else if (dir > count) {
    copystring(out->subdirectory, sizeof out->subdirectory, c.pubuploaddir);
    copystring(out->path, sizeof out->path, c.pubdirfile);
    std::snprintf(out->description, sizeof out->description, "%s upload", c.confname);
    out->sort = c.pubsort;
  } else if (readdirlist(c.dirlist, dir, out) != 0) {
    return -1;
  }
  // The fields are blank-padded: "D:\GAMES\PRIVUP  " comes out as "D:\GAMES\PRIVUP".
  trimtrail(out->path, ' ');
  trimtrail(out->subdirectory, ' ');
  trimtrail(out->description, ' ');
  // Only the DIR file path gets the RAM-disk rewrite; the subdirectory is kept as stored.
  rampath(out->path);
  return 0;
}
