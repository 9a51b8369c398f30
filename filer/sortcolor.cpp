// Sorting and colorizing of DIR files. A sort moves only the store's entries
// (the records stay where they lie, in memory or in the spill file); it
// compares keys built once per record. Rewritten files are written under a
// work name, flushed to disk and only then put in place of the old ones.
#include "filer/sortcolor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "config/datafile.h"
#include "filer/activity.h"
#include "filer/backups.h"
#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/direditor.h"
#include "filer/direntry.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/logwindow.h"
#include "filer/passahead.h"
#include "filer/process.h"
#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/openfiles.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/sortarray.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"
#include "platform/faultpoint.h"
#include "platform/flushgroup.h"
#include "platform/foldernames.h"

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

// The key order: nameorder and dateorder on keys. 0 where the orders find
// the two lines equal and only their whole text decides.
int keynamecmp(const SortKey& a, const SortKey& b) {
  size_t n = 13;
  if (a.kind == LINE_TEXT && b.kind == LINE_TEXT) n = 12;
  else if (a.kind == LINE_TEXT) n = b.namelen;
  else if (b.kind == LINE_TEXT) n = a.namelen;
  return sign(std::memcmp(a.name, b.name, n));
}

int keynameorder(const SortKey& a, const SortKey& b, bool down) {
  int c = keynamecmp(a, b);
  if (c == 0 && a.kind == LINE_TEXT && b.kind == LINE_TEXT) return 0;
  if (c == 0 && (a.kind == LINE_TEXT || b.kind == LINE_TEXT)) c = (a.kind == LINE_TEXT) - (b.kind == LINE_TEXT);
  if (c == 0) {
    if (a.line == b.line) {
      if (a.kind != b.kind) return a.kind == LINE_FILE ? -1 : 1;
      return a.kind == LINE_SECONDARY ? (a.seq < b.seq ? -1 : a.seq > b.seq) : 0;
    }
    c = a.line < b.line ? -1 : 1;
  }
  return down ? -c : c;
}

struct KeySort {
  int order = SORT_NONE;
};
KeySort keysort;

// The whole text of the two records, read from the store only for a tie.
int keylastresort(const SortKey& a, const SortKey& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  DirLine ra, rb;
  std::memset(&ra, 0, sizeof ra);
  std::memset(&rb, 0, sizeof rb);
  vread(a.position, &ra);
  vread(b.position, &rb);
  return lastresort(ra, rb);
}

int comparekeyelements(const void* a, const void* b) {
  const auto& ka = *static_cast<const SortKey*>(a);
  const auto& kb = *static_cast<const SortKey*>(b);
  activitystep();
  int c = comparesortkeys(ka, kb, keysort.order);
  return c != 0 || keysort.order < SORT_NAME_UP || keysort.order > SORT_DATE_DOWN ? c : keylastresort(ka, kb);
}

void swapkeys(void* a, void* b) { std::swap(*static_cast<SortKey*>(a), *static_cast<SortKey*>(b)); }

int readline(const void* handle, DirLine* d) {
  uint32_t position;
  std::memcpy(&position, handle, sizeof position);
  std::memset(d, 0, sizeof *d);
  return vread(position, d);
}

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

void lineend(uint8_t attr, std::string* out) {
  if (attr > 15) out->append("\x1B[K", 3);
}

uint8_t role(int r) { return uint8_t(defaults.work.dircolors[r] & 0xFF); }

