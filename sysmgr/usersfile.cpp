// The lock, the work file, the rotation through the backup, and Undo.
#include "sysmgr/usersfile.h"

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
#include "lib/openfiles.h"
#include "lib/pathsearch.h"
#include "lib/printer.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/safereplace.h"
#include "sysmgr/makeindex.h"
#include "sysmgr/sysmgr.h"

UsersLock userslock;

namespace {

constexpr int BUFRECORDS = 64;  // records read and written at a time

// The backup's new name is made beside it first, so that a backup exists
// at every moment.
std::string newbackupname() { return std::string(mainconfig.usersbak) + "$"; }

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

int rotate() {
  std::string bnew = newbackupname();
  int result = -1;
  dos::holdsignals();
  dos::remove(bnew.c_str());
  if (dos::linkorcopy(mainconfig.usersname, bnew.c_str()) != 0) {
    rotationfailed("making the backup");
  } else if (dos::replaceheld(bnew.c_str(), mainconfig.usersbak) != 0) {
    rotationfailed("naming the backup");
    dos::remove(bnew.c_str());
  } else if (dos::replaceheld(mainconfig.userstmp, mainconfig.usersname) != 0) {
    rotationfailed("renaming the work file");
  } else {
    untrackworkfile(mainconfig.userstmp);
    dos::commitdir(mainconfig.usersname);
    result = 0;
  }
  dos::releasesignals();
  return result;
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
    if (sm.batchmode) std::fprintf(stderr, "LOCK FAILED:  All nodes must be down before proceeding\n");
    delayhs(400);
    return -1;
  }
  userslock.handle = h;
  userslock.count = userrecordcount(dos::filelength(h));
  printxy(3, 7, "Successful LOCK:  All nodes will be forced to stay down during operation", clr(13));
  printxy(4, 22, " Press [Esc] to cancel the procedure and leave the users file as it was ", clr(14));
  return userslock.count;
}

int creatework(int extend) {
  // A leftover work file, or whatever stands under its name, goes first: the
  // new one is created, never a link followed.
  dos::remove(mainconfig.userstmp);
  int h = createretry(mainconfig.userstmp, OPEN_WRITE | SH_DENYALL, 0);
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

int finishusers(int success) {
  if (userslock.work > 0) {
    if (success && dos::commit(userslock.work) != 0) {
      doserror();
      retrygiveup(mainconfig.userstmp, "Writing");
      success = 0;
    }
    dosclose(userslock.work);
    userslock.work = -1;
  }
  int result = -1;
  if (success) result = rotate();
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

int swapbackup(const char** why) {
  *why = nullptr;
  int b = dos::open(mainconfig.usersbak, OPEN_READ | SH_DENYALL);
  long size = b >= 0 ? dos::filelength(b) : -1;
  if (b < 0 || size <= 0 || size % USERRECSIZE != 0) {
    if (b >= 0) dos::close(b);
    *why = b < 0 && dos::lasterror().code != 32 ? "There is no backup file"
           : b < 0                             ? "The backup file is in use"
           : size <= 0                         ? "The backup file is empty"
                                               : "The backup file is not a whole number of user records";
    return -1;
  }
  int result = 0;
  dos::holdsignals();
  if (dos::exchange(mainconfig.usersname, mainconfig.usersbak) != 0) {
    // No exchange on this file system: the users file keeps a name at every
    // step, and its old contents wait under the work file's name.
    dos::remove(mainconfig.userstmp);
    if (dos::linkorcopy(mainconfig.usersname, mainconfig.userstmp) != 0 ||
        dos::replaceheld(mainconfig.usersbak, mainconfig.usersname) != 0) {
      dos::remove(mainconfig.userstmp);
      *why = "The users file could not be exchanged with the backup";
      result = -1;
    } else if (dos::replaceheld(mainconfig.userstmp, mainconfig.usersbak) != 0) {
      *why = "The old users file was left under the work file's name";
      result = -1;
    }
  }
  dos::commitdir(mainconfig.usersname);
  dos::releasesignals();
  dos::close(b);
  return result;
}

void undousers() {
  // What would come back: the backup's date, time and size.
  char info[80];
  if (findfile(mainconfig.usersbak) < 0) {
    smmessage("There is no backup of the users file to restore");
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
  if (lockusers("Undo (restore backup file)") < 0) {
    smfailed();
    return;
  }
  const char* why = nullptr;
  int result = swapbackup(&why);
  unlockusers();
  if (result != 0) {
    smmessage(why);
    smfailed();
    return;
  }
  RegenFlags all;
  all.all();
  if (rebuildindexes(all) != 0) smfailed();
}
