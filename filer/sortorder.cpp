// The sort orders of DIR files. A sort moves only the store's entries (the
// records stay where they lie, in memory or in the spill file); it compares
// keys built once per record.
#include "filer/sortorder.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "filer/activity.h"
#include "filer/direditor.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/process.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/sortarray.h"
#include "lib/virtual.h"

SortWork sortwork;

namespace {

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

}  // namespace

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