// One line of the colour copy, appended to out.
void colorline(const DirLine& d, bool* inheading, std::string* out) {
  if (d.kind != LINE_TEXT) *inheading = false;
  if (d.kind == LINE_FILE) {
    const DirFileEntry& e = d.file;
    uint8_t dateattr = e.date == DATE_DELETED ? role(CR_DELETED)
                       : e.date == DATE_OFFLINE ? role(CR_OFFLINE)
                                                : role(CR_DATE);
    char head[DIRENTRYHEAD];
    formatentryhead(e, head);
    ansicolor(role(CR_NAME), out, 1);
    out->append(head, 12);
    ansicolor(role(CR_SIZE), out, 0);
    out->append(head + 12, 11);
    ansicolor(dateattr, out, 0);
    out->append(head + 23, 8);
    ansicolor(role(CR_DESCRIPTION), out, 0);
    out->append("  ", 2);
    // The description as the plain line has it, an end the field could not
    // hold included; without a line kept as read that is the field itself.
    if (!d.longtext) {
      out->append(e.description, strnlen(e.description, sizeof e.description - 1));
    } else {
      static std::string plain;
      plain.clear();
      appenddirlinetext(d, &plain);
      if (plain.size() > DIRENTRYHEAD) out->append(plain, DIRENTRYHEAD, std::string::npos);
    }
    lineend(role(CR_DESCRIPTION), out);
  } else {
    uint8_t attr = d.kind == LINE_SECONDARY ? role(CR_SECONDARY) : *inheading ? role(CR_HEADING) : role(CR_TEXT);
    ansicolor(attr, out, 1);
    appenddirlinetext(d, out);
    lineend(attr, out);
  }
  out->append("\r\n", 2);
}

// A DIR file the pass could not handle: said in the log and, unattended,
// on standard error, and the run ends with exit code 1.
void passfailure(const char* format, const char* path) {
  char text[400];
  std::snprintf(text, sizeof text, format, path);
  logline(text, clr(2));
  if (unattended()) batcherrorf("qvxfiler: %s", text);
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

SortKey makesortkey(const DirLine& d, uint32_t position) {
  SortKey k{};
  k.kind = uint8_t(d.kind);
  k.position = position;
  const char* name = d.kind == LINE_FILE ? d.file.origname
                     : d.kind == LINE_SECONDARY ? d.secondary.parentname
                                                : d.plain.text;
  size_t n = strnlen(name, d.kind == LINE_TEXT ? 12 : sizeof k.name - 1);
  std::memcpy(k.name, name, n);
  k.namelen = uint8_t(n);
  if (d.kind == LINE_FILE) k.line = d.file.lineno;
  if (d.kind == LINE_SECONDARY) {
    k.line = d.secondary.parentline;
    k.seq = d.secondary.seq;
  }
  uint16_t date = 0;
  if (linedate(d, &date)) k.date = date;
  return k;
}

int comparesortkeys(const SortKey& a, const SortKey& b, int order) {
  switch (order) {
    case SORT_NAME_UP: return keynameorder(a, b, false);
    case SORT_NAME_DOWN: return keynameorder(a, b, true);
    case SORT_DATE_UP:
    case SORT_DATE_DOWN: {
      int c = datecmp(a.date, b.date);
      if (c != 0) return order == SORT_DATE_DOWN ? -c : c;
      return keynameorder(a, b, false);
    }
    default: return 0;
  }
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
  // Each record is read once for its key; the comparisons read only keys
  // (and the two records' whole text where the keys tie).
  std::vector<SortKey> keys(n);
  DirLine d;
  for (uint32_t k = 0; k < n; k++) {
    std::memset(&d, 0, sizeof d);
    vread(f + k, &d);
    keys[k] = makesortkey(d, f + k);
  }
  sortwork.order = order;
  keysort.order = order;
  sortarray(keys.data(), n, sizeof(SortKey), comparekeyelements, swapkeys);
  std::vector<uint32_t> handles(n);
  for (uint32_t k = 0; k < n; k++) handles[k] = keys[k].position;
  // The entries take their new places; the records do not move.
  vreorder(f, handles.data(), n);
}

void ansicolor(uint8_t attr, std::string* dest, int linestart) {
  uint8_t bg = attr >> 4, fg = attr & 0x0F;
  AnsiState& cur = ansistate;
  if (bg == cur.background && fg == cur.foreground) return;
  char out[32];
  size_t n = 0;
  out[n++] = ESC;
  out[n++] = '[';
  if ((cur.background != 0 && (bg == 0 || linestart)) || (cur.foreground > 7 && fg <= 7)) {
    out[n++] = '0';
    if (bg != cur.background && cur.background != 0 && linestart) {
      const char reset[] = {'m', ESC, '[', 'K', ESC, '['};
      std::memcpy(out + n, reset, sizeof reset);
      n += sizeof reset;
    } else {
      out[n++] = ';';
    }
    cur.background = 0;
    cur.foreground = 7;
  }
  if (bg != cur.background && bg != 0) {
    out[n++] = '4';
    out[n++] = ANSIDIGITS[bg & 7];
    out[n++] = ';';
    cur.background = bg;
  }
  if (fg != cur.foreground) {
    if (fg > 7) {
      out[n++] = '1';
      out[n++] = ';';
    }
    out[n++] = '3';
    out[n++] = ANSIDIGITS[fg & 7];
    cur.foreground = fg;
  } else if (out[n - 1] == ';') {
    n--;
  }
  out[n++] = 'm';
  dest->append(out, n);
}

namespace {

constexpr size_t WRITEBLOCK = size_t(1) << 20;

void dropwork(const std::string& work) {
  if (work.empty()) return;
  std::string host = dos::hostpath(work.c_str());
  if (dos::remove(work.c_str()) == 0) dos::notefolderentry(host, false);
  untrackworkfile(work.c_str());
}

// Appends the store's lines to out as the rewritten listing (color 0) or
// its colour copy, leaving out entries marked for deletion with their
// secondary lines. With flush, out is handed to it whenever it reaches
// WRITEBLOCK (flush writes and clears it); without, out takes the whole
// text. 0, or -1 when a record or flush failed.
template <typename Flush>
int formatlisting(int color, std::string* out, Flush flush) {
  if (color) ansistate = AnsiState{};
  bool inheading = true;
  bool skipping = false;
  DirLine d;
  for (uint32_t i = 0; i < filer.linecount; i++) {
    std::memset(&d, 0, sizeof d);
    if (vread(i, &d) != 0) return -1;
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
        colorline(d, &inheading, out);
      } else {
        appenddirlinetext(d, out);
        out->append("\r\n", 2);
      }
    }
    if (out->size() >= WRITEBLOCK && flush(out) != 0) return -1;
    activitystep();
  }
  if (color) out->append("\x1B[0m\x1B[K\r\n", 9);
  return 0;
}

