// The batch pass: every DIR file of the change list (or, for a nightly run,
// every DIR file of the board, backed up first) sorted by its order and
// colorized, its rewritten files written in groups flushed together.
#include "filer/batchpass.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "config/datafile.h"
#include "filer/activity.h"
#include "filer/changelist.h"
#include "filer/colorcopy.h"
#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/backups.h"
#include "filer/logwindow.h"
#include "filer/passahead.h"
#include "filer/process.h"
#include "filer/sortorder.h"
#include "filer/workfile.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/keyboard.h"
#include "lib/openfiles.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"
#include "platform/faultpoint.h"
#include "platform/flushgroup.h"

namespace {

// A DIR file the pass could not handle: said in the log and, unattended,
// on standard error, and the run ends with exit code 1.
void passfailure(const char* format, const char* path) {
  char text[400];
  std::snprintf(text, sizeof text, format, path);
  logline(text, clr(2));
  if (unattended()) batcherrorf("qvxfiler: %s", text);
  filer.exitcode = 1;
}

// Lines the store takes for a listing of the pass.
uint32_t passcapacity(const std::string& data) {
  // Unattended, a listing longer than the editor takes is sorted all the
  // same; the store holds every line.
  uint32_t capacity = defaults.work.maxeditorlines;
  if (unattended()) capacity = std::max<uint32_t>(capacity, countdirlines(data) + 1);
  return capacity;
}

}  // namespace

// The reader would take a file it cannot open for a missing one and offer to
// create it; a file another program holds meets the retry policy here first.
bool dirfilereadable(const char* path) {
  if (dos::getattr(path) < 0) return true;
  BufFile f{};
  if (bopenretry(path, OPEN_READ | SH_DENYNONE, &f) != 0) return false;
  bclose(&f);
  return true;
}

int preparelisting(const std::string& text, int order, bool color, PreparedListing* out) {
  vopen(passcapacity(text), sizeof(DirLine));
  virtualstore.nospill = 1;
  int rc = storedirlines(text, "", 0, 0, 0);
  if (rc == 0) {
    out->sorted = order >= SORT_NAME_UP && order <= SORT_DATE_DOWN && sortablelines() > 0;
    if (out->sorted) sortdirlines(order);
    if (formatlistings(out->sorted ? &out->plain : nullptr, color ? &out->color : nullptr) != 0) rc = -1;
  }
  vclose(filer.linecount);
  filer.linecount = 0;
  return rc;
}

