// The File Maintenance screen, where the sysop picks the DIR of a conference
// to edit, and the edit cycles it starts. Each cycle owns the line store from
// opening to closing; the change list it leaves behind feeds the duplicate
// check and the sort-and-colorize pass.
#include <cstdio>
#include <cstring>

#include "config/datafile.h"
#include "filer/activity.h"
#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/dircount.h"
#include "filer/direditor.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/dirlst_editor.h"
#include "filer/dupes.h"
#include "filer/filer.h"
#include "filer/logwindow.h"
#include "filer/process.h"
#include "filer/program.h"
#include "filer/batchpass.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include "platform/keys.h"

namespace {

constexpr int FE_DIRLST = 12;  // F2 on the DIR number field

const CharSet cs_verify[] = {3, 'Y', 'N', 'A'};

void dropexitkey(int scancode) {
  for (ExitKey& k : exitkeys)
    if (k.key == scancode) k = ExitKey{0, 0};
}

// The highest DIR number of a conference: its DIR.LST records, plus the
// public upload DIR when uploads are not all private.
int highestdir(int conf) {
  int count = conf < int(filer.dircount.size()) ? filer.dircount[size_t(conf)] : 0;
  return count + (mainconfig.conftable[conf].privuploads ? 0 : 1);
}

void drawscreen() {
  clearscreenattr(clr(0));
  screenframe(app.apptitle, app.appsubtitle);
}

void clearrow(int row) { clearwindow(1, row, 78, row, clr(0)); }

// Duplicate check, the pass over the changed DIR files and the final pause.
// Without a processing run nothing has drawn the log window, and the log
// would scroll through the listing the sysop has just left.
void finishcycle(bool logshown) {
  if (!logshown) {
    drawscreen();
    drawlogwindow();
  }
  // Held (or still held after processing) until the pass is over, so that
  // no second run works on the same listings meanwhile.
  if (holdchangelist() != 0) {
    logline("Unchanged : the change list changed.lst cannot be had; nothing sorted or colorized", clr(2));
  } else {
    if (dupchoice == 'Y') checkdupes();
    changedpass();
  }
  closechangelist();
  logend(processlog.abort ? "Stopped; the DIR files changed are listed in" : "Done; the DIR files changed are listed in",
         CHANGELISTNAME);
}

// The two questions before an edit cycle; the verify answer, or 0 on ESC.
char askverify(const DirEntry& entry) {
  if (entry.subdirectory[0]) {
    printxy(2, 10, "Attached Subdirectory :", clr(10));
    printxy(26, 10, entry.subdirectory, clr(11));
    inputnum(2, 13, 1, "Include files found on DISK that are not listed in the DIR file",
             &defaults.work.includeunlisted, IN_FLAG, 353);
    if (fieldexit == FE_ESC) return 0;
  } else {
    printxy(2, 10, "No Attached Subdirectory", clr(10));
  }
  const char* prompt = entry.subdirectory[0]
                           ? "Verify file existence (Y=attached directory, N=No, A=All download paths)"
                           : "Verify file existence (N=No, A=All download paths)";
  char initial[2] = {defaults.work.verifyexistence, 0};
  char answer[2] = "";
  askfield(2, 15, 1, prompt, initial, answer, cs_verify, 1, 1, 354);
  if (fieldexit == FE_ESC) return 0;
  char v = answer[0];
  if (v != 'Y' && v != 'N' && v != 'A') v = 'N';
  // Without an attached directory there is nothing to verify against but
  // the download paths.
  if (v == 'Y' && !entry.subdirectory[0]) v = 'A';
  return v;
}

}  // namespace

int editcycle(int conf, int dir, const DirEntry& entry, char verify) {
  const ConferenceEntry& ce = mainconfig.conftable[conf];
  vopen(defaults.work.maxeditorlines, sizeof(DirLine));
  filer.linecount = 0;
  bool cancelled = false, edited = false;
  clearwindow(1, 20, 78, 22, clr(0));
  printxy(30, 22, "free memory:     K", clr(13));
  printxycursor(24, 20, "Reading files, please wait", clr(13));
  activitystart('.', 1, 32);
  if (readdirfile(entry.path, conf, dir, 1) != 0) {
    cancelled = true;
  } else {
    if (verify == 'Y' || verify == 'A') {
      activityrestart('.', 0, 128);
      clearrow(19);
      printxy(18, 19, "Verifying file existence, please wait", clr(13));
      verifydirfiles(verify, entry.subdirectory, ce.dlpathlist);
    }
    // A store filled by the disk files skips the editor, yet the cycle is
    // not cancelled: it still ends with the passes and the final pause.
    bool full = false;
    if (defaults.work.includeunlisted && entry.subdirectory[0]) {
      activityrestart('.', 0, 32);
      clearrow(19);
      printxy(19, 19, "Checking disk for files, please wait", clr(13));
      full = addunlisted(entry.subdirectory, conf, dir) != 0;
    }
    if (!full) edited = editdirfile(entry.description, entry.subdirectory, ce.dlpathlist, conf, dir) == 1;
    if (edited && processmarked(entry, ce.dlpathlist, conf, dir, PROCESS_NORMAL) != 0) cancelled = true;
  }
  vclose(filer.linecount);
  filer.linecount = 0;
  if (cancelled) return -1;
  finishcycle(edited && process.ran);
  return 0;
}