// Writes the whole line store (or, given ready, that text) to the work file
// beside path (plain) or beside path + "G" (colour), without flushing it:
// the caller flushes it and puts it in place. 0, or -1 with the work file
// gone.
int writework(const char* path, int color, std::string* work, const std::string_view* ready = nullptr) {
  std::string target = path;
  if (color) target += 'G';
  *work = workname(target.c_str());
  const char* name = work->c_str();
  if (dos::getattr(name) >= 0) dos::remove(name);
  // Errors name the DIR file or its colour copy, not the work file.
  int h = -1;
  auto create = [&] { return (h = doscreate(name, OPEN_WRITE | SH_DENYALL, 0)) >= 0 ? 0 : -1; };
  if (retrying(target.c_str(), "Writing", create) != 0) return -1;
  sethandlename(h, target.c_str());
  trackworkfile(name);
  dos::notefolderentry(dos::hostpath(name), true);
  int rc = 0;
  if (ready) {
    for (size_t at = 0; rc == 0 && at < ready->size(); at += WRITEBLOCK)
      rc = writeretry(h, ready->data() + at, unsigned(std::min(WRITEBLOCK, ready->size() - at)));
  } else {
    // Kept from file to file: a pass writes hundreds.
    static std::string out;
    out.clear();
    out.reserve(WRITEBLOCK + 4096);
    rc = formatlisting(color, &out, [h](std::string* text) {
      int r = writeretry(h, text->data(), unsigned(text->size()));
      text->clear();
      return r;
    });
    if (rc == 0 && !out.empty()) rc = writeretry(h, out.data(), unsigned(out.size()));
  }
  // The group's flush then waits only for what the disk has not taken yet.
  if (rc == 0) dos::startwriteback(h);
  if (dosclose(h) != 0) rc = -1;
  if (rc != 0) dropwork(*work);
  return rc;
}

// Puts a flushed work file in place of path, through the retry policy while
// a node holds either file; the folder is flushed by the caller.
int putinplace(const std::string& work, const std::string& path) {
  std::string host = dos::hostpath(work.c_str());
  if (retryingdos(path.c_str(), "Writing", [&] { return dos::replace(work.c_str(), path.c_str()); }) != 0) return -1;
  dos::notefolderentry(host, false);
  dos::notefolderentry(dos::hostpath(path.c_str()), true);
  return 0;
}

}  // namespace

