// The lock, the work file, the rotation through the backup, and Undo.
#include "sysmgr/usersfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/mainconfig.h"
#include "config/userindex.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/keyboard.h"
#include "lib/msgbox.h"
#include "lib/notice.h"
#include "lib/openfiles.h"
#include "lib/pathsearch.h"
#include "lib/printer.h"
#include "lib/screen.h"
#include "platform/doserrors.h"
#include "platform/dosfs.h"
#include "platform/faultpoint.h"
#include "platform/safereplace.h"
#include "platform/signalhold.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/makeindex.h"
#include "sysmgr/stagedindex.h"
#include "sysmgr/sysmgr.h"

UsersLock userslock;

namespace {

constexpr int BUFRECORDS = 2560;  // records read and written at a time: large blocks

// A copy of the users file on its way to becoming the backup (where the file
// system cannot exchange two names); never the only copy of anything.
std::string newbackupname() { return std::string(mainconfig.usersbak) + "$"; }
// A second name of the finished work file while it is exchanged with the
// users file: which of the two it names tells the next start whether the
// exchange happened.
std::string workmarkname() { return std::string(mainconfig.userstmp) + "$"; }
// Undo without an exchange: the old users file, copied, waits here for the
// backup's name.
std::string undocopyname() { return std::string(mainconfig.usersfile) + ".und$"; }

void dropwork() {
  if (userslock.work > 0) dosclose(userslock.work);
  userslock.work = -1;
  dos::remove(mainconfig.userstmp);
  untrackworkfile(mainconfig.userstmp);
}

// Reports a failed step of the rotation; the users file is whole either way.
void rotationfailed(const char* step) {
  doserror();
  std::string text = std::string("Users file not replaced: ") + step + " failed";
  retrygiveup(mainconfig.usersname, text.c_str());
}

// A note of healusers, two lines to a message.
void shownote(const std::string& note) {
  std::vector<std::string> lines;
  for (size_t at = 0; at <= note.size();) {
    size_t cut = note.find('\n', at);
    if (cut == std::string::npos) cut = note.size();
    lines.push_back(note.substr(at, cut - at));
    at = cut + 1;
  }
  for (size_t i = 0; i < lines.size(); i += 2)
    notice(Notice::error,
           {{16, lines[i].c_str(), clr(2)}, {18, i + 1 < lines.size() ? lines[i + 1].c_str() : nullptr, clr(10)}});
}

// Exchanges two names, or says (error 1) that the file system cannot; a
// fault trial can make any file system say so.
int exchangenames(const char* a, const char* b) {
  if (proc::faultflag("noexchange")) return dos::fail(1, 3);
  return dos::exchange(a, b);
}

// The work file and the users file change places in one step, then the old
// file (now under the work file's name) becomes the backup. 0 done, 1 the
// file system cannot (nothing changed), -1 failed (nothing changed).
int exchangerotate() {
  std::string mark = workmarkname();
  dos::removeheld(mark.c_str());
  if (dos::hardlink(mainconfig.userstmp, mark.c_str()) != 0) return 1;
  if (dos::commitdir(mainconfig.usersname) != 0) {
    rotationfailed("flushing the folder");
    dos::removeheld(mark.c_str());
    return -1;
  }
  proc::faultpoint("rotate-marked");
  if (exchangenames(mainconfig.userstmp, mainconfig.usersname) != 0) {
    int code = dos::lasterror().code;
    dos::removeheld(mark.c_str());
    if (code == 1) return 1;
    dos::seterror(code, 3);
    rotationfailed("putting the work file in place");
    return -1;
  }
  dos::commitdir(mainconfig.usersname);
  proc::faultpoint("rotate-exchanged");
  // A passing fault gets a second try before the next start must finish it.
  if (dos::replaceheld(mainconfig.userstmp, mainconfig.usersbak) != 0 &&
      dos::replaceheld(mainconfig.userstmp, mainconfig.usersbak) != 0) {
    // The users file is the new one; the mark stays so that the next start
    // names the old one the backup.
    std::string text = std::string("The old users file is still named ") + mainconfig.userstmp;
    notice(Notice::error, {{16, text.c_str(), clr(2)}, {18, "It becomes the backup at the next start", clr(10)}});
    smfailed();
    return 0;
  }
  proc::faultpoint("rotate-named");
  dos::removeheld(mark.c_str());
  return 0;
}

// Where names cannot be exchanged: the old file is copied (flushed) beside
// the backup, the work file takes the users file's name, and only then does
// the copy become the backup, so that the previous backup stays the undo
// until the change has happened. A cut between the steps is told apart at
// the next start by the work file: still there, nothing happened.
int copyrotate() {
  std::string copy = newbackupname();
  dos::removeheld(copy.c_str());
  if (dos::copyflushed(mainconfig.usersname, copy.c_str()) != 0) {
    rotationfailed("making the backup");
    return -1;
  }
  proc::faultpoint("rotate-copied");
  if (dos::replaceheld(mainconfig.userstmp, mainconfig.usersname) != 0) {
    rotationfailed("renaming the work file");
    dos::removeheld(copy.c_str());
    return -1;
  }
  dos::commitdir(mainconfig.usersname);
  proc::faultpoint("rotate-placed");
  if (dos::replaceheld(copy.c_str(), mainconfig.usersbak) != 0) {
    std::string text = std::string("The old users file is still named ") + copy;
    notice(Notice::error, {{16, text.c_str(), clr(2)}, {18, "It becomes the backup at the next start", clr(10)}});
    smfailed();
    return 0;
  }
  proc::faultpoint("rotate-named");
  return 0;
}

// There is a users file at every moment, its old contents are on disk
// before it stops being the users file, and the users file and the backup
// are never one file under two names (an edit in place of the one would
// change the other). A step cut short is finished or undone at the next
// start (healusers). The caller holds the signals.
int rotate() {
  // From here a terminating signal leaves the work file: after the exchange
  // it holds the old users file.
  untrackworkfile(mainconfig.userstmp);
  int result = exchangerotate();
  if (result == 1) result = copyrotate();
  if (result != 0) trackworkfile(mainconfig.userstmp);
  return result;
}

// A failed flush of the folder after the names changed: the change stands,
// but the sysop must know that it may not survive a power cut.
void flushfolder() {
  if (dos::commitdir(mainconfig.usersname) == 0) return;
  doserror();
  retrygiveup(mainconfig.usersname, "The users file was replaced, but its folder could not be flushed to disk");
  smfailed();
}

// The bytes after the last whole record (one the board never finished) go
// to the end of the new file as they came: nobody edited them.
int copytail() {
  int64_t whole = int64_t{userslock.count} * USERRECSIZE;
  int64_t size = dos::filelength(userslock.handle);
  if (size < 0) return -1;
  if (size <= whole) return 0;
  if (dosseek(userslock.handle, whole, 0) < 0) return -1;
  uint8_t buf[USERRECSIZE];
  for (int64_t left = size - whole; left > 0;) {
    unsigned n = static_cast<unsigned>(std::min<int64_t>(left, USERRECSIZE));
    if (readretry(userslock.handle, buf, n) != static_cast<int>(n) || writeretry(userslock.work, buf, n) != 0)
      return -1;
    left -= static_cast<int>(n);
  }
  return 0;
}

}  // namespace

