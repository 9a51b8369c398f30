// The change list "changed.lst": writing its lines while a run works,
// reading them back whole, the DIR file backups it names, undoing a run from
// its last line to its first, and the message log the runs write to.
#include "filer/changelist.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "config/listfileio.h"
#include "filer/defaults.h"
#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/flushgroup.h"
#include "platform/foldernames.h"
#include "platform/textutil.h"
#include "lib/openfiles.h"
#include "platform/terminal.h"

ChangeListState changelist;
LogState processlog;

namespace {

constexpr int LOGLEFT = 1, LOGRIGHT = 78, LOGTOP = 5, LOGBOTTOM = 19;

bool startswith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// DOS names: one file under any spelling of its path.
bool samepath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i] == '/' ? '\\' : char(toupper(static_cast<unsigned char>(a[i])));
    char y = b[i] == '/' ? '\\' : char(toupper(static_cast<unsigned char>(b[i])));
    if (x != y) return false;
  }
  return true;
}

// The text after the last separator, or after the drive colon.
std::string basepart(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; p++)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  return base;
}

// The lines of the list file as the suite reads every list, each without
// its line end (CR LF, LF or CR); ended tells whether the last one had one.
int readlistlines(std::vector<std::string>* lines, bool* ended) {
  BufFile f{};
  if (bopenretry(CHANGELISTNAME, OPEN_READ | SH_DENYNONE, &f) != 0) return -1;
  std::string line;
  while (readwholeline(&f, &line) == 0) lines->push_back(line);
  uint8_t last = '\n';
  if (bseek(&f, -1, 2) >= 0 && bread(&last, 1, &f) != 1) last = '\n';
  *ended = last == '\r' || last == '\n';
  bclose(&f);
  return 0;
}

// The lines of the list as it stands: the open list writes straight to the
// file, so the file is the list.
void currentlines(std::vector<std::string>* lines) { readchangelines(lines); }

// The form of a path samepath compares.
std::string pathkey(const std::string& path) {
  std::string k = path;
  for (char& c : k) c = c == '/' ? '\\' : char(toupper(static_cast<unsigned char>(c)));
  return k;
}

void indexline(const std::string& line) {
  ChangedDir d;
  if (!parsechangeddir(line, &d)) return;
  if (!changelist.listed.insert(pathkey(d.path)).second) return;
  changelist.byname[upper(basepart(d.path.c_str()))].push_back(d.path);
}

// The index of the held list, built from its text once.
void ensureindex() {
  if (changelist.indexed || changelist.handle < 0) return;
  changelist.listed.clear();
  changelist.byname.clear();
  std::vector<std::string> lines;
  currentlines(&lines);
  for (const std::string& l : lines) indexline(l);
  changelist.indexed = true;
}

void dropindex() {
  changelist.indexed = false;
  changelist.listed.clear();
  changelist.byname.clear();
}

void logf(int attr, const char* format, const char* a, const char* b = "") {
  char text[600];
  std::snprintf(text, sizeof text, format, a, b);
  logline(text, attr);
}

// An undo record: "== from to to" or "=+ from to to".
bool parsemove(const std::string& line, std::string* from, std::string* to) {
  if (line.size() < 4) return false;
  std::string rest = line.substr(3);
  size_t blank = rest.find(' ');
  if (blank == std::string::npos || rest.compare(blank, 4, " to ") != 0) return false;
  *from = rest.substr(0, blank);
  *to = rest.substr(blank + 4);
  return !from->empty() && !to->empty();
}

bool fileexists(const std::string& path) {
  int attr = dos::getattr(path.c_str());
  return attr >= 0 && !(attr & dos::A_DIR);
}

long filesize(const std::string& path) {
  int h = dos::open(path.c_str(), OPEN_READ | SH_DENYNONE);
  if (h < 0) return -1;
  long size = dos::filelength(h);
  dos::close(h);
  return size;
}

// ---- writing ----

// Held deny-write from here to closechangelist: readers may look, a second
// run meets a sharing violation and the retry policy. An existing list is
// emptied only once it is held.
int openlist(bool empty) {
  closechangelist();
  if (!fileexists(CHANGELISTNAME)) {
    int h = dos::create(CHANGELISTNAME, 0);
    if (h >= 0) dos::close(h);
  }
  int h = openretry(CHANGELISTNAME, OPEN_RDWR | SH_DENYWRITE);
  if (h < 0) return -1;
  bool ok = empty ? dosseek(h, 0, 0) == 0 && dos::truncate(h) == 0 && dos::commit(h) == 0 : dosseek(h, 0, 2) >= 0;
  if (!ok) {
    doserror();
    retrygiveup(CHANGELISTNAME, "Writing");
    dosclose(h);
    return -1;
  }
  if (empty) dos::commitdir(CHANGELISTNAME);
  changelist.handle = h;
  dropindex();
  if (empty) changelist.indexed = true;
  return 0;
}

}  // namespace