namespace {

// writedirfile, from the store or, given ready, from that text.
int writeinplace(const char* path, int color, const std::string_view* ready) {
  std::string work;
  if (writework(path, color, &work, ready) != 0) return -1;
  std::string target = std::string(path) + (color ? "G" : "");
  dos::FlushGroup written, placed;
  int rc = dos::flushadd(&written, work.c_str()) == 0 && dos::flushall(written) == 0 ? 0 : -1;
  if (rc != 0) doserror();
  if (rc == 0) rc = putinplace(work, target);
  if (rc != 0) {
    dropwork(work);
    return -1;
  }
  untrackworkfile(work.c_str());
  if (dos::flushadd(&placed, target.c_str()) == 0) dos::flushall(placed);
  return 0;
}

// Lines the store takes for a listing of the pass.
uint32_t passcapacity(const std::string& data) {
  // Unattended, a listing longer than the editor takes is sorted all the
  // same; the store holds every line.
  uint32_t capacity = defaults.work.maxeditorlines;
  if (unattended()) capacity = std::max<uint32_t>(capacity, countdirlines(data) + 1);
  return capacity;
}

}  // namespace

int writedirfile(const char* path, int color) { return writeinplace(path, color, nullptr); }

int preparelisting(const std::string& text, int order, bool color, PreparedListing* out) {
  vopen(passcapacity(text), sizeof(DirLine));
  virtualstore.nospill = 1;
  int rc = storedirlines(text, "", 0, 0, 0);
  if (rc == 0) {
    out->sorted = order >= SORT_NAME_UP && order <= SORT_DATE_DOWN && sortablelines() > 0;
    if (out->sorted) sortdirlines(order);
    auto whole = [](std::string*) { return 0; };
    if (out->sorted && formatlisting(0, &out->plain, whole) != 0) rc = -1;
    if (rc == 0 && color && formatlisting(1, &out->color, whole) != 0) rc = -1;
  }
  vclose(filer.linecount);
  filer.linecount = 0;
  return rc;
}