void unlockusers() {
  if (userslock.handle > 0) dosclose(userslock.handle);
  userslock.handle = -1;
}

long lockusers(const char* title) {
  if (title && *title) smscreen(title);
  printxy(3, 5, "Attempting to LOCK the Users file...", clr(13));
  userslock = UsersLock{};
  int h = openretry(mainconfig.usersname, OPEN_READ | SH_DENYALL);
  if (h < 0) {
    printxy(3, 7, "LOCK FAILED:  All nodes must be down before proceeding", clr(2));
    if (unattended()) batcherror("LOCK FAILED:  All nodes must be down before proceeding");
    delayhs(400);
    return -1;
  }
  userslock.handle = h;
  // What an earlier run cut short is put right before anything is written:
  // a new work file would take the name that may hold the old users file.
  std::string note;
  int healed = healusers(h, &note);
  if (!note.empty()) shownote(note);
  if (healed != 0) {
    unlockusers();
    return -1;
  }
  userslock.count = userrecordcount(dos::filelength(h));
  printxy(3, 7, "Successful LOCK:  All nodes will be forced to stay down during operation", clr(13));
  printxy(4, 22, " Press [Esc] to cancel the procedure and leave the users file as it was ", clr(14));
  return userslock.count;
}

int creatework(int extend) {
  // A leftover work file, or whatever stands under its name, goes first: the
  // new one is created, never a link followed; a file in use (a second name
  // of a locked file, say) loses only this name, never its contents.
  if (dos::remove(mainconfig.userstmp) != 0) dos::removeheld(mainconfig.userstmp);
  // Owner-only until it takes the users file's name (and its owner and mode).
  int h = createretry(mainconfig.userstmp, OPEN_WRITE | SH_DENYALL, dos::A_OWNERONLY);
  if (h < 0) return -1;
  userslock.work = h;
  trackworkfile(mainconfig.userstmp);
  long long bytes = static_cast<long long>(userslock.count) * USERRECSIZE;
  if (extend && bytes > 0 && dos::reserve(mainconfig.userstmp, bytes) != 0) {
    doserror();
    retrygiveup(mainconfig.userstmp, "Writing");
    dropwork();
    return -1;
  }
  return 0;
}

