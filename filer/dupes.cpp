// Duplicate check within the changed DIR files: every pair of entries naming
// the same file (compared byte for byte) is shown, and the one the sysop
// drops leaves the rewritten file together with its secondary lines.
#include "filer/dupes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "filer/activity.h"
#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/batchpass.h"
#include "filer/logwindow.h"
#include "filer/workfile.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/virtual.h"

namespace {

bool candidate(const DirLine& d) { return d.kind == LINE_FILE && d.file.mark != MARK_DELETE; }

// An entry taking part, with the name it is compared by.
struct Candidate {
  uint32_t index;
  char name[13];
};

// Marks every duplicate the sysop drops; true when one was marked. The names
// are read once, so the pairs are compared in memory and only a pair that
// shares a name is read again from the store (which may lie on disk).
bool scanfile() {
  std::vector<Candidate> entries;
  DirLine a, b;
  for (uint32_t i = 0; i < filer.linecount; i++) {
    if (vread(i, &a) != 0 || !candidate(a)) continue;
    Candidate c{i, {}};
    std::memcpy(c.name, a.file.origname, sizeof c.name);
    c.name[sizeof c.name - 1] = 0;
    entries.push_back(c);
  }
  std::vector<bool> dropped(entries.size(), false);
  bool changed = false;
  for (size_t i = 0; i < entries.size(); i++) {
    if (dropped[i]) continue;
    for (size_t j = i + 1; j < entries.size(); j++) {
      activitystep();
      if (dropped[j] || std::strcmp(entries[i].name, entries[j].name) != 0) continue;
      if (vread(entries[i].index, &a) != 0 || vread(entries[j].index, &b) != 0) continue;
      int answer = askduplicate(a, b);
      if (answer == 1) {
        b.file.mark = MARK_DELETE;
        vwrite(entries[j].index, &b);
        dropped[j] = true;
        changed = true;
      } else if (answer == 2) {
        a.file.mark = MARK_DELETE;
        vwrite(entries[i].index, &a);
        dropped[i] = true;
        changed = true;
        break;
      }
    }
  }
  return changed;
}

}  // namespace

void duplicateline(char* dest, size_t size, int number, const DirFileEntry& e) {
  char date[9];
  formatdirdate(e.date, date);
  int width = 50 - int(std::strlen(e.name));
  if (width < 0) width = 0;
  std::snprintf(dest, size, "%d) %s%9ld %s %-*.*s", number, e.name, long(e.size), date, width, width,
                e.description);
}

int askduplicate(const DirLine& a, const DirLine& b) {
  static const CharSet onetothree[] = {3, 0, '1', '3'};
  char line1[128], line2[128];
  duplicateline(line1, sizeof line1, 1, a.file);
  duplicateline(line2, sizeof line2, 2, b.file);
  char key = ask({{15, "Found Duplicate File Names!", clr(2)}, {17, line1, clr(13)}, {18, line2, clr(13)}}, 20,
                 "Keep which one?  (type 1 or 2, ESC to keep both)", '1', onetothree);
  if (key == 0) return 3;
  int answer = key - '0';
  return answer >= 1 && answer <= 3 ? answer : 3;
}

void checkdupes() {
  std::vector<ChangedDir> dirs;
  if (readchangeddirs(&dirs) != 0) return;
  for (const ChangedDir& dir : dirs) {
    if (retry.retryabort) break;
    const char* path = dir.path.c_str();
    char text[160];
    std::snprintf(text, sizeof text, "Check Dupe: %s", path);
    logline(text, clr(11));
    if (!dirfilereadable(path)) continue;
    vopen(defaults.work.maxeditorlines, sizeof(DirLine));
    logstatus("Reading");
    activitystart('.', 0, 32);
    if (readdirfile(path, 0, 0, 1) == 0 && filer.linecount > 0) {
      logstatus("Scanning");
      activityrestart('.', 0, 256);
      bool changed = scanfile();
      logstatus("");
      if (changed) {
        logstatus("Writing");
        activitystart('.', 0, 32);
        writedirfile(path, 0);
        if (defaults.work.colorize) writedirfile(path, 1);
        logstatus("");
      } else {
        logstatus("No changes made");
      }
    }
    vclose(filer.linecount);
    filer.linecount = 0;
  }
}