void offlinecycle() {
  DirEntry entry;
  if (getdirentry(OFFLINE_CONF, 0, &entry) != 0) return;
  // Without an off-line directory in the defaults the file search would
  // list (and offer to delete) the files of the current directory.
  if (!entry.subdirectory[0]) {
    beep();
    notice(Notice::error, {{16, "No OFF-LINE directory is set in the defaults", clr(2)}});
    return;
  }
  vopen(defaults.work.maxeditorlines, sizeof(DirLine));
  filer.linecount = 0;
  clearwindow(15, 19, 64, 22, clr(0));
  printxy(30, 22, "free memory:     K", clr(13));
  printxycursor(19, 19, "Checking disk for files, please wait", clr(13));
  activitystart('.', 0, 32);
  addunlisted(entry.subdirectory, OFFLINE_CONF, 0);
  bool processed = false;
  if (editdirfile("OFF-LINE directory", entry.subdirectory, "", 0, 0) == 1)
    processed = processmarked(entry, "", OFFLINE_CONF, 0, PROCESS_OFFLINE) == 0;
  vclose(filer.linecount);
  filer.linecount = 0;
  if (processed) finishcycle(true);
}

void filemaintenance(int conf) {
  if (!mainconfig.conftable || conf < 0 || conf > mainconfig.numconf) return;
  const ConferenceEntry& ce = mainconfig.conftable[conf];
  const char* subtitle = app.appsubtitle;
  app.appsubtitle = "File Maintenance";
  bool first = true;
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, "Enter Number of %s DIR to Edit", ce.confname);
  for (;;) {
    drawscreen();
    int n = highestdir(conf);
    if (first) filer.currentdir = n;
    first = false;
    char message[80];
    if (n == 0) {
      if (ce.privuploads && !ce.privdirfile[0]) {
        printxy(12, 9, "There are NO directories specified for this selection.", clr(13));
        printxy(25, 13, "Press any key to continue...", clr(13));
        getkey(nullptr, lib.clockon);
        break;
      }
      std::snprintf(message, sizeof message, "The only available DIR number is 0 for PRIVATE");
    } else {
      std::snprintf(message, sizeof message, "Available DIR numbers are 0 for PRIVATE and 1 through %d", n);
    }
    printxy(2, 5, message, clr(13));
    char maxlines[80];
    std::snprintf(maxlines, sizeof maxlines, "Maximum number of lines (set in the defaults section): %d",
                  defaults.work.maxeditorlines);
    printcenter(20, maxlines, clr(13));
    printxy(6, 22, " Press ESC to Exit  -or-  Press F2 to Edit DIR Configuration File ", clr(7));

    setexitkey(keys::K_F2, FE_DIRLST);
    uint16_t number = uint16_t(filer.currentdir);
    setcursorshape(1);
    inputnum(2, 7, 3, prompt, &number, IN_WORD, 345);
    int exit = fieldexit;
    if (exit == FE_DIRLST) {
      dropexitkey(keys::K_F2);
      editdirlst(conf, 0);
      recountdirs(conf);
      int now = highestdir(conf);
      if (now != n) filer.currentdir = now;
      continue;
    }
    dropexitkey(keys::K_F2);
    if (exit == FE_ESC) break;
    filer.currentdir = number;
    if (number > n) {
      beep();
      continue;
    }
    DirEntry entry;
    if (getdirentry(conf, number, &entry) != 0) continue;
    printxy(2, 9, "Selected DIR Text File:", clr(10));
    printxy(26, 9, entry.path, clr(11));
    printxy(2, 11, "DIR File Description  :", clr(10));
    printxy(26, 11, entry.description, clr(11));
    char verify = askverify(entry);
    if (!verify) continue;
    editcycle(conf, number, entry, verify);
  }
  app.appsubtitle = subtitle;
}