namespace {

// A DIR file of the pass whose rewritten listing and colour copy are written
// and wait for their group's flush before they take their places.
struct PassDir {
  std::string path;
  std::string plainwork;  // "" when the listing is not rewritten
  std::string colorwork;  // "" when no colour copy is written
};

// The pass writes the files of up to GROUPDIRS DIR files (or GROUPBYTES of
// text), flushes them together, renames them, then flushes their folders
// together: a crash leaves each file old or new, and the disk is flushed
// twice per group instead of twice per file.
constexpr size_t GROUPDIRS = 32;
constexpr uint64_t GROUPBYTES = uint64_t(64) << 20;

struct PassGroup {
  std::vector<PassDir> dirs;
  std::set<std::string> hosts;  // the DIR files waiting, by host path
  std::set<std::string> works;  // their work files, by workkey
  uint64_t bytes = 0;
};

// A work file as DOS sees its name: the DIR file's folder and the work
// name's last part in upper case. "GAMES.1" and "GAMES.2", or "FILES.TXT"
// and its colour copy "FILES.TXTG", share one work name.
std::string workkey(const std::string& host, const std::string& work) {
  std::string key = host.substr(0, host.rfind('/') + 1);
  size_t base = work.find_last_of("\\/:");
  for (char c : work.substr(base == std::string::npos ? 0 : base + 1)) key += char(toupper(static_cast<unsigned char>(c)));
  return key;
}

void finishgroup(PassGroup* g) {
  if (g->dirs.empty()) return;
  dos::FlushGroup written;
  bool flushed = true;
  for (const PassDir& d : g->dirs)
    for (const std::string* w : {&d.plainwork, &d.colorwork})
      if (!w->empty() && dos::flushadd(&written, w->c_str()) != 0) flushed = false;
  if (flushed && dos::flushall(written) != 0) flushed = false;
  if (!flushed) doserror();
  // Fault trials stop here: the group's files are on disk, none in place yet.
  if (flushed) proc::faultpoint("pass-renaming");
  dos::FlushGroup placed;
  for (PassDir& d : g->dirs) {
    const char* path = d.path.c_str();
    std::string colorpath = d.path + "G";
    if (!flushed) {
      passfailure(d.plainwork.empty() ? "Unchanged : unable to write %sG" : "Unchanged : unable to write %s", path);
      dropwork(d.plainwork);
      dropwork(d.colorwork);
      continue;
    }
    // The colour copy shows the listing: when the sorted listing could
    // not take its place, the copy does not either.
    if (!d.plainwork.empty()) {
      if (putinplace(d.plainwork, d.path) != 0) {
        passfailure("Unchanged : unable to write %s", path);
        dropwork(d.plainwork);
        dropwork(d.colorwork);
        continue;
      }
      untrackworkfile(d.plainwork.c_str());
      dos::flushadd(&placed, path);
    }
    if (!d.colorwork.empty()) {
      if (putinplace(d.colorwork, colorpath) != 0) {
        passfailure("Unchanged : unable to write %sG", path);
        dropwork(d.colorwork);
        continue;
      }
      untrackworkfile(d.colorwork.c_str());
      dos::flushadd(&placed, colorpath.c_str());
    }
  }
  if (dos::flushall(placed) != 0) {
    doserror();
    for (const PassDir& d : g->dirs) passfailure("Not flushed to disk: %s", d.path.c_str());
  }
  *g = PassGroup{};
}

// Reads, sorts and writes one DIR file of the changed list into the group;
// the helper may have made its text already (job index).
void passdir(const ChangedDir& dir, size_t index, bool sort, bool color, PassGroup* group) {
  const char* path = dir.path.c_str();
  int order = dir.sort;
  char text[400];
  if (sort)
    std::snprintf(text, sizeof text, "Sorting   : %s by %s (%sscending)", path, order % 2 ? "Name" : "Date",
                  order <= 2 ? "A" : "De");
  else
    std::snprintf(text, sizeof text, "Colorizing: %s", path);
  logline(text, clr(11));
  // A file that cannot be opened meets the retry policy as it is read.
  bool missing = dos::getattr(path) < 0;
  if (!missing && !dos::isfile(path)) {
    passfailure("Not a regular file, left alone: %s", path);
    return;
  }
  // The same file twice in one group would be read before its first
  // rewrite took its place, and two files of one work name would write
  // over each other's work file.
  std::string host = dos::hostpath(path);
  std::string colorpath = dir.path + "G";
  std::string plainkey = workkey(host, workname(path)), colorkey = workkey(host, workname(colorpath.c_str()));
  if (group->hosts.count(host) || group->works.count(plainkey) || group->works.count(colorkey)) finishgroup(group);
  logstatus("Reading");
  activitystart('.', 0, 32);
  static std::string data;  // kept from file to file
  data.clear();
  int read = -1;
  AheadResult ready;
  bool prepared = false;
  if (missing) {
    vopen(defaults.work.maxeditorlines, sizeof(DirLine));
    read = readdirfile(path, 0, 0, 1);
  } else if (readdirdata(path, &data) == 0) {
    prepared = aheadtake(index, data, &ready);
    if (prepared) {
      read = 0;
    } else {
      vopen(passcapacity(data), sizeof(DirLine));
      read = storedirlines(data, path, 0, 0, 1);
    }
  }
  if (read != 0) passfailure("Cannot be read, left as it was: %s", path);
  if (read == 0) {
    bool sorted = prepared && ready.sorted;
    if (!prepared && sort && sortablelines() > 0) {
      logstatus("Sorting");
      activityrestart('.', 0, 256);
      sortdirlines(order);
      sorted = true;
    }
    logstatus("Writing");
    activityrestart('.', 0, 32);
    PassDir pending{dir.path, "", ""};
    const std::string_view* plaintext = prepared ? &ready.plain : nullptr;
    const std::string_view* colortext = prepared ? &ready.color : nullptr;
    // Both texts are made in one pass over the store; where that fails
    // each is written from the store as before.
    static PreparedListing own;  // kept from file to file
    std::string_view ownplain, owncolor;
    own.plain.clear();
    own.color.clear();
    if (!prepared && formatlistings(sorted ? &own.plain : nullptr, color ? &own.color : nullptr) == 0) {
      ownplain = own.plain;
      owncolor = own.color;
      plaintext = &ownplain;
      colortext = &owncolor;
    }
    // The colour copy shows the listing: when the sorted listing could
    // not be written, the copy is not written from it either.
    // A listing whose colour copy has its work name is put in place at
    // once, before the copy's work file is written.
    bool alone = sorted && color && plainkey == colorkey;
    if (alone && writeinplace(path, 0, plaintext) != 0) {
      passfailure("Unchanged : unable to write %s", path);
    } else if (!alone && sorted && writework(path, 0, &pending.plainwork, plaintext) != 0) {
      pending.plainwork.clear();
      passfailure("Unchanged : unable to write %s", path);
    } else if (color && writework(path, 1, &pending.colorwork, colortext) != 0) {
      pending.colorwork.clear();
      passfailure("Unchanged : unable to write %sG", path);
    }
    if (!pending.plainwork.empty() || !pending.colorwork.empty()) {
      group->bytes += data.size() * (1 + !pending.colorwork.empty() * 2);
      group->hosts.insert(host);
      if (!pending.plainwork.empty()) group->works.insert(plainkey);
      if (!pending.colorwork.empty()) group->works.insert(colorkey);
      group->dirs.push_back(std::move(pending));
    }
  }
  if (!prepared) vclose(filer.linecount);
  filer.linecount = 0;
  logstatus("");
  if (group->dirs.size() >= GROUPDIRS || group->bytes >= GROUPBYTES) finishgroup(group);
}

}  // namespace


