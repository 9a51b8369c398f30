// The filer's defaults file "QVXFILER.DEF": reading, upgrading and writing
// it, the two defaults pages, the check made when a defaults screen is left,
// and the RAM-disk replacement of DIR text file paths.
#include "filer/defaults.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "filer/direntry.h"
#include "filer/scanfiles.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/form.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

DefaultsState defaults;

namespace {

constexpr int OLDSIZE = 267;  // the file before the viewers were added
constexpr uint16_t DEFAULTCOLORS[NUMCOLORROLES] = {11, 6, 3, 2, 14, 12, 2, 15, 15};

const CharSet cs_yna[] = {3, 'Y', 'N', 'A'};
const CharSet cs_blankx[] = {2, ' ', 'X'};
const CharSet cs_path[] = {9, 0, '#', ')', 0, '-', ':', 0, 'A', 'z'};

template <size_t N>
void settext(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::snprintf(field, N, "%s", text);
}

// A field whose file bytes held no NUL still ends inside itself.
template <size_t N>
void terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

// Trailing blanks cut and everything behind the text zeroed.
template <size_t N>
void canonical(char (&field)[N]) {
  trimtrail(field, ' ');
  size_t len = std::strlen(field);
  std::memset(field + len, 0, N - len);
}

template <size_t N>
void separator(char (&field)[N]) {
  addslash(field, N);
}

void terminateall(FilerDefaults* d) {
  terminate(d->offlinedir);
  terminate(d->scanconfs);
  terminate(d->listconfs);
  terminate(d->backupdir);
  terminate(d->ramoriginal);
  terminate(d->ramnew);
  for (ViewerEntry& v : d->viewers) {
    terminate(v.extension);
    terminate(v.command);
  }
}

void defaultviewers(FilerDefaults* d) {
  settext(d->viewers[0].extension, "ARC");
  settext(d->viewers[0].command, "INTERNAL");
  settext(d->viewers[1].extension, "ZIP");
  settext(d->viewers[1].command, "INTERNAL");
}

// Written beside the old file and put in its place only when complete, so a
// full disk or a kill never leaves the sysop without settings. quiet: a
// board that may not be written is no failure to show (the file made at
// start). 0 or -1.
int writedefaults(const FilerDefaults& d, bool quiet = false) {
  return writewhole(defaults.path, &d, sizeof d, quiet);
}

// The numbers are 16 bits wide: a larger entry is refused, not wrapped.
char numberbefore[16];

int checknumber(int before) {
  Question& q = *curquestion;
  if (before) {
    std::snprintf(numberbefore, sizeof numberbefore, "%s", q.buffer);
    return 0;
  }
  if (decimalvalue(q.buffer) <= 0xFFFF) return 0;
  beep();
  std::snprintf(q.buffer, size_t(q.width) + 1, "%s", numberbefore);
  uint32_t old = decimalvalue(numberbefore);
  if (q.type == Q_WORD) *static_cast<uint16_t*>(q.variable) = uint16_t(old);
  if (q.type == Q_LONG) *static_cast<int32_t*>(q.variable) = int32_t(old);
  return -1;
}

// A directory keeps room for its separator: a 30th character is refused
// unless it is the backslash itself.
// A directory field keeps room for the separator that is appended: a full
// field must end with one. The text stays as typed; the field beeps and
// keeps the cursor until the sysop makes it valid.
int checkdirectory(int before) {
  if (before) return 0;
  Question& q = *curquestion;
  int last = q.width - 1;
  if (last < 0 || q.buffer[last] == ' ' || q.buffer[last] == '\\' || q.buffer[last] == '\0') return 0;
  beep();
  return -1;
}

struct PageQuestion {
  int type;
  const CharSet* allowed;
  int helppage;
  int column, row, width;
  int clear;
  const char* prompt;
  void* variable;
  CheckRoutine check;
};

// Question tables of both pages are made from rows like these at each run,
// since their variables are fields of the working copy.
void fill(Question* q, const PageQuestion* rows, int count) {
  for (int i = 0; i < count; i++) {
    const PageQuestion& r = rows[i];
    q[i] = Question{};
    q[i].type = int16_t(r.type);
    q[i].allowed = r.allowed;
    q[i].helppage = int16_t(r.helppage);
    q[i].column = uint8_t(r.column);
    q[i].row = uint8_t(r.row);
    q[i].width = uint8_t(r.width);
    q[i].clear = int16_t(r.clear);
    q[i].prompt = r.prompt;
    q[i].variable = r.variable;
    q[i].check = r.check;
  }
  initquest(q, count);
}

void page1() {
  FilerDefaults& w = defaults.work;
  // The record is packed: the form edits an aligned copy of the number.
  uint16_t maxlines = w.maxeditorlines;
  const PageQuestion rows[] = {
      {Q_WORD, cs_numeric, 352, 2, 3, 5, 1, "Maximum number of lines allowed in DIR file editor",
       &maxlines, checknumber},
      {Q_FLAG, cs_yesno, 353, 2, 5, 1, 1, "Include files found on DISK that are not listed in the DIR file",
       &w.includeunlisted, nullptr},
      {Q_CHAR, cs_yna, 354, 2, 7, 1, 1,
       "Verify file existence (Y=attached directory, N=No, A=All download paths)", &w.verifyexistence,
       nullptr},
      {Q_CHAR, cs_yna, 355, 2, 9, 1, 1, "Perform operation (Move/Rename/Delete) on marked files",
       &w.performoperation, nullptr},
      {Q_FLAG, cs_yesno, 356, 2, 11, 1, 1, "Check for duplicate files in each text DIR listing processed",
       &w.checkduplicates, nullptr},
      {Q_FLAG, cs_yesno, 357, 2, 13, 1, 1, "Colorize each text DIR listing processed", &w.colorize,
       nullptr},
      {Q_FLAG, cs_yesno, 358, 2, 15, 1, 1,
       "Perform DIR processing in NON-STOP mode (no pause when screen full)", &w.nonstop, nullptr},
      {Q_CHAR, cs_yna, 359, 2, 17, 1, 1,
       "Delete tagged files from disk (Y=Yes, N=No, A=Always i.e. don't ask)", &w.deletefromdisk,
       nullptr},
      {Q_FLAG, cs_yesno, 360, 2, 19, 1, 1, "Update FILE DATE with date found on disk file",
       &w.updatefiledate, nullptr},
      {Q_FLAG, cs_yesno, 361, 2, 21, 1, 1,
       "Create 0-Byte file when moving OFF-LINE or creating DELETED entries", &w.zerobytefiles,
       nullptr},
  };
  constexpr int COUNT = sizeof rows / sizeof rows[0];
  Question q[COUNT];
  fill(q, rows, COUNT);
  clearwindow(1, 1, 78, 23, clr(0));
  do {
    runform(q, COUNT - 1, 0, "Defaults", "", 1, 0);
    w.maxeditorlines = maxlines;
    leavedefaults();
  } while (fieldexit != FE_ESC);
  freebuffers(q, COUNT);
  fieldexit = FE_NONE;
}

void page2() {
  FilerDefaults& w = defaults.work;
  int32_t scanfiles = int32_t(w.maxscanfiles);
  PageQuestion rows[19] = {
      {Q_UPPER, cs_blankx, 362, 2, 4, 40, 0, "Include Conferences in File List", w.listconfs, nullptr},
      {Q_UPPER, cs_blankx, 363, 2, 5, 40, 0, "Include for Missing/Dupe Scan   ", w.scanconfs, nullptr},
      {Q_LONG, cs_numeric, 364, 2, 7, 5, 1,
       "Maximum number of files allowed in Scan for duplicate/missing files", &scanfiles, checknumber},
      {Q_UPPER, cs_path, 365, 2, 9, 30, 0, "Off-line directory", w.offlinedir, checkdirectory},
      {Q_UPPER, cs_path, 366, 2, 10, 30, 0, "Backup directory  ", w.backupdir, checkdirectory},
      {Q_UPPER, cs_path, 367, 2, 13, 30, 0, "Original Directory", w.ramoriginal, checkdirectory},
      {Q_UPPER, cs_path, 368, 2, 14, 30, 0, "New Directory     ", w.ramnew, checkdirectory},
  };
  // Commands are kept as typed: the host's programs and options are
  // case-sensitive, unlike DOS commands.
  for (int k = 0; k < 6; k++) {
    rows[7 + 2 * k] = {Q_UPPER, cs_any, 369, 2, 17 + k, 3, 0, "File Extension",
                       w.viewers[k].extension, nullptr};
    rows[8 + 2 * k] = {Q_TEXT, cs_any, 370, 28, 17 + k, 30, 0, "DOS Command", w.viewers[k].command,
                       nullptr};
  }
  constexpr int COUNT = 19;
  Question q[COUNT];
  fill(q, rows, COUNT);
  clearwindow(1, 1, 78, 23, clr(0));
  printxy(47, 2, "1         2         3", clr(13));
  printxy(37, 3, "M123456789012345678901234567890123456789", clr(13));
  printxy(2, 12, "Replacement directory for RAM disk usage (leave Original blank if unused)", clr(13));
  printxy(2, 16, "File VIEWERS - filename extentions and commands for executing viewers", clr(13));
  do {
    runform(q, COUNT - 1, 0, "Defaults", "", 1, 0);
    w.maxscanfiles = uint16_t(scanfiles);
    normalizedefaults(&w);
    leavedefaults();
  } while (fieldexit != FE_ESC);
  freebuffers(q, COUNT);
  fieldexit = FE_NONE;
}

}  // namespace