int openchangelist(bool processing) {
  if (openlist(true) != 0) return -1;
  if (processing && addchangeline(RUNSTARTMARK) != 0) {
    closechangelist();
    return -1;
  }
  return 0;
}

int holdchangelist() {
  if (changelist.handle >= 0) return 0;
  return openlist(false);
}

void closechangelist() {
  if (changelist.handle < 0) return;
  dosclose(changelist.handle);
  changelist.handle = -1;
  dropindex();
}

namespace {

// Text mode on DOS: the list's lines end CR LF on disk. The lines are on
// the disk before the changes they record are made.
int addlines(const std::vector<std::string>& texts) {
  if (changelist.handle < 0) return -1;
  if (texts.empty()) return 0;
  std::string data;
  for (const std::string& t : texts) data += t + "\r\n";
  if (writeretry(changelist.handle, data.data(), unsigned(data.size())) != 0) {
    dropindex();
    return -1;
  }
  if (changelist.indexed)
    for (const std::string& t : texts) indexline(t);
  if (dos::commit(changelist.handle) != 0) {
    doserror();
    retrygiveup(CHANGELISTNAME, "Writing");
    return -1;
  }
  return 0;
}

}  // namespace

int addchangeline(const char* text) { return addlines({std::string(text)}); }

int markcomplete() { return addchangeline(RUNENDMARK); }

int addnoundomark() { return addchangeline(NOUNDOMARK); }

namespace {

std::string dirline(const char* path, int sort, const char* description) {
  char line[300];
  bool upload = description && std::strstr(description, " upload");
  std::snprintf(line, sizeof line, "%s %s%d", path, upload ? " *nc* " : "", sort);
  return line;
}

}  // namespace

int addchangeddir(const char* path, int sort, const char* description) {
  return addchangeline(dirline(path, sort, description).c_str());
}

bool changelisted(const char* path) {
  ensureindex();
  if (changelist.indexed) return changelist.listed.count(pathkey(path)) != 0;
  std::vector<std::string> lines;
  currentlines(&lines);
  ChangedDir d;
  for (const std::string& l : lines)
    if (parsechangeddir(l, &d) && samepath(d.path, path)) return true;
  return false;
}

// ---- reading ----

int readchangelines(std::vector<std::string>* lines, bool wholeonly) {
  lines->clear();
  if (!fileexists(CHANGELISTNAME)) return -1;
  bool ended = true;
  if (readlistlines(lines, &ended) != 0) return -1;
  // A last line without its end was being written when the run stopped.
  if (wholeonly && !ended && !lines->empty()) lines->pop_back();
  return 0;
}

bool parsechangeddir(const std::string& line, ChangedDir* dir) {
  if (line.empty() || line[0] == '-' || line[0] == '=' || line[0] == ' ') return false;
  size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  char last = line.back();
  if (last < '0' || last > '9') return false;
  dir->path = line.substr(0, blank);
  dir->sort = last - '0';
  dir->nocolor = line.find("*nc*", blank) != std::string::npos;
  return true;
}

int readchangeddirs(std::vector<ChangedDir>* dirs, bool* noundo) {
  dirs->clear();
  if (noundo) *noundo = false;
  std::vector<std::string> lines;
  if (readchangelines(&lines) != 0) return -1;
  if (noundo && !lines.empty() && startswith(lines[0], "=!")) *noundo = true;
  ChangedDir d;
  for (const std::string& l : lines)
    if (parsechangeddir(l, &d)) dirs->push_back(d);
  return 0;
}

// ---- backups ----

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
  return std::string(dir) + basepart(path) + extension;
}