int changedpass() {
  std::vector<ChangedDir> dirs;
  if (readchangeddirs(&dirs) != 0) return -1;
  std::vector<AheadJob> jobs(dirs.size());
  for (size_t i = 0; i < dirs.size(); i++) {
    int order = dirs[i].sort;
    jobs[i].path = dirs[i].path;
    jobs[i].order = order >= 1 && order <= 4 ? order : 0;
    jobs[i].color = defaults.work.colorize && !dirs[i].nocolor;
  }
  aheadstart(jobs);
  PassGroup group;
  for (size_t i = 0; i < dirs.size(); i++) {
    if (retry.retryabort) break;
    bool sort = jobs[i].order != 0;
    if (sort || jobs[i].color) passdir(dirs[i], i, sort, jobs[i].color, &group);
    aheadfinish(i);
    if (escpressed()) {
      processlog.abort = true;
      break;
    }
  }
  aheadstop();
  // Every file written is put in place, an interrupted pass included.
  finishgroup(&group);
  return 0;
}

void sortcolorizeall(int sort) {
  if (!unattended()) {
    char answer = ask({}, 20, "Sort DIR files before colorizing (ESC to abort)", 'N', cs_yesno);
    if (answer == 0) return;
    sort = answer == 'Y';
  }
  defaults.work.colorize = 1;
  if (openchangelist() != 0) {
    runfailed("Unchanged : the change list changed.lst cannot be had; nothing sorted or colorized");
    return;
  }

  drawlogwindow();
  printxy(1, 3, "Sort / Colorize DIR Files", clr(10));
  processlog.abort = false;
  setloglinecount(0);
  processlog.continuous = defaults.work.nonstop != 0;

  // Nothing of this list is backed up: undo must not copy older backups over
  // these DIR files.
  bool failed = !sort && addnoundomark() != 0;
  bool stopped = failed;
  // The backups are made as the scan finds the DIR files and listed in
  // batches, each batch flushed to disk together before its lines.
  constexpr size_t BACKUPBATCH = 64;
  BackupBatch batch;
  for (int c = 0; !stopped && mainconfig.conftable && c <= mainconfig.numconf; c++) {
    int count = c < int(filer.dircount.size()) ? filer.dircount[size_t(c)] : 0;
    int highest = count + (mainconfig.conftable[c].privuploads ? 0 : 1);
    for (int d = 1; !stopped && d <= highest; d++) {
      DirEntry entry;
      bool listing = getdirentry(c, d, &entry) == 0 && entry.path[0] && dos::getattr(entry.path) >= 0;
      if (listing && !dos::isfile(entry.path)) {
        passfailure("Not a regular file, left alone: %s", entry.path);
        listing = false;
      }
      if (listing) {
        if (sort) {
          failed = backupbatchadd(&batch, entry.path, entry.sort, entry.description) != 0;
          if (batch.copies.size() >= BACKUPBATCH && backupbatchfinish(&batch) != 0) failed = true;
        } else if (!changelisted(entry.path)) {
          failed = addchangeddir(entry.path, 0, entry.description) != 0;
        }
        stopped = failed;
      }
      if (retry.retryabort || escpressed()) stopped = true;
    }
  }
  // The backups made so far are listed even when the scan stopped.
  if (backupbatchfinish(&batch) != 0) failed = stopped = true;
  if (failed && !retry.retryabort) runfailed("Unchanged : the DIR files could not all be backed up; nothing sorted");
  // The list stays held through the pass: a second run meets the retry
  // policy instead of emptying it and writing the same work files.
  if (!stopped) changedpass();
  closechangelist();
  if (!unattended() && !retry.retryabort)
    logend(stopped ? "Stopped, nothing sorted; the backups made are listed in"
                   : processlog.abort ? "Stopped; the DIR files done so far are listed in"
                                      : "Done; the DIR files sorted/colorized are listed in",
           CHANGELISTNAME);
}