void defaultdefaults(FilerDefaults* d) {
  std::memset(d, 0, sizeof *d);
  std::memset(d->scanconfs, 'X', 40);
  std::memset(d->listconfs, 'X', 40);
  for (int r = 0; r < NUMCOLORROLES; r++) d->dircolors[r] = DEFAULTCOLORS[r];
  d->maxscanfiles = 10000;
  d->maxeditorlines = 1000;
  d->deletefromdisk = 'N';
  d->performoperation = 'Y';
  d->verifyexistence = 'N';
  d->zerobytefiles = 1;
}

void normalizedefaults(FilerDefaults* d) {
  canonical(d->offlinedir);
  canonical(d->backupdir);
  canonical(d->ramoriginal);
  canonical(d->ramnew);
  separator(d->backupdir);
  separator(d->offlinedir);
  defaults.ramactive = int(std::strlen(d->ramoriginal));
  if (defaults.ramactive) {
    separator(d->ramoriginal);
    separator(d->ramnew);
  }
  for (ViewerEntry& v : d->viewers) {
    canonical(v.extension);
    canonical(v.command);
  }
}

int loaddefaults() {
  FilerDefaults& s = defaults.saved;
  bool missing = true, upgrade = false;
  int handle = dosopen(defaults.path, OPEN_READ | SH_DENYWRITE);
  if (handle >= 0) {
    int64_t length = dosseek(handle, 0, 2);
    if (length == int64_t(sizeof s) || length == OLDSIZE) {
      missing = false;
      upgrade = length == OLDSIZE;
      uint8_t raw[sizeof s] = {};
      if (dosseek(handle, 0, 0) != 0 || readretry(handle, raw, sizeof raw) < 0) missing = true;
      std::memcpy(&s, raw, sizeof s);
    }
    dosclose(handle);
  }
  int result = 0;
  if (missing) defaultdefaults(&s);
  terminateall(&s);
  if (missing || upgrade) {
    printxy(0, 1, "Creating a new QVXFILER.DEF file", 15);
    defaultviewers(&s);
    // A read-only board runs on the defaults read or made here.
    if (writedefaults(s, true) != 0 && !writerefused()) result = -1;
  }
  normalizedefaults(&s);
  defaults.work = s;
  return result;
}