int finishusers(int success, StagedIndexes* staged) {
  // The work file is set on its way to the disk while the indexes are
  // written; it is flushed with them, before anything is renamed.
  if (userslock.work > 0 && success) {
    if (copytail() != 0) success = 0;
    if (success) dos::startwriteback(userslock.work);
  }
  // The new indexes are written, and every letter held, before the users
  // file turns; the work file stays open (held) so that the new users file
  // is kept from the nodes until its indexes have their names.
  if (success && staged && static_cast<long>(staged->entries.size()) > INDEXMAXRECORDS) {
    notice(Notice::error, {{16, "The users file is too long for the name indexes (65,535 users)", clr(2)},
                           {18, "Nothing was changed", clr(10)}});
    success = 0;
  }
  if (success && staged) {
    RegenFlags all;
    all.all();
    if (holdletters(staged, all) != 0 || writestaged(staged, userslock.work > 0 ? mainconfig.userstmp : nullptr) != 0) {
      dropletters(staged);
      success = 0;
    }
  } else if (userslock.work > 0 && success && dos::commit(userslock.work) != 0) {
    doserror();
    retrygiveup(mainconfig.userstmp, "Writing");
    success = 0;
  }
  int result = -1;
  if (success) {
    proc::SignalHold hold;
    result = rotate();
    if (result == 0 && staged && placestaged(staged) != 0) smfailed();
    if (staged) dropletters(staged);
    if (result == 0) flushfolder();
  }
  if (userslock.work > 0) dosclose(userslock.work);
  userslock.work = -1;
  if (result != 0) dropwork();
  unlockusers();
  return result;
}

int rewriteusers(int keepfirst, int print, int (*change)(UserRecord* rec, long recno)) {
  long changed = 0;
  return rewritework(keepfirst, print, change, &changed) ? finishusers(0) : finishusers(1);
}

int rewritechanged(int keepfirst, int print, int (*change)(UserRecord* rec, long recno), long* changed) {
  *changed = 0;
  if (rewritework(keepfirst, print, change, changed)) return finishusers(0);
  // Nothing to change: no rotation, so the backup (the only undo) stays.
  if (*changed == 0) {
    finishusers(0);
    return 1;
  }
  return finishusers(1);
}

int rewritework(int keepfirst, int print, int (*change)(UserRecord* rec, long recno), long* changed) {
  if (creatework(1) != 0) {
    unlockusers();
    return -1;
  }
  std::vector<UserRecord> buf(BUFRECORDS);
  int ok = 1;
  long n = 1;
  if (dosseek(userslock.handle, 0, 0) < 0) ok = 0;
  if (ok && keepfirst && userslock.count > 0) {
    if (readretry(userslock.handle, buf[0].raw, USERRECSIZE) != USERRECSIZE ||
        writeretry(userslock.work, buf[0].raw, USERRECSIZE) != 0)
      ok = 0;
    n = 2;
  }
  while (ok && n <= userslock.count) {
    long part = std::min<long>(BUFRECORDS, userslock.count - n + 1);
    unsigned bytes = static_cast<unsigned>(part * USERRECSIZE);
    if (readretry(userslock.handle, buf[0].raw, bytes) != static_cast<int>(bytes)) {
      ok = 0;
      break;
    }
    for (long i = 0; i < part && ok; i++) {
      UserRecord before = buf[i];
      if (change && change(&buf[i], n + i) != 0) ok = 0;
      if (std::memcmp(before.raw, buf[i].raw, USERRECSIZE) != 0) ++*changed;
    }
    if (ok && writeretry(userslock.work, buf[0].raw, bytes) != 0) ok = 0;
    n += part;
    if (ok && escpressed()) ok = 0;
  }
  if (ok && print && (printtext("\f\r\n") != 0 || printflush() != 0)) ok = 0;
  return ok ? 0 : -1;
}