std::vector<std::string> backupnames(const std::vector<ChangedDir>& dirs) {
  std::vector<std::string> names;
  std::map<std::string, std::vector<std::string>> byname;
  for (const ChangedDir& d : dirs) {
    std::vector<std::string>& seen = byname[upper(basepart(d.path.c_str()))];
    size_t i = 0;
    while (i < seen.size() && !samepath(seen[i], d.path)) i++;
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
  ensureindex();
  if (changelist.listed.count(pathkey(path))) return 1;
  logf(clr(10), "Backing up: %s", path);
  char dir[64];
  std::snprintf(dir, sizeof dir, "%s", defaults.work.backupdir);
  trimtrail(dir, ' ');
  if (dir[0] && checkpath(dir, PATH_DIREXISTS, 0) != 0) return -1;
  std::vector<std::string>& seen = changelist.byname[upper(basepart(path))];
  *backup = backupname(path, int(seen.size()));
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
    if (openlist(false) != 0) return -1;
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
  batch->lines.push_back(dirline(path, sort, description));
  // Listed from now on for this run, so the next DIR file of the same base
  // name gets the next backup name.
  indexline(batch->lines.back());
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
    if (rc == 0 && addlines(batch->lines) != 0) rc = -1;
  }
  *batch = BackupBatch{};
  return rc;
}

// ---- undo ----

namespace {

bool samefile(const std::string& a, const std::string& b) {
  if (samepath(a, b)) return true;
  std::string ha = dos::hostpath(a.c_str()), hb = dos::hostpath(b.c_str());
  return !ha.empty() && ha == hb;
}

// A DIR file comes back from its backup through a work file put in its
// place in one step: cut off at any moment, it is the old text or the
// restored one.
int restorefile(const std::string& backup, const std::string& path) {
  if (!fileexists(backup)) return -1;
  std::string work = workname(path.c_str());
  trackworkfile(work.c_str());
  int rc = copyfile(backup.c_str(), work.c_str(), 0) == COPY_OK ? 0 : -1;
  if (rc == 0) rc = replacefile(work.c_str(), path.c_str());
  if (rc != 0) dos::remove(work.c_str());
  untrackworkfile(work.c_str());
  return rc;
}

// Puts back one move or rename. The record was written before the move
// was made, so the move may never have happened, or stopped half-way.
int moveback(const std::string& from, const std::string& to) {
  if (!fileexists(to)) return 0;  // never moved, or undone before
  if (samefile(from, to)) return dos::rename(to.c_str(), from.c_str());  // a change of case only
  if (fileexists(from)) {
    // The 0-byte file a move off line left in its place gives way; a whole
    // source means the move stopped after its copy: the copy goes.
    if (filesize(from) != 0) return dos::remove(to.c_str());
    if (dos::remove(from.c_str()) != 0) return -1;
  }
  return movefile(to.c_str(), from.c_str()) == 0 ? 0 : -1;
}

}  // namespace

int restorechanges() { return restorechanges(nullptr); }

int restorechanges(int* failures) {
  if (failures) *failures = 0;
  std::vector<std::string> lines;
  if (readchangelines(&lines, true) != 0) return -1;
  clearwindow(2, 3, 78, 3, clr(10));
  printxy(2, 3, "Restoring files from backup", clr(10));
  if (!lines.empty() && startswith(lines[0], "=!")) {
    logline("Nothing to undo: the last run made no backups", clr(13));
    return -1;
  }
  std::vector<ChangedDir> dirs;
  std::vector<size_t> dirline(lines.size(), size_t(-1));
  ChangedDir d;
  for (size_t i = 0; i < lines.size(); i++) {
    if (!parsechangeddir(lines[i], &d)) continue;
    dirline[i] = dirs.size();
    dirs.push_back(d);
  }
  std::vector<std::string> backups = backupnames(dirs);
  // Last change first: a file renamed and then moved comes back to its
  // first name.
  for (size_t k = lines.size(); k-- > 0;) {
    const std::string& line = lines[k];
    if (line.empty() || line[0] == '-') continue;
    if (line[0] == '=') {
      std::string from, to;
      if (!parsemove(line, &from, &to)) continue;
      if (line[1] == '+') {
        logf(clr(13), "Removed   : %s - copy remains at %s", to.c_str(), from.c_str());
        if (fileexists(to) && !samefile(from, to)) dos::remove(to.c_str());
      } else if (line[1] == '=') {
        logf(clr(13), "Move Back : %s from %s", from.c_str(), to.c_str());
        if (moveback(from, to) != 0) {
          logf(clr(2), "Unchanged : unable to move %s back to %s", to.c_str(), from.c_str());
          if (failures) ++*failures;
        }
      }
      continue;
    }
    if (dirline[k] == size_t(-1)) continue;
    const ChangedDir& c = dirs[dirline[k]];
    logf(clr(13), "Restoring : %s from backup", c.path.c_str());
    const std::string& backup = backups[dirline[k]];
    if (restorefile(backup, c.path) != 0) {
      logf(clr(2), "Unchanged : unable to restore %s from %s", c.path.c_str(), backup.c_str());
      if (failures) ++*failures;
    }
  }
  return 0;
}