int savedefaults() { return writedefaults(defaults.saved); }

void leavedefaults() {
  if (std::memcmp(&defaults.work, &defaults.saved, sizeof(FilerDefaults)) == 0) return;
  char answer = ask({{18, "Exit QvxFiler Defaults Screen", clr(10)}}, 20,
                    "Save the changes made (Yes; No-resume edit; Abort-exit, no save)", 'Y', cs_yna);
  if (answer == 0) answer = 'N';
  if (answer == 'A') {
    fieldexit = FE_ESC;
  } else if (answer == 'Y') {
    fieldexit = FE_ESC;
    defaults.saved = defaults.work;
    savedefaults();
  } else {
    fieldexit = FE_NONE;
  }
}

void editdefaults(int page) {
  if (page == 2)
    page2();
  else
    page1();
}

void rampath(char* path, size_t size) {
  if (!path || defaults.ramactive <= 0) return;
  const char* original = defaults.work.ramoriginal;
  // Compared with its separator: only whole leading components match, so
  // C:\QVX\ never takes C:\QVXDATA for itself (nor the folder itself, named
  // without its separator, for a path below it).
  size_t skip = std::strlen(original);
  if (std::strncmp(path, original, skip) != 0) return;
  char result[260];
  std::snprintf(result, sizeof result, "%s%s", defaults.work.ramnew, path + skip);
  std::snprintf(path, size, "%s", result);
}

void rampath(char* path) { rampath(path, sizeof(DirEntry::path)); }