namespace {

// A DIR file of the pass whose rewritten listing and colour copy are written
// and wait for their group's flush before they take their places.
struct PassDir {
  std::string path;
  std::string plainwork;  // "" when the listing is not rewritten
  std::string colorwork;  // "" when no colour copy is written
};

// The pass writes the files of up to GROUPDIRS DIR files (or GROUPBYTES of
// text), flushes them together, renames them, then flushes their folders
// together: a crash leaves each file old or new, and the disk is flushed
// twice per group instead of twice per file.
constexpr size_t GROUPDIRS = 32;
constexpr uint64_t GROUPBYTES = uint64_t(64) << 20;

struct PassGroup {
  std::vector<PassDir> dirs;
  std::set<std::string> hosts;  // the DIR files waiting, by host path
  std::set<std::string> works;  // their work files, by workkey
  uint64_t bytes = 0;
};

// A work file as DOS sees its name: the DIR file's folder and the work
// name's last part in upper case. "GAMES.1" and "GAMES.2", or "FILES.TXT"
// and its colour copy "FILES.TXTG", share one work name.
std::string workkey(const std::string& host, const std::string& work) {
  std::string key = host.substr(0, host.rfind('/') + 1);
  size_t base = work.find_last_of("\\/:");
  for (char c : work.substr(base == std::string::npos ? 0 : base + 1)) key += char(toupper(static_cast<unsigned char>(c)));
  return key;
}

void finishgroup(PassGroup* g) {
  if (g->dirs.empty()) return;
  dos::FlushGroup written;
  bool flushed = true;
  for (const PassDir& d : g->dirs)
    for (const std::string* w : {&d.plainwork, &d.colorwork})
      if (!w->empty() && dos::flushadd(&written, w->c_str()) != 0) flushed = false;
  if (flushed && dos::flushall(written) != 0) flushed = false;
  if (!flushed) doserror();
  // Fault trials stop here: the group's files are on disk, none in place yet.
  if (flushed) proc::faultpoint("pass-renaming");
  dos::FlushGroup placed;
  for (PassDir& d : g->dirs) {
    const char* path = d.path.c_str();
    std::string colorpath = d.path + "G";
    if (!flushed) {
      passfailure(d.plainwork.empty() ? "Unchanged : unable to write %sG" : "Unchanged : unable to write %s", path);
      dropwork(d.plainwork);
      dropwork(d.colorwork);
      continue;
    }
    // The colour copy shows the listing: when the sorted listing could
    // not take its place, the copy does not either.
    if (!d.plainwork.empty()) {
      if (putinplace(d.plainwork, d.path) != 0) {
        passfailure("Unchanged : unable to write %s", path);
        dropwork(d.plainwork);
        dropwork(d.colorwork);
        continue;
      }
      untrackworkfile(d.plainwork.c_str());
      dos::flushadd(&placed, path);
    }
    if (!d.colorwork.empty()) {
      if (putinplace(d.colorwork, colorpath) != 0) {
        passfailure("Unchanged : unable to write %sG", path);
        dropwork(d.colorwork);
        continue;
      }
      untrackworkfile(d.colorwork.c_str());
      dos::flushadd(&placed, colorpath.c_str());
    }
  }
  if (dos::flushall(placed) != 0) {
    doserror();
    for (const PassDir& d : g->dirs) passfailure("Not flushed to disk: %s", d.path.c_str());
  }
  *g = PassGroup{};
}

// Reads, sorts and writes one DIR file of the changed list into the group;
// the helper may have made its text already (job index).
void passdir(const ChangedDir& dir, size_t index, bool sort, bool color, PassGroup* group) {
  const char* path = dir.path.c_str();
  int order = dir.sort;
  char text[400];
  if (sort)
    std::snprintf(text, sizeof text, "Sorting   : %s by %s (%sscending)", path, order % 2 ? "Name" : "Date",
                  order <= 2 ? "A" : "De");
  else
    std::snprintf(text, sizeof text, "Colorizing: %s", path);
  logline(text, clr(11));
  if (dos::getattr(path) >= 0 && !dos::isfile(path)) {
    passfailure("Not a regular file, left alone: %s", path);
    return;
  }
  if (!dirfilereadable(path)) {
    passfailure("Cannot be read, left as it was: %s", path);
    return;
  }
  // The same file twice in one group would be read before its first
  // rewrite took its place, and two files of one work name would write
  // over each other's work file.
  std::string host = dos::hostpath(path);
  std::string colorpath = dir.path + "G";
  std::string plainkey = workkey(host, workname(path)), colorkey = workkey(host, workname(colorpath.c_str()));
  if (group->hosts.count(host) || group->works.count(plainkey) || group->works.count(colorkey)) finishgroup(group);
  logstatus("Reading");
  activitystart('.', 0, 32);
  static std::string data;  // kept from file to file
  data.clear();
  bool missing = dos::getattr(path) < 0;
  int read = -1;
  AheadResult ready;
  bool prepared = false;
  if (missing) {
    vopen(defaults.work.maxeditorlines, sizeof(DirLine));
    read = readdirfile(path, 0, 0, 1);
  } else if (readdirdata(path, &data) == 0) {
    prepared = aheadtake(index, data, &ready);
    if (prepared) {
      read = 0;
    } else {
      vopen(passcapacity(data), sizeof(DirLine));
      read = storedirlines(data, path, 0, 0, 1);
    }
  }
  if (read != 0) passfailure("Cannot be read, left as it was: %s", path);
  if (read == 0) {
    bool sorted = prepared && ready.sorted;
    if (!prepared && sort && sortablelines() > 0) {
      logstatus("Sorting");
      activityrestart('.', 0, 256);
      sortdirlines(order);
      sorted = true;
    }
    logstatus("Writing");
    activityrestart('.', 0, 32);
    PassDir pending{dir.path, "", ""};
    const std::string_view* plaintext = prepared ? &ready.plain : nullptr;
    const std::string_view* colortext = prepared ? &ready.color : nullptr;
    // The colour copy shows the listing: when the sorted listing could
    // not be written, the copy is not written from it either.
    // A listing whose colour copy has its work name is put in place at
    // once, before the copy's work file is written.
    bool alone = sorted && color && plainkey == colorkey;
    if (alone && writeinplace(path, 0, plaintext) != 0) {
      passfailure("Unchanged : unable to write %s", path);
    } else if (!alone && sorted && writework(path, 0, &pending.plainwork, plaintext) != 0) {
      pending.plainwork.clear();
      passfailure("Unchanged : unable to write %s", path);
    } else if (color && writework(path, 1, &pending.colorwork, colortext) != 0) {
      pending.colorwork.clear();
      passfailure("Unchanged : unable to write %sG", path);
    }
    if (!pending.plainwork.empty() || !pending.colorwork.empty()) {
      group->bytes += data.size() * (1 + !pending.colorwork.empty() * 2);
      group->hosts.insert(host);
      if (!pending.plainwork.empty()) group->works.insert(plainkey);
      if (!pending.colorwork.empty()) group->works.insert(colorkey);
      group->dirs.push_back(std::move(pending));
    }
  }
  if (!prepared) vclose(filer.linecount);
  filer.linecount = 0;
  logstatus("");
  if (group->dirs.size() >= GROUPDIRS || group->bytes >= GROUPBYTES) finishgroup(group);
}

}  // namespace