namespace {

// Whether the list is that of a processing run that never ended.
bool interrupted(const std::vector<std::string>& lines) {
  if (lines.empty() || lines.front() != RUNSTARTMARK) return false;
  for (const std::string& l : lines)
    if (l == RUNENDMARK) return false;
  return true;
}

}  // namespace

int rollbackinterrupted() {
  std::vector<std::string> lines;
  if (readchangelines(&lines, true) != 0 || !interrupted(lines)) return 0;
  // A run still at work holds the list: it is not ours to undo. No waiting
  // here, the program has only just started.
  int h = dos::open(CHANGELISTNAME, OPEN_RDWR | SH_DENYWRITE);
  if (h < 0) return 0;
  dos::close(h);
  if (openlist(false) != 0) return -1;
  if (readchangelines(&lines, true) != 0 || !interrupted(lines)) {
    closechangelist();
    return 0;
  }
  processlog.linecount = 0;
  processlog.abort = false;
  processlog.continuous = defaults.work.nonstop != 0;
  clearscreenattr(clr(0));
  screenframe(app.apptitle, app.appsubtitle);
  if (!unattended()) {
    notice(Notice::info, {{16, "The last processing run was cut short before it completed.", clr(2)},
                          {18, "Its changes to files and DIR listings will now be undone.", clr(13)}});
  }
  drawlogwindow();
  logline("Rollback  : the last processing run did not complete; undoing it", clr(2));
  int failures = 0;
  restorechanges(&failures);
  int rc = failures == 0 && markcomplete() == 0 ? 1 : -1;
  closechangelist();
  if (rc < 0) runfailed("Rollback  : the interrupted run could not be undone in full; run Undo again");
  if (!unattended()) {
    processlog.linecount = 99;
    logline("", clr(13));
  }
  return rc;
}

void runfailed(const char* reason) {
  logline(reason, clr(2));
  if (!unattended()) return;
  batcherrorf("qvxfiler: %s", reason);
  filer.exitcode = 1;
}

void undochanges() {
  processlog.linecount = 0;
  processlog.continuous = defaults.work.nonstop != 0;
  processlog.abort = false;
  if (ask({}, 20, "Do you want to UNDO the last changes made", 'N', cs_yesno) != 'Y') return;
  drawlogwindow();
  // Held while it is undone: no run starts over it meanwhile.
  bool held = fileexists(CHANGELISTNAME) && openlist(false) == 0;
  if (fileexists(CHANGELISTNAME) && !held) {
    logline("Unchanged : the change list is in use", clr(2));
  } else if (restorechanges() != 0 && !fileexists(CHANGELISTNAME)) {
    logline("Nothing to undo: no change list", clr(13));
  }
  if (held) closechangelist();
  processlog.linecount = 99;
  logline("", clr(13));
}

// ---- the log ----

void setloglinecount(int count) { processlog.linecount = count; }

void drawlogwindow() {
  clearwindow(1, 2, 78, 23, clr(0));
  char rule[79];
  std::memset(rule, 0xC4, 78);
  rule[78] = 0;
  printxy(1, 4, rule, clr(13));
  printxy(1, 20, rule, clr(13));
}

void logstatus(const char* text) {
  clearwindow(2, LOGBOTTOM, 45, LOGBOTTOM, clr(13));
  if (!text[0]) return;
  printxy(2, LOGBOTTOM, text, clr(13));
  setcursor(2 + int(std::strlen(text)) + 1, LOGBOTTOM);
}

void logline(const char* text, int attr) {
  processlog.linecount++;
  // An unattended run has nobody to press a key.
  if (!processlog.continuous && !unattended() && processlog.linecount >= 15) {
    printxy(2, LOGBOTTOM, "press any key to continue", clr(20));
    if (processlog.linecount != 100) printxy(28, LOGBOTTOM, "(C = continuous)", clr(20));
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (!ext && key == 27) processlog.abort = true;
    if (!ext && toupper(key) == 'C') processlog.continuous = true;
    processlog.linecount = 0;
    clearwindow(2, LOGBOTTOM, 45, LOGBOTTOM, clr(13));
  }
  char line[LOGRIGHT - 1];
  std::snprintf(line, sizeof line, "%s", text ? text : "");
  printxy(2, LOGBOTTOM, line, attr);
  scrollwindow(LOGLEFT, LOGTOP, LOGRIGHT, LOGBOTTOM, clr(13));
  setcursor(2, LOGBOTTOM);
  if (unattended() && text && text[0]) batchnote(text);
}
