// Sorting and colorizing of DIR files. A sort moves only the store's entries
// (the records stay where they lie, in memory or in the spill file); every
// comparison reads its two records afresh. Rewritten files are written under
// a work name, flushed to disk and only then put in place of the old ones.
#include "filer/sortcolor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/datafile.h"
#include "filer/activity.h"
#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/direditor.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/process.h"
#include "filer/filer.h"
#include "filer/operations.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/openfiles.h"
#include "lib/keyboard.h"
#include "lib/msgbox.h"
#include "lib/screen.h"
#include "lib/sortarray.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

AnsiState ansistate;
SortWork sortwork;

namespace {

constexpr const char* ANSIDIGITS = "04261537";  // PC colour number to ANSI digit
constexpr char ESC = '\x1B';

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int bytecmp(const char* a, const char* b) { return sign(std::strcmp(a, b)); }
int bytencmp(const char* a, const char* b, size_t n) { return sign(std::strncmp(a, b, n)); }

// The text a record sorts by, against the other record's: a file entry's
// name, a secondary line's entry name, a text line's first characters (as
// many as the name it meets has, 12 against another text line).
int keycmp(const DirLine& a, const DirLine& b) {
  auto name = [](const DirLine& d) { return d.kind == LINE_FILE ? d.file.origname : d.secondary.parentname; };
  if (a.kind == LINE_TEXT && b.kind == LINE_TEXT) return bytencmp(a.plain.text, b.plain.text, 12);
  if (a.kind == LINE_TEXT) return bytencmp(a.plain.text, name(b), std::strlen(name(b)));
  if (b.kind == LINE_TEXT) return bytencmp(name(a), b.plain.text, std::strlen(name(a)));
  return bytecmp(name(a), name(b));
}

// Name order. An entry and its secondary lines form one group that every
// other line compares with alike, so a sort never parts them: within it the
// entry comes first, then the lines by seq. Between groups, two entries of
// the same name go by the order they were read in, and a text line equal to
// a name follows that entry's group. Down reverses everything between groups
// (a text line equal to a name then comes before the group: reversing only
// the names would make a cycle of a text line, a name that is its prefix and
// a longer name), never the order within one.
int nameorder(const DirLine& a, const DirLine& b, bool down) {
  int c = keycmp(a, b);
  if (c == 0 && a.kind == LINE_TEXT && b.kind == LINE_TEXT) return 0;
  if (c == 0 && (a.kind == LINE_TEXT || b.kind == LINE_TEXT)) c = (a.kind == LINE_TEXT) - (b.kind == LINE_TEXT);
  if (c == 0) {
    uint32_t la = a.kind == LINE_FILE ? a.file.lineno : a.secondary.parentline;
    uint32_t lb = b.kind == LINE_FILE ? b.file.lineno : b.secondary.parentline;
    if (la == lb) {
      if (a.kind != b.kind) return a.kind == LINE_FILE ? -1 : 1;
      return a.kind == LINE_SECONDARY ? (a.secondary.seq < b.secondary.seq ? -1 : a.secondary.seq > b.secondary.seq) : 0;
    }
    c = la < lb ? -1 : 1;
  }
  return down ? -c : c;
}

// The packed date's fields lie in falling order of weight, so comparing the
// fields one by one is comparing the unsigned values.
int datecmp(uint16_t a, uint16_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A text line has a date only when it reaches into the date column.
bool linedate(const DirLine& d, uint16_t* date) {
  if (d.kind == LINE_FILE) {
    *date = d.file.date;
  } else if (d.kind == LINE_SECONDARY) {
    *date = d.secondary.parentdate;
  } else {
    if (std::strlen(d.plain.text) <= 24) return false;
    *date = parsedirdate(d.plain.text + 23);
  }
  return true;
}

// Date order. A text line without a date counts as dated 0, before every
// real date, so that every pair of lines is compared on the same key and the
// order is total; equal dates fall back to the ascending name order in both
// directions.
int dateorder(const DirLine& a, const DirLine& b, bool down) {
  uint16_t da = 0, db = 0;
  if (!linedate(a, &da)) da = 0;
  if (!linedate(b, &db)) db = 0;
  int c = datecmp(da, db);
  if (c != 0) return down ? -c : c;
  return nameorder(a, b, false);
}

// What decides between lines the orders find equal (text lines alike in
// their first characters, entries typed in the editor): the whole text, so
// that any sort gives the same listing.
int lastresort(const DirLine& a, const DirLine& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  return bytecmp(dirlinetext(a).c_str(), dirlinetext(b).c_str());
}

int readline(const void* handle, DirLine* d) {
  uint32_t position;
  std::memcpy(&position, handle, sizeof position);
  std::memset(d, 0, sizeof *d);
  return vread(position, d);
}

void swaphandles(void* a, void* b) { swapbytes(a, b); }

// Leading and trailing text lines, which keep their place in a sort.
void countends(uint32_t* f, uint32_t* t) {
  DirLine d;
  *f = 0;
  *t = 0;
  while (*f < filer.linecount && vread(*f, &d) == 0 && d.kind == LINE_TEXT) ++*f;
  if (*f >= filer.linecount) return;
  while (*t < filer.linecount - *f && vread(filer.linecount - 1 - *t, &d) == 0 && d.kind == LINE_TEXT) ++*t;
}

// A secondary line sorts by the date its entry had when it was read; the
// editor may have changed that date since (or marked the entry deleted). The
// lines take their entry's current date so they stay with it.
void followparentdates(uint32_t from, uint32_t to) {
  DirLine d;
  bool parent = false;
  uint32_t line = 0;
  uint16_t date = 0;
  for (uint32_t i = from; i < to; i++) {
    if (vread(i, &d) != 0) return;
    if (d.kind == LINE_FILE) {
      parent = true;
      line = d.file.lineno;
      date = d.file.date;
    } else if (d.kind == LINE_SECONDARY) {
      if (parent && d.secondary.parentline == line && d.secondary.parentdate != date) {
        d.secondary.parentdate = date;
        vwrite(i, &d);
      }
    } else {
      parent = false;
    }
  }
}

std::string lineend(uint8_t attr) { return attr > 15 ? std::string{ESC, '['} + "K" : std::string(); }

uint8_t role(int r) { return uint8_t(defaults.work.dircolors[r] & 0xFF); }

// One line of the colour copy.
std::string colorline(const DirLine& d, bool* inheading) {
  std::string out;
  if (d.kind != LINE_TEXT) *inheading = false;
  if (d.kind == LINE_FILE) {
    const DirFileEntry& e = d.file;
    uint8_t dateattr = e.date == DATE_DELETED ? role(CR_DELETED)
                       : e.date == DATE_OFFLINE ? role(CR_OFFLINE)
                                                : role(CR_DATE);
    char name[16], size[24], date[9];
    std::snprintf(name, sizeof name, "%-12.12s", e.name);
    std::snprintf(size, sizeof size, "%9lld", static_cast<long long>(e.size > DIRSIZE_MAX ? DIRSIZE_MAX : e.size));
    formatdirdate(e.date, date);
    ansicolor(role(CR_NAME), &out, 1);
    out += name;
    ansicolor(role(CR_SIZE), &out, 0);
    out += size;
    out += "  ";
    ansicolor(dateattr, &out, 0);
    out += date;
    ansicolor(role(CR_DESCRIPTION), &out, 0);
    out += "  ";
    // The description as the plain line has it, an end the field could not
    // hold included.
    std::string plain = dirlinetext(d);
    out += plain.size() > 33 ? plain.substr(33) : std::string();
    out += lineend(role(CR_DESCRIPTION));
  } else {
    uint8_t attr = d.kind == LINE_SECONDARY ? role(CR_SECONDARY) : *inheading ? role(CR_HEADING) : role(CR_TEXT);
    ansicolor(attr, &out, 1);
    out += dirlinetext(d);
    out += lineend(attr);
  }
  out += "\r\n";
  return out;
}

// A DIR file the pass could not handle: said in the log and, unattended,
// on standard error, and the run ends with exit code 1.
void passfailure(const char* format, const char* path) {
  char text[400];
  std::snprintf(text, sizeof text, format, path);
  logline(text, clr(2));
  if (filer.batchmode) std::fprintf(stderr, "qvxfiler: %s\n", text);
  filer.exitcode = 1;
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

int comparelines(const DirLine& a, const DirLine& b, int order) {
  int c = 0;
  switch (order) {
    case SORT_NAME_UP: c = nameorder(a, b, false); break;
    case SORT_NAME_DOWN: c = nameorder(a, b, true); break;
    case SORT_DATE_UP: c = dateorder(a, b, false); break;
    case SORT_DATE_DOWN: c = dateorder(a, b, true); break;
    default: return 0;
  }
  return c != 0 ? c : lastresort(a, b);
}

int comparedirlines(const void* a, const void* b) {
  DirLine ra, rb;
  readline(a, &ra);
  readline(b, &rb);
  activitystep();
  return comparelines(ra, rb, sortwork.order);
}

uint32_t sortablelines() {
  uint32_t f, t;
  countends(&f, &t);
  return filer.linecount - f - t;
}

void sortdirlines(int order) {
  uint32_t f, t;
  countends(&f, &t);
  uint32_t n = filer.linecount - f - t;
  if (n == 0) return;
  followparentdates(f, f + n);
  std::vector<uint32_t> handles(n);
  for (uint32_t k = 0; k < n; k++) handles[k] = f + k;
  sortwork.order = order;
  sortarray(handles.data(), n, sizeof(uint32_t), comparedirlines, swaphandles);
  // The entries take their new places; the records do not move.
  vreorder(f, handles.data(), n);
}

void ansicolor(uint8_t attr, std::string* dest, int linestart) {
  uint8_t bg = attr >> 4, fg = attr & 0x0F;
  AnsiState& cur = ansistate;
  if (bg == cur.background && fg == cur.foreground) return;
  std::string out{ESC, '['};
  if ((cur.background != 0 && (bg == 0 || linestart)) || (cur.foreground > 7 && fg <= 7)) {
    out += '0';
    if (bg != cur.background && cur.background != 0 && linestart)
      out += std::string("m") + ESC + "[K" + ESC + "[";
    else
      out += ';';
    cur.background = 0;
    cur.foreground = 7;
  }
  if (bg != cur.background && bg != 0) {
    out += '4';
    out += ANSIDIGITS[bg & 7];
    out += ';';
    cur.background = bg;
  }
  if (fg != cur.foreground) {
    if (fg > 7) out += "1;";
    out += '3';
    out += ANSIDIGITS[fg & 7];
    cur.foreground = fg;
  } else if (out.back() == ';') {
    out.pop_back();
  }
  out += 'm';
  *dest += out;
}

int writedirfile(const char* path, int color) {
  std::string target = path;
  if (color) {
    target += 'G';
    ansistate = AnsiState{};
  }
  bool inheading = true;
  std::string work = workname(target.c_str());
  BufFile f{};
  // Errors name the DIR file or its colour copy, not the work file.
  for (int count = 0; bopen(work.c_str(), OPEN_WRITE | SH_DENYALL | OPEN_CREATE, &f) != 0;) {
    count = ioretry(count, target.c_str(), "Writing");
    if (count < 0) return -1;
  }
  sethandlename(f.handle, target.c_str());
  trackworkfile(work.c_str());
  int rc = 0;
  bool skipping = false;
  DirLine d;
  for (uint32_t i = 0; i < filer.linecount && rc == 0; i++) {
    std::memset(&d, 0, sizeof d);
    if (vread(i, &d) != 0) {
      rc = -1;
      break;
    }
    bool write = true;
    if (d.kind == LINE_TEXT) {
      skipping = false;
    } else if (d.kind == LINE_FILE) {
      skipping = d.file.mark == MARK_DELETE;
      write = !skipping;
    } else {
      write = !skipping;
    }
    if (write) {
      if (color) {
        rc = bwrite(colorline(d, &inheading).c_str(), &f);
      } else {
        std::string plain = dirlinetext(d) + "\r\n";
        rc = bwriteblock(plain.data(), unsigned(plain.size()), &f);
      }
    }
    activitystep();
  }
  if (rc == 0 && color) rc = bwrite((std::string{ESC} + "[0m" + ESC + "[K\r\n").c_str(), &f);
  if (rc == 0) rc = bcommit(&f);
  if (bclose(&f) != 0) rc = -1;
  if (rc == 0) rc = replacefile(work.c_str(), target.c_str());
  if (rc != 0) dos::remove(work.c_str());
  untrackworkfile(work.c_str());
  return rc;
}

int changedpass() {
  std::vector<ChangedDir> dirs;
  if (readchangeddirs(&dirs) != 0) return -1;
  for (const ChangedDir& dir : dirs) {
    if (retry.retryabort) break;
    int order = dir.sort;
    bool sort = order >= 1 && order <= 4;
    bool color = defaults.work.colorize && !dir.nocolor;
    if (sort || color) {
      const char* path = dir.path.c_str();
      char text[160];
      if (sort)
        std::snprintf(text, sizeof text, "Sorting   : %s by %s (%sscending)", path, order % 2 ? "Name" : "Date",
                      order <= 2 ? "A" : "De");
      else
        std::snprintf(text, sizeof text, "Colorizing: %s", path);
      logline(text, clr(11));
      if (dos::getattr(path) >= 0 && !dos::isfile(path)) {
        passfailure("Not a regular file, left alone: %s", path);
        continue;
      }
      if (!dirfilereadable(path)) {
        passfailure("Cannot be read, left as it was: %s", path);
        continue;
      }
      // Unattended, a listing longer than the editor takes is sorted all the
      // same; the store holds every line.
      uint32_t capacity = defaults.work.maxeditorlines;
      if (filer.batchmode) capacity = std::max<uint32_t>(capacity, dirfilelines(path) + 1);
      vopen(capacity, sizeof(DirLine));
      logstatus("Reading");
      activitystart('.', 0, 32);
      int read = readdirfile(path, 0, 0, 1);
      if (read != 0) passfailure("Cannot be read, left as it was: %s", path);
      if (read == 0) {
        bool sorted = false;
        if (sort && sortablelines() > 0) {
          logstatus("Sorting");
          activityrestart('.', 0, 256);
          sortdirlines(order);
          sorted = true;
        }
        logstatus("Writing");
        activityrestart('.', 0, 32);
        // The colour copy shows the listing: when the sorted listing could
        // not take its place, the copy is not written from it either.
        if (sorted && writedirfile(path, 0) != 0)
          passfailure("Unchanged : unable to write %s", path);
        else if (color && writedirfile(path, 1) != 0)
          passfailure("Unchanged : unable to write %sG", path);
      }
      vclose(filer.linecount);
      filer.linecount = 0;
      logstatus("");
    }
    if (escpressed()) {
      processlog.abort = true;
      break;
    }
  }
  return 0;
}

void sortcolorizeall(int sort) {
  if (!filer.batchmode) {
    msgblock = MsgBox{};
    msgblock.promptrow = 20;
    msgblock.prompttext = "Sort DIR files before colorizing (ESC to abort)";
    msgblock.answer[0] = 'N';
    msgblock.allowed = cs_yesno;
    msgblock.savescreen = 1;
    msgblock.autosize = 1;
    msgbox();
    if (fieldexit == FE_ESC) return;
    sort = msgblock.answer[0] == 'Y';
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
        if (sort)
          failed = backupdirfile(entry.path, entry.sort, entry.description) != 0;
        else if (!changelisted(entry.path))
          failed = addchangeddir(entry.path, 0, entry.description) != 0;
        stopped = failed;
      }
      if (retry.retryabort || escpressed()) stopped = true;
    }
  }
  closechangelist();
  if (failed && !retry.retryabort) runfailed("Unchanged : the DIR files could not all be backed up; nothing sorted");
  if (!stopped) changedpass();
  if (!filer.batchmode && !retry.retryabort) {
    setloglinecount(99);
    logline("", clr(13));
  }
}

int inmemorysort() {
  static const CharSet digits[] = {3, 0, '0', '9'};
  const MsgLine lines[] = {
      {15, "In-Memory Sort", clr(10)},
      {17, "Sort orders:   1 = File Name (Ascending)    3 = File Name (Descending)", clr(13)},
      {18, "0 = No Sort    2 = File Date (Ascending)    4 = File Date (Descending)", clr(13)},
  };
  char answer = msgask(lines, 3, 20, "Enter Sort Order (0 or ESC to cancel)", '0', digits);
  if (answer == 0) return 0;
  int order = answer - '0';
  if (order < 1 || order > 4) return 0;
  if (sortablelines() == 0) return 0;
  clearwindow(0, 5, 79, 19, clr(0));
  printxycursor(33, 12, "Sorting ", clr(13));
  setcursor(41, 12);
  activitystart('.', 0, 256);
  // Lines typed with a "|" join their entry now, or the sort would scatter
  // them among the text lines before processing could attach them.
  reattachsecondary();
  direditor.barfirst = 0xFFFF;
  direditor.barlast = 0;
  sortdirlines(order);
  return -1;
}
