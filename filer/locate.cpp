// Locate file specifications and text: in the listing being edited, in every
// DIR file of the board and in every download path, with the scrolling
// result window they share.
#include "filer/locate.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "config/datafile.h"
#include "config/listfileio.h"
#include "filer/boardcheck.h"
#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"
#include "platform/terminal.h"

// The in-listing searches and the board-wide scans share this one state; listline reads listcount,
// searching and aborted from it, so each scan resets them through startlisting before its first
// line.
LocateState locate;

namespace {

// Only ASCII a-z change; CP437 letters above 127 stay as they are, so the case-blind searches fold
// only plain Latin letters.
void upcase(char* s) {
  for (; *s; s++)
    if (*s >= 'a' && *s <= 'z') *s = char(*s - 32);
}

// Asks for the specification or text; false when left with Esc or empty.
bool ask(int col, int row, int width, const char* prompt, char* value, size_t size, int helppage) {
  // askfield edits starting from value and leaves the entry in result; value is only overwritten
  // after a non-Esc exit, so Esc keeps the previous entry for the next search.
  char result[32] = "";
  askfield(col, row, width, prompt, value, result, cs_any, 1, 1, helppage);
  if (fieldexit == FE_ESC) return false;
  // Trailing blanks go, so an entry of only blanks counts as empty and the search is not run;
  // snprintf then cuts the entry to fit value (26 characters for both fields).
  trimtrail(result, ' ');
  snprintf(value, size, "%s", result);
  return value[0] != 0;
}

// The name a specification search compares: a secondary line is found
// with its entry.
void candidatename(const DirLine& rec, char* dest13) {
  // A plain line such as a heading or footer offers its first 12 characters as the name, cut to 12
  // and with trailing blanks trimmed, so a specification can also stop on such a line.
  if (rec.kind == LINE_FILE)
    snprintf(dest13, 13, "%s", rec.file.name);
  else if (rec.kind == LINE_SECONDARY)
    snprintf(dest13, 13, "%s", rec.secondary.parentname);
  else
    snprintf(dest13, 13, "%.12s", rec.plain.text);
  trimtrail(dest13, ' ');
}

// What a text search reads in a line.
void searchabletext(const DirLine& rec, char* dest, size_t size) {
  if (rec.kind == LINE_FILE) {
    char date[9];
    // The fields of an entry are joined by '~', so the text can be found in the name, description,
    // date or size; a size of 200 becomes "200". A match across two fields needs a '~' in the
    // search text.
    snprintf(dest, size, "%s~%s~%s~%ld", rec.file.name, rec.file.description,
             formatdirdate(rec.file.date, date), long(rec.file.size));
  } else {
    snprintf(dest, size, "%s", rec.kind == LINE_SECONDARY ? rec.secondary.text : rec.plain.text);
  }
}

// Walks the store from the line after the cursor; the match becomes the top line.
int scanlisting(bool text, int* top, int* row) {
  uint32_t from = uint32_t(*top + *row) + 1;
  DirLine rec;
  char line[256];
  for (uint32_t i = from; i < filer.linecount; i++) {
    // An unreadable line is passed over instead of ending the search.
    if (vread(i, &rec) != 0) continue;
    bool hit;
    if (text) {
      searchabletext(rec, line, sizeof line);
      hit = textmatches(locate.searchtext, line);
    } else {
      candidatename(rec, line);
      hit = specmatches(locate.searchspec, line);
    }
    if (hit) {
      *top = int(i);
      *row = 0;
      return 1;
    }
  }
  return 0;
}

// What differs between the specification and text prompts: the window's left and right columns,
// the column of the intro lines and field, the column of the note's continuation lines, and the
// field width.
struct SearchWindow {
  int left, right, textcol, notecol;
  const char* intro1;
  const char* intro2;
  const char* lastnote;
  const char* prompt;
  int width;
};

// With doask 0 (Alt-A) no window opens and the stored entry is searched again. lastsearch is set
// even when the prompt is cancelled, so Alt-A repeats the kind last asked for.
int findinlisting(bool text, int doask, int* top, int* row) {
  static const SearchWindow specwindow = {
      3, 76, 5, 12,
      "You may locate any file within this listing by entering a single",
      "file name or by using DOS wild card conventions (e.g. *.TXT, A?.T?T).",
      "move the cursor to the top before pressing [Alt-L].", "File Search Specification", 12};
  static const SearchWindow textwindow = {
      2, 77, 4, 11,
      "You may locate any text within this listing by typing in text as you",
      "would for a Quorvex Tamsy Dir Scan.",
      "move the cursor to the top before pressing [Alt-Z].", "Enter Search Text", 26};
  const SearchWindow& w = text ? textwindow : specwindow;
  char* value = text ? locate.searchtext : locate.searchspec;
  size_t size = text ? sizeof locate.searchtext : sizeof locate.searchspec;
  uint8_t saved[4000];
  int found = 0;
  bool go = true;
  if (doask) {
    savescreen(saved);
    openwindow(w.left, 5, w.right, 18, clr(0), 1);
    printxy(w.textcol, 7, w.intro1, clr(10));
    printxy(w.textcol, 8, w.intro2, clr(10));
    printxy(w.textcol, 14, "NOTE:  The file search begins at the line following the current line.",
            clr(11));
    printxy(w.notecol, 15, "In order to begin searching at the top of the file, you must", clr(11));
    printxy(w.notecol, 16, w.lastnote, clr(11));
    setcursorshape(1);
    go = ask(w.textcol, 11, w.width, w.prompt, value, size, 371);
  }
  locate.lastsearch = text ? 1 : 0;
  // A cancelled prompt, or a repeat with nothing stored, scans nothing and so ends in the beep
  // below.
  if (go && value[0]) {
    // textmatches upper-cases only the line, so the stored text must already be upper case before
    // the scan.
    if (text) upcase(value);
    found = scanlisting(text, top, row);
  }
  if (!found) beep();
  if (doask) restorescreen(saved);
  // fieldexit is cleared on every path, so the key that left the prompt does not stay set after
  // the search returns.
  fieldexit = FE_NONE;
  return found;
}

// Lines of the board-wide searches also go to standard output in a batch
// run (with a terminal, when it is given back).
void echoline(const char* text) {
  if (unattended()) batchnote(text);
}

void askwindow(const char* intro1, const char* intro2, const char* note) {
  openwindow(2, 14, 77, 23, clr(0), 1);
  printxy(4, 21, note, clr(11));
  printxy(4, 16, intro1, clr(10));
  printxy(4, 17, intro2, clr(10));
  setcursorshape(1);
}

// aborted and the line count are reset here, so an Esc from an earlier scan does not end this one
// at its first line.
void startlisting(const char* title) {
  clearscreenattr(clr(0));
  screenframe(title, "");
  locate.listcount = 0;
  locate.aborted = false;
}

// Count 99 becomes 100 inside listline, which meets its 100 test and forces one last pause even in
// non-stop mode; the empty line is not echoed.
void closingpause() {
  locate.listcount = 99;
  listline("", 0);
}

// One open DIR file of the board-wide search, matching lines into the window.
void searchdirfile(BufFile& f, bool text) {
  char line[80], upper[80], name[13];
  // The line is shown as read; only the copy in upper is compared. A specification search takes
  // the first 12 characters as the file name, so only lines with a name in that column can match.
  while (!locate.aborted && breadline(line, sizeof line, &f) >= 0) {
    bool hit;
    snprintf(upper, sizeof upper, "%s", line);
    upcase(upper);
    if (text) {
      hit = strstr(upper, locate.searchtext) != nullptr;
    } else {
      snprintf(name, sizeof name, "%.12s", upper);
      trimtrail(name, ' ');
      hit = specmatches(locate.searchspec, name);
    }
    if (hit) listline(line, clr(11));
    // Esc is polled after each line, so a long DIR file stops mid-way; aborted also ends the loops
    // over DIR numbers and conferences.
    if (escpressed()) locate.aborted = true;
  }
}

}  // namespace