namespace {

// Undo where names cannot be exchanged: the users file keeps a name at
// every step, and a copy of its old contents waits under a name of its own
// that the next start recognises. 0, or -1 with nothing changed. The
// caller holds the signals.
int copyswap() {
  std::string copy = undocopyname();
  dos::removeheld(copy.c_str());
  if (dos::copyflushed(mainconfig.usersname, copy.c_str()) != 0) return -1;
  proc::faultpoint("undo-copied");
  if (dos::replaceheld(mainconfig.usersbak, mainconfig.usersname) != 0) {
    dos::removeheld(copy.c_str());
    return -1;
  }
  dos::commitdir(mainconfig.usersname);
  proc::faultpoint("undo-restored");
  if (dos::replaceheld(copy.c_str(), mainconfig.usersbak) != 0) {
    // The backup is the users file now; the old one waits under its own
    // name for the next start.
    notice(Notice::error, {{16, "The old users file could not be named the backup;", clr(2)},
                           {18, "it becomes the backup at the next start", clr(10)}});
    smfailed();
  }
  return 0;
}

}  // namespace

int swapbackup(const char** why, void (*progress)(char c, int nth)) {
  *why = nullptr;
  int b = dos::open(mainconfig.usersbak, OPEN_READ | SH_DENYALL);
  long size = b >= 0 ? dos::filelength(b) : -1;
  // A backup holds at least one whole record; what follows the last whole
  // one came from the users file it was and goes back with it.
  if (b < 0 || size < USERRECSIZE) {
    if (b >= 0) dos::close(b);
    *why = b < 0 && dos::lasterror().code != 32 ? "There is no backup file"
           : b < 0                             ? "The backup file is in use"
           : size <= 0                         ? "The backup file is empty"
                                               : "The backup file holds no whole user record";
    return -1;
  }
  // The indexes of the file that comes back are written before the names
  // change and put in place while both files are still held.
  StagedIndexes staged;
  staged.progress = progress;
  RegenFlags all;
  all.all();
  if (progress) indexscreen();
  if (loadusers(&staged, b) != 0 || holdletters(&staged, all) != 0 || writestaged(&staged) != 0) {
    dropletters(&staged);
    dos::close(b);
    *why = "The name indexes of the backup could not be written";
    return -1;
  }
  proc::SignalHold hold;
  int result = 0;
  if (exchangenames(mainconfig.usersname, mainconfig.usersbak) != 0)
    result = dos::lasterror().code == 1 ? copyswap() : -1;
  if (result != 0) *why = "The users file could not be exchanged with the backup";
  if (result == 0) {
    proc::faultpoint("undo-exchanged");
    if (placestaged(&staged) != 0) smfailed();
  }
  dropletters(&staged);
  if (result == 0) flushfolder();
  dos::close(b);
  return result;
}

namespace {

const char* const REWRITTEN =
    "A rewrite of the users file was cut short after its new file took over;\n"
    "the old users file is now the backup";

// A copy of the old users file left waiting for the backup's name: named
// the backup when its sequence got as far (reached), removed when not.
int namebackup(const std::string& left, bool reached, const char* done, std::string* note) {
  if (!dos::isfile(left.c_str())) return 0;
  if (!reached) {
    dos::removeheld(left.c_str());
    return 0;
  }
  if (dos::replaceheld(left.c_str(), mainconfig.usersbak) != 0) {
    *note = "The old users file could not be named the backup;\nit is still named " + left;
    return -1;
  }
  *note = done;
  return 0;
}

// Finishes or undoes a rotation or an Undo that was cut short. The caller
// holds the users file, so no such sequence is under way.
int healrotation(std::string* note) {
  const char* users = mainconfig.usersname;
  std::string mark = workmarkname(), copy = newbackupname(), undo = undocopyname();
  // Nothing left by an earlier run: nothing to finish, nor a folder to flush.
  bool left = false;
  for (const std::string& name : {std::string(mainconfig.userstmp), mark, copy, undo})
    left = left || dos::getattr(name.c_str()) >= 0;
  if (!left) return 0;
  if (dos::isfile(mark.c_str())) {
    // The mark names the users file once the exchange has happened; the
    // work file's name then holds the old users file, the backup to be.
    // Otherwise the exchange never happened: the work file goes below.
    bool exchanged = dos::samefile(mark.c_str(), users) && !dos::samefile(mainconfig.userstmp, users);
    if (exchanged && namebackup(mainconfig.userstmp, true, REWRITTEN, note) != 0) return -1;
    dos::removeheld(mark.c_str());
  }
  // Without an exchange the old file's copy waits beside the backup; the
  // work file is gone once it has taken the users file's name.
  if (namebackup(copy, !dos::isfile(mainconfig.userstmp), REWRITTEN, note) != 0) return -1;
  // An Undo without exchange got as far as restoring the backup.
  if (namebackup(undo, !dos::isfile(mainconfig.usersbak),
                 "An Undo was cut short after the backup had become the users file;\n"
                 "the old users file is now the backup",
                 note) != 0)
    return -1;
  // A work file never finished: the users file holds everything it could.
  dos::removeheld(mainconfig.userstmp);
  dos::commitdir(users);
  return 0;
}

// Staging files of a program that ended before it had put its indexes in
// place: the indexes may lead to other users' records, so all are made
// again from the users file (open as handle, or opened here shared).
int healindexes(int handle, std::string* note) {
  if (!stagingleft()) return 0;
  int h = handle >= 0 ? handle : openretry(mainconfig.usersname, OPEN_READ | SH_DENYNONE);
  RegenFlags all;
  all.all();
  int result = h >= 0 ? rebuildfrom(h, all) : -1;
  if (handle < 0 && h >= 0) dosclose(h);
  std::string told = result == 0 ? "The name indexes were left from a rewrite that was cut short;\n"
                                   "they were made again from the users file"
                                 : "The name indexes were left from a rewrite that was cut short\n"
                                   "and could not be made again: use Make Users File Index";
  *note = note->empty() ? told : *note + "\n" + told;
  return result;
}

}  // namespace

