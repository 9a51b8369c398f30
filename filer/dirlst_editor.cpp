// The full-screen editor of one conference's DIR.LST.
#include "filer/dirlst_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/datafile.h"
#include "config/listfiles.h"
#include "filer/dircount.h"
#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/listmove.h"
#include "lib/notice.h"
#include "lib/scale.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/keys.h"

DirLstEditor dirlsted;

namespace {

constexpr int PAGEROWS = 15;
constexpr int FIRSTROW = 5;
// The editing fields are as wide as the record's.
constexpr int PATHWIDTH = DIRLIST_FILE.width, SUBDIRWIDTH = DIRLIST_PATH.width, DESCWIDTH = DIRLIST_DESC.width;
enum { EK_INSERT = 10, EK_DELETE = 11, EK_TOGGLE = 12, EK_REPEAT = 13 };

const CharSet cs_dirpath[] = {9, 0, '#', ')', 0, '-', ':', 0, 'A', 'z'};
const CharSet cs_sortdigit[] = {3, 0, '0', '9'};
const CharSet cs_yna[] = {3, 'Y', 'N', 'A'};

const char* const HELPROWS[3] = {
    "  ESC=Exit   F2=Scrn Toggle   Alt-R=Repeat line   Alt-I=Insert   Alt-D=Delete ",
    "  Sort orders:   1 = File Name (Ascending)    3 = File Name (Descending)      ",
    "    0 = No Sort  2 = File Date (Ascending)    4 = File Date (Descending)      ",
};

// Copies a blank-padded record field as it stands, NUL-terminated: the
// editor shows the fields as the list holds them.
void takefield(const uint8_t* raw, ListField field, char* dest) {
  std::memcpy(dest, raw + field.at, size_t(field.width));
  dest[field.width] = '\0';
}

std::string cut(const char* text) {
  std::string s = text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void drawheadings() {
  const char* right = dirlsted.mode == 0 ? "Hard Disk Subdirectory        Sort"
                                         : "Description of Directory Contents ";
  printxy(8, 3, "DIR Text File Name & Path", clr(10));
  printxy(40, 3, right, clr(10));
  printxy(8, 4, std::string(25, '\xCD').c_str(), clr(10));
  printxy(40, 4, std::string(34, '\xCD').c_str(), clr(10));
}

void showentry(int index, int row) {
  char text[80];
  if (index >= dirlsted.count) {
    printxy(1, row, std::string(78, ' ').c_str(), clr(0));
    return;
  }
  const DirEntry& e = dirlsted.entries[index];
  std::snprintf(text, sizeof text, "%3d)   ", index + 1);
  printxy(1, row, text, clr(10));
  std::snprintf(text, sizeof text, "%-*.*s  ", PATHWIDTH, PATHWIDTH, e.path);
  printxy(8, row, text, clr(11));
  if (dirlsted.mode == 0) {
    char sort = e.sort <= 9 ? char('0' + e.sort) : ' ';
    std::snprintf(text, sizeof text, "%-*.*s  %c      ", SUBDIRWIDTH, SUBDIRWIDTH, e.subdirectory, sort);
  } else {
    std::snprintf(text, sizeof text, "%-*.*s    ", DESCWIDTH, DESCWIDTH, e.description);
  }
  printxy(40, row, text, clr(11));
}

void showentries() {
  for (int k = 0; k < PAGEROWS; k++) showentry(dirlsted.top + k, FIRSTROW + k);
}

void drawscreen(int conf) {
  setcursorshape(0);
  clearwindow(1, 1, 78, 20, clr(0));
  printcenter(1, "View/Edit DIR.LST File", clr(2));
  printcenter(2, mainconfig.conftable[conf].confname, clr(2));
  drawheadings();
  for (int k = 0; k < 3; k++) printxy(1, 21 + k, HELPROWS[k], clr(14));
  showentries();
}

int editone(int col, int row, int width, const char* initial, char* result, const CharSet* allowed,
            int upper) {
  return askfield(col, row, width, nullptr, initial, result, allowed, upper, 0, 372);
}

// Edits the current field of entry i on screen row r; 1 when it changed.
int editcurrent(int i, int r) {
  DirEntry& e = dirlsted.entries[i];
  const DirEntry before = e;
  if (dirlsted.field == 0) {
    editone(8, r, PATHWIDTH, before.path, e.path, cs_dirpath, 1);
    return cut(e.path) != cut(before.path);
  }
  if (dirlsted.mode == 1) {
    editone(40, r, DESCWIDTH, before.description, e.description, cs_any, 0);
    return cut(e.description) != cut(before.description);
  }
  if (dirlsted.field == 1) {
    editone(40, r, SUBDIRWIDTH, before.subdirectory, e.subdirectory, cs_dirpath, 1);
    trimtrail(e.subdirectory, ' ');
    // An empty subdirectory stays empty: a lone separator would name the root.
    addslash(e.subdirectory, SUBDIRWIDTH + 1);
    return std::string(e.subdirectory) != cut(before.subdirectory);
  }
  char initial[2] = {before.sort <= 9 ? char('0' + before.sort) : ' ', 0};
  char typed[2] = "";
  editone(72, r, 1, initial, typed, cs_sortdigit, 0);
  e.sort = uint8_t(decimalvalue(typed));
  return e.sort != before.sort;
}

// Inserts a copy of entry i (or an empty entry) after it; 0 or -1.
int insertafter(int i, bool copy) {
  void* grown = std::realloc(dirlsted.entries, sizeof(DirEntry) * size_t(dirlsted.count + 1));
  if (!grown) {
    notice(Notice::error, {{18, "Insufficient memory to insert a line", clr(2)}});
    return -1;
  }
  dirlsted.entries = static_cast<DirEntry*>(grown);
  DirEntry* e = dirlsted.entries;
  std::memmove(e + i + 2, e + i + 1, sizeof(DirEntry) * size_t(dirlsted.count - i - 1));
  if (copy)
    e[i + 1] = e[i];
  else
    e[i + 1] = DirEntry{};
  dirlsted.count++;
  return 0;
}

void removeat(int i) {
  DirEntry* e = dirlsted.entries;
  std::memmove(e + i, e + i + 1, sizeof(DirEntry) * size_t(dirlsted.count - i - 1));
  dirlsted.count--;
  // Shrinking cannot lose the block; a refusal keeps the larger one.
  if (void* shrunk = std::realloc(e, sizeof(DirEntry) * size_t(dirlsted.count)))
    dirlsted.entries = static_cast<DirEntry*>(shrunk);
}

void cursordown() {
  if (dirlsted.row < PAGEROWS - 1)
    dirlsted.row++;
  else
    dirlsted.top++;
}

void cursorup() {
  if (dirlsted.row > 0)
    dirlsted.row--;
  else if (dirlsted.top > 0)
    dirlsted.top--;
}

// ESC with changes: 'Y' save, 'N' go on editing, 'A' leave without saving.
char askexit() {
  char answer = ask({{18, "Exit DIR.LST Editor", clr(2)}}, 20,
                    "Save the changes made (Yes; No-resume edit; Abort-exit, no save)", 'Y', cs_yna);
  return answer ? answer : 'N';
}

// Asks which conference to view; -1 on ESC. Only conferences that exist are
// taken.
int askconference(int conf) {
  openwindow(23, 18, 55, 22, clr(0), 1);
  uint16_t number = uint16_t(conf);
  for (;;) {
    inputnum(25, 20, 2, "Conference area to view", &number, IN_WORD, 374);
    if (fieldexit == FE_ESC) return -1;
    if (number <= mainconfig.numconf) return number;
    beep();
    number = uint16_t(conf);
  }
}

// Runs the editor over the loaded entries; 1 when they are to be saved.
int editloop(int conf) {
  drawscreen(conf);
  setcursorshape(1);
  drawkeystatus();
  int result = 0;
  for (;;) {
    int i = dirlsted.top + dirlsted.row;
    int r = FIRSTROW + dirlsted.row;
    showscale(i, dirlsted.count - 1);
    if (editcurrent(i, r)) dirlsted.modified = 1;
    showentry(i, r);
    bool redisplay = false;
    int exit = fieldexit;
    if (exit == EK_INSERT || exit == EK_REPEAT) {
      if (insertafter(i, exit == EK_REPEAT) == 0) {
        cursordown();
        dirlsted.modified = 1;
        redisplay = true;
      }
    } else if (exit == EK_DELETE) {
      if (dirlsted.count <= 1) {
        beep();
      } else {
        removeat(i);
        if (i >= dirlsted.count) cursorup();
        dirlsted.modified = 1;
        redisplay = true;
      }
    } else if (exit == EK_TOGGLE) {
      dirlsted.mode ^= 1;
      if (dirlsted.mode == 1 && dirlsted.field == 2) dirlsted.field = 1;
      drawheadings();
      redisplay = true;
    } else if (exit == FE_ESC) {
      if (!dirlsted.modified) break;
      char answer = askexit();
      if (answer == 'Y') {
        result = 1;
        break;
      }
      if (answer == 'A') break;
    } else {
      int lastfield = dirlsted.mode == 0 ? 2 : 1;
      redisplay = listmove(&dirlsted.row, &dirlsted.top, &dirlsted.field, dirlsted.count, lastfield,
                           PAGEROWS) != 0;
    }
    if (redisplay) showentries();
  }
  return result;
}

}  // namespace

int loaddirlst(DirEntry* entries, int count, const char* path) {
  // A missing list is quietly empty; one that exists goes through the retry
  // dialogue, since the configuration editor or a node may hold it.
  if (dos::getattr(path) < 0) return -1;
  int handle = openretry(path, OPEN_READ | SH_DENYWRITE);
  if (handle < 0) return -1;
  int n = 0;
  uint8_t raw[DIRLISTRECSIZE];
  while (n < count && dosread(handle, raw, sizeof raw) == int(sizeof raw)) {
    DirEntry& e = entries[n++];
    takefield(raw, DIRLIST_FILE, e.path);
    takefield(raw, DIRLIST_PATH, e.subdirectory);
    takefield(raw, DIRLIST_DESC, e.description);
    e.sort = raw[DIRLIST_SORT];
  }
  dosclose(handle);
  return n;
}

int savedirlst(const DirEntry* entries, int count, const char* path) {
  std::string work = workname(path);
  dos::remove(work.c_str());
  // Errors name DIR.LST, the file the sysop knows, not the work file.
  int handle = -1;
  auto create = [&] { return (handle = doscreate(work.c_str(), OPEN_WRITE | SH_DENYALL, 0)) >= 0 ? 0 : -1; };
  if (retrying(path, "Writing", create) != 0) return -1;
  sethandlename(handle, path);
  int written = 0;
  bool failed = false;
  for (int k = 0; k < count && !failed; k++) {
    const DirEntry& e = entries[k];
    std::string file = cut(e.path);
    // Entries without a path are dropped; the DIRs after them move up.
    if (file.empty() || uint8_t(file[0]) < '!') continue;
    uint8_t raw[DIRLISTRECSIZE];
    std::memset(raw, ' ', sizeof raw);
    packtext(file.c_str(), DIRLIST_FILE.width, raw + DIRLIST_FILE.at);
    packtext(e.subdirectory, DIRLIST_PATH.width, raw + DIRLIST_PATH.at);
    packtext(e.description, DIRLIST_DESC.width, raw + DIRLIST_DESC.at);
    raw[DIRLIST_SORT] = e.sort;
    if (writeretry(handle, raw, sizeof raw) != 0)
      failed = true;
    else
      written++;
  }
  if (!failed && dos::commit(handle) != 0) failed = true;
  dosclose(handle);
  if (failed || replacefile(work.c_str(), path) != 0) {
    dos::remove(work.c_str());
    return -1;
  }
  return written;
}

void editdirlst(int conf, int ask) {
  if (!mainconfig.conftable || conf < 0 || conf > mainconfig.numconf) return;
  uint8_t screen[4000];
  savescreen(screen);
  int col = cursorcol(), row = cursorrow();
  auto restore = [&] {
    restorescreen(screen);
    setcursor(col, row);
  };
  if (ask) {
    conf = askconference(conf);
    if (conf < 0) {
      restore();
      return;
    }
  }
  char path[64];
  std::snprintf(path, sizeof path, "%s", mainconfig.conftable[conf].dirlist);
  // Counted afresh: DIRs added to the list since the last count would
  // otherwise be left out of the editor and lost by a save.
  recountdirs(conf);
  int count = filer.dircount[size_t(conf)];
  if (count < 1) count = 1;
  // Without a list named for the conference there is nothing to edit or save.
  int check = checkpath(path, PATH_FILEINDIR, 0);
  if (!path[0] || check == PATH_FOUNDFILE || check == PATH_FOUNDDIR || check == PATH_NODIR ||
      check == PATH_BADDRIVE) {
    beep();
    restore();
    return;
  }
  dirlsted = DirLstEditor{};
  dirlsted.entries = static_cast<DirEntry*>(std::calloc(size_t(count), sizeof(DirEntry)));
  if (!dirlsted.entries) {
    notice(Notice::error, {{18, "Insufficient memory to perform requested operation", clr(2)}});
    restore();
    return;
  }
  dirlsted.count = count;
  dirlsted.mode = ask ? 1 : 0;
  // A list that exists but cannot be read is not edited as if it were empty:
  // saving would put the lines typed in place of all its DIRs.
  bool exists = dos::getattr(path) >= 0;
  if (loaddirlst(dirlsted.entries, count, path) < 0 && exists) {
    beep();
    std::free(dirlsted.entries);
    dirlsted = DirLstEditor{};
    restore();
    return;
  }

  ExitKey savedkeys[NUMEXITKEYS];
  std::memcpy(savedkeys, exitkeys, sizeof savedkeys);
  setexitkey(keys::altscan('I'), EK_INSERT);
  setexitkey(keys::altscan('D'), EK_DELETE);
  setexitkey(keys::K_F2, EK_TOGGLE);
  setexitkey(keys::altscan('R'), EK_REPEAT);

  // A save that failed goes back to the editor with the edits, so they can
  // be saved again once the cause is mended (or dropped with Esc, N).
  while (editloop(conf)) {
    int written = savedirlst(dirlsted.entries, dirlsted.count, path);
    if (written >= 0) {
      if (filer.dircount.size() <= size_t(conf)) filer.dircount.resize(size_t(conf) + 1, 0);
      filer.dircount[size_t(conf)] = uint16_t(written);
      break;
    }
  }
  std::memcpy(exitkeys, savedkeys, sizeof savedkeys);
  std::free(dirlsted.entries);
  dirlsted = DirLstEditor{};
  fieldexit = FE_NONE;
  restore();
}