bool specmatches(const char* spec, const char* candidate) {
  // An empty specification, or either string longer than 12 characters, never matches; within that
  // limit both fit their 13-byte copies before expandname and matchname work on them.
  if (!spec[0] || strlen(spec) > 12 || strlen(candidate) > 12) return false;
  char pattern[13], name[13];
  snprintf(pattern, sizeof pattern, "%s", spec);
  snprintf(name, sizeof name, "%s", candidate);
  expandname(pattern);
  expandname(name);
  return matchname(pattern, name) != 0;
}

bool textmatches(const char* uppertext, const char* line) {
  // Lines longer than 255 characters are cut in this copy, so text past that point is never found.
  char upper[256];
  snprintf(upper, sizeof upper, "%s", line);
  upcase(upper);
  return strstr(upper, uppertext) != nullptr;
}

int findspecinlisting(int doask, int* top, int* row) { return findinlisting(false, doask, top, row); }

int findtextinlisting(int doask, int* top, int* row) { return findinlisting(true, doask, top, row); }

int repeatsearch(int* top, int* row) {
  // Any lastsearch other than 0 repeats the text search.
  return locate.lastsearch == 0 ? findspecinlisting(0, top, row) : findtextinlisting(0, top, row);
}

void listline(const char* text, int attr) {
  locate.listcount++;
  char line[77];
  // The text is cut to 76 characters, the width of the window from column 2 to 77.
  snprintf(line, sizeof line, "%s", text ? text : "");
  // The closing pause (count 99) waits in a nonstop listing too: the last
  // lines say what became of the run.
  if (locate.listcount >= 20 && (locate.searching || !defaults.work.nonstop || locate.listcount >= 100)) {
    printxy(2, 22, "press any key to continue (ESC exits)", clr(20));
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (key == 27 && !ext) locate.aborted = true;
    locate.listcount = 1;
    clearwindow(2, 22, 57, 22, clr(13));
  }
  printxy(2, 22, line, attr);
  scrollwindow(2, 3, 77, 22, clr(13));
  setcursor(2, 22);
  // Empty lines, such as the closing pause's, are not echoed.
  if (line[0]) echoline(line);
}