int healusers(int lockhandle, std::string* note) {
  note->clear();
  const char* users = mainconfig.usersname;
  if (!dos::isfile(users)) return 0;
  if (lockhandle >= 0 && healrotation(note) != 0) return -1;
  if (dos::samefile(users, mainconfig.usersbak)) {
    // Left by an older version: every edit of the users file in place would
    // change the backup too.
    std::string copy = newbackupname();
    dos::removeheld(copy.c_str());
    if (dos::copyflushed(mainconfig.usersbak, copy.c_str()) != 0 ||
        dos::replaceheld(copy.c_str(), mainconfig.usersbak) != 0) {
      dos::removeheld(copy.c_str());
      *note = "The users file and its backup are one file under two names, and\n"
              "the backup could not be made a copy of its own";
      return -1;
    }
    dos::commitdir(mainconfig.usersbak);
    *note = "The users file and its backup were one file under two names;\n"
            "the backup is now a copy of its own";
  }
  return healindexes(lockhandle, note);
}

void healusersatstart() {
  // The lock only when something was left (a node starting this very moment
  // would find the file taken); without it (a node is up) the rotation's
  // files are left alone, as they may belong to a rewrite under way.
  bool left = stagingleft();
  for (const std::string& name : {std::string(mainconfig.userstmp), workmarkname(), newbackupname(), undocopyname()})
    left = left || dos::getattr(name.c_str()) >= 0;
  int h = left ? dos::open(mainconfig.usersname, OPEN_READ | SH_DENYALL) : -1;
  std::string note;
  int result = healusers(h, &note);
  if (h >= 0) dos::close(h);
  if (!note.empty()) shownote(note);
  if (result != 0) smfailed();
}

void undousers() {
  // What would come back: the backup's date, time and size.
  char info[80];
  if (findfile(mainconfig.usersbak) < 0) {
    notice(Notice::error, {{16, "There is no backup of the users file to restore", clr(2)}});
    return;
  }
  {
    int d = findrecord.date, t = findrecord.time;
    std::snprintf(info, sizeof info, "Backup of %02d-%02d-%02d %02d:%02d, %lu users", (d >> 5) & 15, d & 31,
                  ((d >> 9) + 80) % 100, t >> 11, (t >> 5) & 63,
                  static_cast<unsigned long>(findrecord.size / USERRECSIZE));
  }
  uint8_t saved[4000];
  savescreen(saved);
  openwindow(19, 18, 59, 22, clr(0), 1);
  printxy(21, 19, info, clr(13));
  uint8_t yes = 0;
  inputnum(22, 20, 1, "Restore Users File from backup", &yes, IN_FLAG, 116);
  restorescreen(saved);
  if (fieldexit == FE_ESC || !yes) {
    fieldexit = FE_NONE;
    return;
  }
  std::string where = "Users file: " + usersplace();
  if (lockusers("Undo (restore backup file)") < 0) {
    smfailed();
    notice(Notice::error, {{16, "Undo: the users file and its backup were left as they were", clr(2)},
                           {18, where.c_str(), clr(10)}});
    return;
  }
  const char* why = nullptr;
  int result = swapbackup(&why, indexprogress);
  unlockusers();
  if (result != 0) {
    notice(Notice::error, {{14, why, clr(2)},
                           {16, "Undo: the users file and its backup were left as they were", clr(10)},
                           {18, where.c_str(), clr(10)}});
    smfailed();
    return;
  }
  notice(Notice::info, {{14, "Undo: the backup is the users file again, indexes made anew", clr(13)},
                        {16, info, clr(10)},
                        {18, where.c_str(), clr(10)}});
}