int changedpass() {
  std::vector<ChangedDir> dirs;
  if (readchangeddirs(&dirs) != 0) return -1;
  std::vector<AheadJob> jobs(dirs.size());
  for (size_t i = 0; i < dirs.size(); i++) {
    int order = dirs[i].sort;
    jobs[i].path = dirs[i].path;
    jobs[i].order = order >= 1 && order <= 4 ? order : 0;
    jobs[i].color = defaults.work.colorize && !dirs[i].nocolor;
  }
  aheadstart(jobs);
  PassGroup group;
  for (size_t i = 0; i < dirs.size(); i++) {
    if (retry.retryabort) break;
    bool sort = jobs[i].order != 0;
    if (sort || jobs[i].color) passdir(dirs[i], i, sort, jobs[i].color, &group);
    aheadfinish(i);
    if (escpressed()) {
      processlog.abort = true;
      break;
    }
  }
  aheadstop();
  // Every file written is put in place, an interrupted pass included.
  finishgroup(&group);
  return 0;
}

void sortcolorizeall(int sort) {
  if (!unattended()) {
    char answer = ask({}, 20, "Sort DIR files before colorizing (ESC to abort)", 'N', cs_yesno);
    if (answer == 0) return;
    sort = answer == 'Y';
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
  // The backups are made as the scan finds the DIR files and listed in
  // batches, each batch flushed to disk together before its lines.
  constexpr size_t BACKUPBATCH = 64;
  BackupBatch batch;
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
        if (sort) {
          failed = backupbatchadd(&batch, entry.path, entry.sort, entry.description) != 0;
          if (batch.copies.size() >= BACKUPBATCH && backupbatchfinish(&batch) != 0) failed = true;
        } else if (!changelisted(entry.path)) {
          failed = addchangeddir(entry.path, 0, entry.description) != 0;
        }
        stopped = failed;
      }
      if (retry.retryabort || escpressed()) stopped = true;
    }
  }
  // The backups made so far are listed even when the scan stopped.
  if (backupbatchfinish(&batch) != 0) failed = stopped = true;
  if (failed && !retry.retryabort) runfailed("Unchanged : the DIR files could not all be backed up; nothing sorted");
  // The list stays held through the pass: a second run meets the retry
  // policy instead of emptying it and writing the same work files.
  if (!stopped) changedpass();
  closechangelist();
  if (!unattended() && !retry.retryabort)
    logend(stopped ? "Stopped, nothing sorted; the backups made are listed in"
                   : processlog.abort ? "Stopped; the DIR files done so far are listed in"
                                      : "Done; the DIR files sorted/colorized are listed in",
           CHANGELISTNAME);
}

int inmemorysort() {
  static const CharSet digits[] = {3, 0, '0', '9'};
  char answer = ask({{15, "In-Memory Sort", clr(10)},
                     {17, "Sort orders:   1 = File Name (Ascending)    3 = File Name (Descending)", clr(13)},
                     {18, "0 = No Sort    2 = File Date (Ascending)    4 = File Date (Descending)", clr(13)}},
                    20, "Enter Sort Order (0 or ESC to cancel)", '0', digits);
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