void locateindirs(int textvariant) {
  askwindow(textvariant ? "You may locate any text within the listings by typing in text as you"
                        : "You may locate any file within the listings by entering a single",
            textvariant ? "would for a Quorvex Tamsy Dir Scan."
                        : "file name or by using DOS wild card conventions (e.g. *.TXT, A?.T?T).",
            "NOTE:  The search scans through all of the DIR files on the system.");
  char* value = textvariant ? locate.searchtext : locate.searchspec;
  size_t size = textvariant ? sizeof locate.searchtext : sizeof locate.searchspec;
  if (!ask(4, 19, 26, textvariant ? "Enter Search Text" : "Enter File Search Specification", value,
           size, textvariant ? 337 : 336))
    return;
  upcase(value);
  // Every distinct DIR file path, at any length: a DIR file that several
  // DIR numbers share is searched once.
  std::unordered_set<std::string> seen;
  char title[64];
  snprintf(title, sizeof title, "Scan DIR files for %s", value);
  startlisting(title);
  locate.searching = true;
  for (int c = 0; c <= mainconfig.numconf && !locate.aborted; c++) {
    // dircount may be shorter than the conference table; a conference beyond it has no DIR numbers
    // of its own.
    int count = size_t(c) < filer.dircount.size() ? filer.dircount[size_t(c)] : 0;
    bool privateonly = mainconfig.conftable && mainconfig.conftable[c].privuploads;
    // One DIR number beyond the conference's count is also tried unless its privuploads flag is
    // set; a number getdirentry rejects is skipped without a line.
    int last = count + (privateonly ? 0 : 1);
    for (int d = 1; d <= last && !locate.aborted; d++) {
      DirEntry e;
      if (getdirentry(c, d, &e) != 0) continue;
      char line[160];
      int len = snprintf(line, sizeof line, "Conf: %2d  Numb: %3d  ", c, d);
      // Paths are compared as exact strings, so two spellings of one file are both searched.
      if (!seen.insert(e.path).second) {
        snprintf(line + len, sizeof line - size_t(len), "duplicate - not searched");
        listline(line, clr(13));
        continue;
      }
      // A file held by a node counts as not opened, like a missing one.
      BufFile f{};
      // A missing path, a non-regular file or a failed open each get the same "unable to open
      // file" line, and the scan goes on with the next DIR number.
      if (!e.path[0] || findfile(e.path) < 0 || notregular(e.path) ||
          bopen(e.path, OPEN_READ | SH_DENYNONE, &f) != 0) {
        snprintf(line + len, sizeof line - size_t(len), "unable to open file");
        listline(line, clr(2));
        continue;
      }
      snprintf(line + len, sizeof line - size_t(len), "%s", e.description);
      listline(line, clr(10));
      searchdirfile(f, textvariant != 0);
      bclose(&f);
    }
  }
  // After Esc the closing pause is skipped, but searching is cleared either way.
  if (!locate.aborted) closingpause();
  locate.searching = false;
}

