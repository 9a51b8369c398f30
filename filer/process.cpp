// Processing of the marked and edited lines of a DIR file: the DIR file is
// backed up and rewritten from the line store while each line's marks and
// edits are carried out on the disk and on the DIR files entries move to.
// Every file operation goes into the change list first hand, so an abort (or
// "Undo last change") can put it back.
#include "filer/process.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/listfileio.h"
#include "filer/backups.h"
#include "filer/boardcheck.h"
#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/direditor.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/logwindow.h"
#include "filer/undo.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/msgbox.h"
#include "lib/notice.h"
#include "lib/openfiles.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

ProcessState process;
char dupchoice = 'N';

namespace {

const CharSet cs_yna[] = {3, 'Y', 'N', 'A'};

// Files of the run kept open across lines.
struct RunFiles {
  BufFile rebuilt{};
  BufFile target{};
};
RunFiles files;

void copytext(char* dest, size_t size, const char* src) { std::snprintf(dest, size, "%s", src ? src : ""); }

// Trailing blanks cut and a "\" added; empty stays empty.
std::string dirpath(const char* subdir) {
  char dir[100];
  copytext(dir, sizeof dir, subdir);
  trimtrail(dir, ' ');
  addslash(dir, sizeof dir);
  return dir;
}

bool samepath(const char* a, const char* b) {
  if (!a[0] || !b[0]) return false;
  if (strcasecmp(a, b) == 0) return true;
  std::string ha = dos::hostpath(a), hb = dos::hostpath(b);
  return !ha.empty() && ha == hb;
}

bool isfile(const char* path) {
  int attr = findfile(path);
  return attr >= 0 && !(attr & dos::A_DIR);
}

void logtext(int attr, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logtext(int attr, const char* format, ...) {
  char text[600];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  logline(text, attr);
}

int addmove(char kind, const char* from, const char* to) {
  std::string line = std::string("=") + kind + " " + from + " to " + to;
  return addchangeline(line.c_str());
}

// The line in the text form of a DIR file, CR LF ended.
int writeline(const DirLine& line, BufFile* file) {
  std::string text = dirlinetext(line) + "\r\n";
  return bwriteblock(text.data(), unsigned(text.size()), file);
}

// Flushed to disk, with the directory entry of a file it created, before
// it counts as written.
int closefile(BufFile* file, const char* path) {
  if (file->handle <= 0) return 0;
  int rc = bcommit(file);
  if (bclose(file) != 0) rc = -1;
  if (rc == 0 && path[0]) dos::commitdir(path);
  return rc;
}

// A listing whose last line has no line end (typed by hand, say) would take
// an appended line into that last line: the line end is added first.
int endlastline(BufFile* file) {
  int64_t end = dosseek(file->handle, 0, 1);
  if (end <= 0) return 0;
  char last = 0;
  bool read = dosseek(file->handle, end - 1, 0) == end - 1 && dosread(file->handle, &last, 1) == 1;
  if (dosseek(file->handle, end, 0) != end) return -1;
  return read && last != '\n' ? bwrite("\r\n", file) : 0;
}

// One letter; the prefilled one when the field is left empty or with Esc
// (the caller looks at fieldexit).
char askchar(int row, const char* prompt, char initial, const CharSet* allowed, int help) {
  char init[2] = {initial, 0};
  char answer[2] = "";
  askfield(4, row, 1, prompt, init, answer, allowed, 1, 1, help);
  char c = char(toupper(static_cast<unsigned char>(answer[0])));
  return fieldexit != FE_ESC && charallowed(allowed, c) ? c : initial;
}

// The Process DIR Files screen; false when it was left with Esc.
bool askprocess(const DirEntry& entry) {
  clearscreenattr(clr(0));
  screenframe("Process DIR Files", "");
  printxy(23, 22, " press ESC to abort processing ", clr(14));
  std::string subdir = dirpath(entry.subdirectory);
  if (!subdir.empty()) {
    printxy(7, 5, "Y)es, perform operation on files in", clr(13));
    printxy(43, 5, entry.subdirectory, clr(11));
  } else {
    printxy(7, 5, "----- no subdirectory attached to this DIR file", clr(13));
  }
  printxy(7, 6, "N)o,  modify text DIR listings only leaving physical files alone", clr(13));
  printxy(7, 7, "A)ll, perform operation on files found in ALL download paths", clr(13));
  process.opchoice = askchar(9, "Perform operation (Move/Rename/Delete) on marked files",
                             defaults.work.performoperation, cs_yna, 355);
  if (fieldexit == FE_ESC) return false;
  dupchoice = askchar(11, "Check for duplicate files in each text DIR listing processed",
                      defaults.work.checkduplicates ? 'Y' : 'N', cs_yesno, 356);
  char color = askchar(13, "Colorize each text DIR listing processed", defaults.work.colorize ? 'Y' : 'N',
                       cs_yesno, 357);
  if (fieldexit == FE_ESC) return false;
  defaults.work.colorize = color == 'Y';
  return true;
}

void drawrun(const DirEntry& entry) {
  drawlogwindow();
  clearwindow(2, 3, 78, 3, clr(10));
  printxy(2, 3, "Processing", clr(10));
  printxy(14, 3, entry.path[0] ? entry.path : entry.subdirectory, clr(10));
  printxy(9, 22, " press ESC to abort processing and leave files as they were ", clr(14));
}

// A file in the way of a move, copy or rename is asked about, and removed
// on Y, before the change is recorded: undo then never takes a file that
// was there before for one the run made. A symbolic link in the way goes
// itself; what it names is never written through it.
bool clearway(const char* from, const char* destination) {
  if (samepath(from, destination)) return true;
  if (dos::islink(destination)) return dos::remove(destination) == 0;
  if (!isfile(destination)) return true;
  char line[80];
  std::snprintf(line, sizeof line, "%s  %ld", findrecord.name, long(findrecord.size));
  beep();
  if (ask({{16, "File already exists!", clr(2)}, {18, line, clr(2)}}, 20, "Overwrite with new file", 'N', cs_yesno) !=
      'Y')
    return false;
  return dos::remove(destination) == 0;
}

// Why a move left its file where it was, when the reason is not the usual.
void movefailure(int rc, const char* from) {
  if (rc == MOVE_SOURCEKEPT)
    logtext(clr(2), "Unchanged : %s is in use and stays where it was", from);
}

// The missing-subdirectory warning before a move to the root directory.
bool rootmoveconfirmed() {
  return ask({{14, "You do not have a hard disk subdirectory attached to the", clr(2)},
              {15, "Target DIR file.  If you continue now the file will instead be", clr(2)},
              {16, "moved to the ROOT directory of the current drive.", clr(2)},
              {20, "You can attach a subdirectory by pressing ESC once then F2 to edit", clr(13)}},
             18, "Do you want to continue", 'N', cs_yesno) == 'Y';
}

// What one file line hands on to the secondary lines below it.
struct Chain {
  bool following = false;  // the entry went to another DIR file
  bool keepalso = false;   // it was copied: its secondary lines stay here too
  bool dropped = false;    // it was deleted
};

struct RunArgs {
  const DirEntry* entry;
  const char* dlpathlist;
  int conf;
  int dir;
  int mode;
};

// A move or copy of the entry (and its file) to DIR dir of conference conf.
void moveentry(const RunArgs& run, DirLine& rec, bool operate, bool& write, Chain& chain) {
  DirFileEntry& f = rec.file;
  const bool copy = f.mark == MARK_COPY;
  const int conf = f.conf, dir = f.dir;
  DirEntry target;
  const bool offline = conf == OFFLINE_CONF;
  // A target that cannot be looked up, or one without a DIR text file, would
  // lose the entry: the line stays.
  if (getdirentry(conf, dir, &target) != 0 || (!offline && !target.path[0])) {
    logtext(clr(2), "Unchanged : unable to move/copy FILE %s to Area %d, DIR %d", f.name, conf, dir);
    return;
  }
  std::string targetdir = dirpath(target.subdirectory);
  if (targetdir.empty() && operate && !rootmoveconfirmed()) {
    processlog.abort = true;
    return;
  }
  std::string targetpath = (targetdir.empty() ? std::string("\\") : targetdir) + f.name;
  if (operate) {
    bool done = false, moved = false;
    int rc = 0;
    std::string from;
    if (locatefile(process.opchoice, run.entry->subdirectory, run.dlpathlist, f.name)) {
      from = process.foundpath;
      // The 0-byte file left behind when the file went off line.
      if (run.mode == PROCESS_OFFLINE && isfile(targetpath.c_str()) && findrecord.size == 0 &&
          !samepath(from.c_str(), targetpath.c_str()))
        dos::remove(targetpath.c_str());
      if (samepath(from.c_str(), targetpath.c_str())) {
        done = true;
      } else if (clearway(from.c_str(), targetpath.c_str())) {
        // On the list before it is done: a run cut short in the middle of
        // it is still undone.
        if (addmove(copy ? '+' : '=', from.c_str(), targetpath.c_str()) != 0) {
          processlog.abort = true;
          return;
        }
        rc = copy ? copyfile(from.c_str(), targetpath.c_str(), 0) : movefile(from.c_str(), targetpath.c_str());
        done = moved = rc == 0;
      }
    }
    if (!done) {
      logtext(clr(2), "Unchanged : unable to move/copy FILE %s to Area %d, DIR %d", f.name, conf, dir);
      movefailure(rc, from.c_str());
      return;
    }
    chain.following = true;
    if (offline) {
      f.date = DATE_OFFLINE;
      logtext(clr(11), "Moved File: %-12.12s OFFLINE to %s", f.name, target.subdirectory);
      if (defaults.work.zerobytefiles && moved && !copy) {
        int h = dos::create(from.c_str(), 0);
        if (h < 0 || dos::close(h) != 0)
          logtext(clr(2), "WARNING   : unable to make %s into a 0-byte file", from.c_str());
      }
    } else {
      logtext(clr(11), "%s: %-12.12s to Area %d, DIR %d", copy ? "Copied Fil" : "Moved File", f.name, conf, dir);
    }
  }
  if (offline) {
    chain.following = false;
    return;
  }
  if (appendtotarget(target.path, rec, target.sort, target.description) != 0) {
    logtext(clr(2), "Unchanged : unable to move description for %s to Area %d, DIR %d", f.name, conf, dir);
    processlog.abort = true;
    return;
  }
  chain.following = true;
  chain.keepalso = copy;
  if (!copy) write = false;
  logtext(clr(11), "%ssc: %-12.12s to Area %d, DIR %d", copy ? "Copied D" : "Moved De", f.name, conf, dir);
}

void fileline(const RunArgs& run, uint32_t index, DirLine& rec, bool& write, Chain& chain) {
  DirFileEntry& f = rec.file;
  bool operate = f.diskstatus != DISK_MISSING && process.opchoice != 'N';
  const char* subdir = run.entry->subdirectory;
  // A name that reaches outside its directory is never used on the disk.
  if (operate && (!safefilename(f.origname) || !safefilename(f.name))) {
    logtext(clr(2), "Unchanged : %s is not a plain file name", safefilename(f.origname) ? f.name : f.origname);
    copytext(f.name, sizeof f.name, f.origname);
    f.date = f.origdate;
    f.conf = uint8_t(run.conf);
    f.dir = uint16_t(run.dir);
    f.mark = MARK_NONE;
    vwrite(index, &rec);
    return;
  }
  if (f.mark == MARK_DELETE) {
    write = false;
    chain.dropped = true;
    logtext(clr(11), "Deleted   : %-12.12s from DIR file", f.origname);
    if (operate && locatefile(process.opchoice, subdir, run.dlpathlist, f.origname)) {
      std::string line = std::string("-- ") + process.foundpath;
      if (addchangeline(line.c_str()) != 0) processlog.abort = true;
    }
    return;
  }
  if (std::strcmp(f.name, f.origname) != 0 && operate &&
      locatefile(process.opchoice, subdir, run.dlpathlist, f.origname)) {
    std::string from = process.foundpath;
    size_t cut = from.find_last_of("\\/:");
    std::string to = (cut == std::string::npos ? std::string() : from.substr(0, cut + 1)) + f.name;
    int rc = -1;
    if (clearway(from.c_str(), to.c_str())) {
      if (addmove('=', from.c_str(), to.c_str()) != 0) {
        processlog.abort = true;
        return;
      }
      rc = movefile(from.c_str(), to.c_str());
    }
    if (rc != 0) {
      logtext(clr(2), "Unchanged : unable to rename %s to %s", f.origname, f.name);
      movefailure(rc, from.c_str());
      copytext(f.name, sizeof f.name, f.origname);
    } else {
      logtext(clr(11), "Renamed   : %-12.12s to %s", f.origname, f.name);
    }
  }
  // After the rename: the file removed is the one under the name the
  // listing keeps, not a new 0-byte file beside the renamed one.
  if (f.mark == MARK_REMOVE && operate && locatefile(process.opchoice, subdir, run.dlpathlist, f.name)) {
    std::string line = std::string("-+ ") + process.foundpath;
    if (addchangeline(line.c_str()) != 0) {
      processlog.abort = true;
      return;
    }
  }
  if (f.date != f.origdate && f.date != DATE_OFFLINE && f.date != DATE_DELETED && operate &&
      locatefile(process.opchoice, subdir, run.dlpathlist, f.name)) {
    // Through a symbolic link the date of a file outside the board would
    // change: refused.
    int h = dos::islink(process.foundpath) ? -1 : openretry(process.foundpath, OPEN_RDWR | SH_DENYNONE);
    uint16_t date = 0, time = 0;
    bool ok = h >= 0 && dos::getftime(h, &date, &time) == 0 && dos::setftime(h, f.date, time) == 0;
    if (h >= 0 && dosclose(h) != 0) ok = false;
    if (ok)
      logtext(clr(11), "Changed   : %-12.12s file date", f.name);
    else
      logtext(clr(2), "Unchanged : unable to change date on %s", f.name);
  }
  // A file found on disk that the sysop did not describe stays unlisted.
  if (f.diskstatus == DISK_UNLISTED && !f.description[0]) write = false;
  if (f.conf != run.conf || f.dir != run.dir) moveentry(run, rec, operate, write, chain);
  vwrite(index, &rec);
}

}  // namespace

bool safefilename(const char* name) {
  if (!name || !name[0]) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return !std::strpbrk(name, "\\/:*?");
}

int locatefile(char choice, const char* subdirectory, const char* dlpathlist, const char* name) {
  process.foundpath[0] = 0;
  if (!safefilename(name)) return 0;
  // Without an attached subdirectory the name alone would look in the
  // current directory, which holds no download files.
  std::string dir = dirpath(subdirectory);
  if (!dir.empty()) {
    std::string path = dir + name;
    if (isfile(path.c_str())) {
      copytext(process.foundpath, sizeof process.foundpath, path.c_str());
      return 1;
    }
  }
  if (choice != 'A' || !dlpathlist || !dlpathlist[0]) return 0;
  BufFile list{};
  if (notregular(dlpathlist) || bopen(dlpathlist, OPEN_READ | SH_DENYNONE, &list) != 0) return 0;
  std::vector<std::string> lines;
  readdlpaths(&list, &lines);
  bclose(&list);
  for (const std::string& line : lines) {
    std::string folder = dlfolder(line);
    if (folder.empty()) continue;
    std::string path = folder + name;
    // A path cut to fit would name another file to move or delete.
    if (path.size() >= sizeof process.foundpath) continue;
    if (isfile(path.c_str())) {
      copytext(process.foundpath, sizeof process.foundpath, path.c_str());
      return 1;
    }
  }
  return 0;
}

int closetarget() {
  int rc = closefile(&files.target, process.target);
  process.target[0] = 0;
  return rc;
}

int appendtotarget(const char* target, const DirLine& line, int sort, const char* description) {
  if (target && target[0]) {
    if (samepath(target, process.rebuilt)) return -1;
    if (files.target.handle <= 0 || std::strcmp(target, process.target) != 0) {
      if (closetarget() != 0) return -1;
      if (!isfile(target)) {
        if (bopenretry(target, OPEN_RDWR | SH_DENYWRITE, &files.target) != 0) return -1;
      } else {
        if (backupdirfile(target, sort, description) != 0) return -1;
        if (bopenretry(target, OPEN_RDWR | SH_DENYWRITE | OPEN_APPEND, &files.target) != 0) return -1;
        if (endlastline(&files.target) != 0) {
          bclose(&files.target);
          return -1;
        }
      }
      copytext(process.target, sizeof process.target, target);
    }
  }
  if (files.target.handle <= 0) return -1;
  return writeline(line, &files.target);
}

void reattachsecondary() {
  if (direditor.barfirst == 0xFFFF || filer.linecount == 0) return;
  uint32_t first = direditor.barfirst, last = direditor.barlast;
  if (first >= filer.linecount) first = filer.linecount - 1;
  if (last >= filer.linecount) last = filer.linecount - 1;
  DirLine rec;
  int64_t at = first;
  while (at >= 0 && (vread(uint32_t(at), &rec) != 0 || rec.kind != LINE_FILE)) at--;
  if (at < 0 || rec.file.lineno == 0) return;
  bool parent = true;
  char name[13];
  copytext(name, sizeof name, rec.file.name);
  uint16_t date = rec.file.date;
  uint32_t lineno = rec.file.lineno, seq = 0;
  for (uint32_t i = uint32_t(at) + 1; i <= last; i++) {
    if (vread(i, &rec) != 0) continue;
    if (rec.kind == LINE_FILE) {
      parent = rec.file.lineno != 0;
      copytext(name, sizeof name, rec.file.name);
      date = rec.file.date;
      lineno = rec.file.lineno;
      seq = 0;
    } else if (rec.kind == LINE_SECONDARY) {
      parent = rec.secondary.parentline != 0;
      date = rec.secondary.parentdate;
      lineno = rec.secondary.parentline;
      seq = rec.secondary.seq;
    } else if (parent && std::strchr(rec.plain.text, '|')) {
      rec.kind = LINE_SECONDARY;
      seq++;
      copytext(rec.secondary.parentname, sizeof rec.secondary.parentname, name);
      rec.secondary.parentdate = date;
      rec.secondary.parentline = lineno;
      rec.secondary.seq = seq;
      vwrite(i, &rec);
    } else {
      parent = false;
    }
  }
}

void deferreddeletion() {
  std::vector<std::string> lines;
  if (readchangelines(&lines) != 0) return;
  bool any = false;
  for (const std::string& l : lines) any = any || (!l.empty() && l[0] == '-');
  if (!any) return;
  char answer = 'Y';
  if (defaults.work.deletefromdisk != 'A') {
    answer = ask({{16, "There are files on disk marked for deletion", clr(13)},
                  {18, "The entries in the DIR files have already been removed", clr(13)}},
                 20, "Do you want to delete them (QvxFiler cannot UnErase files)",
                 defaults.work.deletefromdisk == 'Y' ? 'Y' : 'N', cs_yesno);
    if (answer == 0) answer = 'N';
  }
  if (answer != 'Y') return;
  for (const std::string& l : lines) {
    if (l.size() < 4 || l[0] != '-') continue;
    std::string path = l.substr(3);
    bool zero = l[1] == '+' && defaults.work.zerobytefiles;
    bool ok = isfile(path.c_str()) && dos::remove(path.c_str()) == 0;
    if (ok && zero) {
      int h = dos::create(path.c_str(), 0);
      ok = h >= 0 && dos::close(h) == 0;
    }
    if (!ok)
      logtext(clr(2), "Unchanged : unable to delete %s", path.c_str());
    else if (zero)
      logtext(clr(11), "Removed   : %s and left a 0-byte file", path.c_str());
    else
      logtext(clr(11), "Deleted   : %s", path.c_str());
  }
}

int processmarked(const DirEntry& entry, const char* dlpathlist, int conf, int dir, int mode) {
  process.ran = false;
  if (!askprocess(entry)) return 0;
  return runprocess(entry, dlpathlist, conf, dir, mode);
}

int runprocess(const DirEntry& entry, const char* dlpathlist, int conf, int dir, int mode) {
  processlog.linecount = 0;
  processlog.abort = false;
  processlog.continuous = defaults.work.nonstop != 0;
  process.rebuilt[0] = 0;
  process.target[0] = 0;
  process.ran = true;
  files = RunFiles{};
  std::string rebuiltwork;
  int listinghold = -1;
  drawrun(entry);

  if (openchangelist(true) != 0) return -1;
  if (mode == PROCESS_NORMAL) {
    if (backupdirfile(entry.path, entry.sort, entry.description) != 0) {
      closechangelist();
      return -1;
    }
    copytext(process.rebuilt, sizeof process.rebuilt, entry.path);
    // Written beside the DIR file and put in its place only when the run
    // completes: a run ended half-way (a closed terminal, a shutdown) never
    // leaves the listing cut off where it stopped.
    rebuiltwork = workname(entry.path);
    if (bopenretry(rebuiltwork.c_str(), OPEN_WRITE | SH_DENYALL | OPEN_CREATE, &files.rebuilt) != 0) {
      closechangelist();
      return -1;
    }
    trackworkfile(rebuiltwork.c_str());
    // The listing stays held, deny all, until its new text takes its place:
    // a move into it under another spelling of its path meets a sharing
    // violation, as it did while the file itself was rewritten, instead of
    // going into text that is about to be replaced.
    if (dos::getattr(entry.path) >= 0) {
      listinghold = openretry(entry.path, OPEN_READ | SH_DENYALL);
      if (listinghold < 0) {
        bclose(&files.rebuilt);
        dos::remove(rebuiltwork.c_str());
        untrackworkfile(rebuiltwork.c_str());
        closechangelist();
        return -1;
      }
    }
  }

  reattachsecondary();

  RunArgs run{&entry, dlpathlist ? dlpathlist : "", conf, dir, mode};
  Chain chain;
  for (uint32_t i = 0; i < filer.linecount && !processlog.abort; i++) {
    DirLine rec;
    if (vread(i, &rec) != 0) {
      processlog.abort = true;
      break;
    }
    bool write = mode == PROCESS_NORMAL;
    if (rec.kind == LINE_SECONDARY) {
      if (chain.following) {
        if (appendtotarget("", rec, 0, "") != 0) {
          logline("Unchanged : unable to move secondary line", clr(2));
          processlog.abort = true;
        }
        if (!chain.keepalso) write = false;
      }
      if (chain.dropped) write = false;
    } else if (rec.kind == LINE_TEXT) {
      chain.following = false;
      chain.dropped = false;
    } else {
      chain.following = false;
      chain.dropped = false;
      fileline(run, i, rec, write, chain);
    }
    if (processlog.abort) break;
    if (write && writeline(rec, &files.rebuilt) != 0) processlog.abort = true;
    if (escpressed()) processlog.abort = true;
  }

  if (closetarget() != 0) processlog.abort = true;
  if (mode == PROCESS_NORMAL) {
    if (closefile(&files.rebuilt, rebuiltwork.c_str()) != 0) processlog.abort = true;
    if (listinghold >= 0) dosclose(listinghold);
    if (!processlog.abort && replacefile(rebuiltwork.c_str(), entry.path) != 0) processlog.abort = true;
    if (processlog.abort) dos::remove(rebuiltwork.c_str());
    untrackworkfile(rebuiltwork.c_str());
  }
  if (!processlog.abort && markcomplete() != 0) processlog.abort = true;
  if (processlog.abort) {
    // Undone while the list is still held, then marked ended, so the next
    // start does not take it for a run cut short.
    restorechanges();
    markcomplete();
    closechangelist();
    // The edits are gone with the cancelled cycle: the sysop reads why the
    // run stopped and what was put back before the screen is left.
    logend("Stopped; the run was undone as listed in", CHANGELISTNAME);
    return -1;
  }
  // Complete: from here Esc only cuts the pass short, nothing is put back
  // (files deleted from disk could not be).
  clearwindow(1, 22, 78, 22, clr(0));
  printxy(16, 22, " processing complete: ESC stops the sort/colorize ", clr(14));
  // Still held: the duplicate check and the pass that follow work on the
  // listings this run changed, and finishcycle lets go after them.
  deferreddeletion();
  return 0;
}
