// Undoing a run from the last line of its change list to the first, from
// the menu or at start for a processing run that never completed.
#include "filer/undo.h"

#include <cstdio>
#include <string>
#include <vector>

#include "filer/backups.h"
#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/filer.h"
#include "filer/logwindow.h"
#include "lib/colors.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/openfiles.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

namespace {

bool startswith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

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

bool samefile(const std::string& a, const std::string& b) {
  if (samedospath(a, b)) return true;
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
  if (holdchangelist() != 0) return -1;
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

void undochanges() {
  processlog.linecount = 0;
  processlog.continuous = defaults.work.nonstop != 0;
  processlog.abort = false;
  if (ask({}, 20, "Do you want to UNDO the last changes made", 'N', cs_yesno) != 'Y') return;
  drawlogwindow();
  // Held while it is undone: no run starts over it meanwhile.
  bool held = fileexists(CHANGELISTNAME) && holdchangelist() == 0;
  int failures = 0;
  bool undone = false;
  if (fileexists(CHANGELISTNAME) && !held) {
    logline("Unchanged : the change list is in use", clr(2));
  } else if (restorechanges(&failures) == 0) {
    undone = true;
  } else if (!fileexists(CHANGELISTNAME)) {
    logline("Nothing to undo: no change list", clr(13));
  }
  if (held) closechangelist();
  logend(!undone ? "Nothing undone; the change list is"
         : failures ? "Undone in part (Unchanged lines above); the change list is"
                    : "Undone: the changes listed in",
         CHANGELISTNAME);
}