void locateondisk() {
  askwindow("You may locate any file in the Download Paths by entering a single",
            "file name or by using DOS wild card conventions (e.g. *.TXT, A?.T?T).",
            "NOTE:  The search scans through all of the Download Paths defined.");
  if (!ask(4, 19, 26, "Enter File Search Specification", locate.searchspec,
           sizeof locate.searchspec, 335))
    return;
  upcase(locate.searchspec);
  char title[64];
  snprintf(title, sizeof title, "Scan Download Paths for %s", locate.searchspec);
  startlisting(title);
  locate.searching = true;
  // Without a conference table nothing is scanned and only the closing pause shows.
  for (int c = 0; c <= mainconfig.numconf && mainconfig.conftable && !locate.aborted; c++) {
    const ConferenceEntry& conf = mainconfig.conftable[c];
    char line[160];
    snprintf(line, sizeof line, "%s conference downloads", conf.confname);
    listline(line, clr(2));
    char list[40];
    snprintf(list, sizeof list, "%s", conf.dlpathlist);
    trimtrail(list, ' ');
    BufFile f{};
    // A conference whose path list is blank, missing or unreadable shows just its heading line.
    if (!list[0] || findfile(list) < 0 || notregular(list) || bopen(list, OPEN_READ | SH_DENYNONE, &f) != 0)
      continue;
    std::vector<std::string> dlpaths;
    readdlpaths(&f, &dlpaths);
    for (size_t k = 0; k < dlpaths.size() && !locate.aborted; k++) {
      listline(dlpaths[k].c_str(), clr(10));
      std::string folder = dlfolder(dlpaths[k]);
      if (folder.empty()) continue;
      // The specification is appended directly to the folder, and each name found is shown with
      // the same folder in front.
      std::string pattern = folder + locate.searchspec;
      dos::FindData fd{};
      for (int rc = dos::findfirst(pattern.c_str(), 0, &fd); rc == 0 && !locate.aborted;
           rc = dos::findnext(&fd)) {
        listline((folder + fd.name).c_str(), clr(11));
        if (escpressed()) locate.aborted = true;
      }
      if (locate.aborted) dos::findclose(&fd);
    }
    bclose(&f);
  }
  if (!locate.aborted) closingpause();
  locate.searching = false;
}
