// DIR line rules: entry columns, dates, secondary lines.
#include "filer/dirline.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

const char* const DIRHEADING1 = "Filename       Size      Date    Description of File Contents";
const char* const DIRHEADING2 = "============ ========  ========  ============================================";

uint16_t parsedirdate(const char* text) {
  if (strncmp(text, "OFF-", 4) == 0 || strncmp(text, "ARCH", 4) == 0) return DATE_OFFLINE;
  if (strncmp(text, "DELE", 4) == 0) return DATE_DELETED;
  int num[3] = {0, 0, 0};
  int which = 0, digits = 0;
  bool trailingdigit = false;
  for (int i = 0; i < 10 && text[i] != '\0'; i++) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      if (digits == 2) {
        which++;
        digits = 0;
        if (which > 2) {
          // A year of more than two digits ("2000") is no date of this column.
          trailingdigit = true;
          break;
        }
      }
      num[which] = num[which] * 10 + (c - '0');
      digits++;
    } else {
      which++;
      digits = 0;
      if (which > 2) break;
    }
  }
  int month = num[0], day = num[1], year = num[2];
  if (trailingdigit || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  int full = year >= 80 ? 1900 + year : 2000 + year;
  return static_cast<uint16_t>((month << 5) + day + ((full - 1980) << 9));
}

char* formatdirdate(uint16_t date, char* dest) {
  if (date == DATE_OFFLINE) {
    strcpy(dest, "OFF-LINE");
  } else if (date == DATE_DELETED) {
    strcpy(dest, "DELETED ");
  } else {
    int parts[3] = {(date >> 5) & 0x0F, date & 0x1F, ((date >> 9) + 80) % 100};
    for (int i = 0; i < 3; i++) {
      dest[i * 3] = char('0' + parts[i] / 10);
      dest[i * 3 + 1] = char('0' + parts[i] % 10);
      if (i < 2) dest[i * 3 + 2] = '-';
    }
    dest[8] = '\0';
  }
  return dest;
}

namespace {

std::vector<std::string> longtexts;

int64_t columnsize(int64_t size) { return size < 0 ? 0 : (size > DIRSIZE_MAX ? DIRSIZE_MAX : size); }

void copycut(char* dest, const char* src, size_t width) {
  size_t n = strnlen(src, width);
  memcpy(dest, src, n);
  dest[n] = '\0';
}

int64_t parsesize(const char* col) {
  int i = 0;
  while (i < 9 && col[i] == ' ') i++;
  bool neg = false;
  if (i < 9 && (col[i] == '+' || col[i] == '-')) neg = col[i++] == '-';
  int64_t v = 0;
  while (i < 9 && col[i] >= '0' && col[i] <= '9') v = v * 10 + (col[i++] - '0');
  // A sign in front of the digits is no size a file can have.
  return neg ? 0 : v;
}

constexpr size_t ENTRYHEAD = DIRENTRYHEAD;
void entryhead(const DirFileEntry& f, char* dest) { formatentryhead(f, dest); }

void classify(DirLineReader& r, const char* text, size_t len, uint32_t lineno, DirLine* out, bool keep);

// How much of a line as read its fields show: up to the first NUL, at most
// width characters. The rest is what is written back after the fields.
size_t shownlength(const std::string& asread, size_t width) {
  return strnlen(asread.data(), std::min(asread.size(), width));
}

}  // namespace

// Written by hand: a listing has a million of them.
void formatentryhead(const DirFileEntry& f, char* dest) {
  size_t n = strnlen(f.name, 12);
  memcpy(dest, f.name, n);
  memset(dest + n, ' ', 12 - n);
  uint64_t size = static_cast<uint64_t>(columnsize(f.size));
  char* p = dest + 21;
  do {
    *--p = char('0' + size % 10);
    size /= 10;
  } while (size > 0);
  while (p > dest + 12) *--p = ' ';
  dest[21] = dest[22] = ' ';
  char date[9];
  memcpy(dest + 23, formatdirdate(f.date, date), 8);
  dest[31] = dest[32] = ' ';
}

uint32_t keeplongtext(const std::string& text) {
  longtexts.push_back(text);
  return static_cast<uint32_t>(longtexts.size());
}

const std::string* longtextof(uint32_t id) {
  return id >= 1 && id <= longtexts.size() ? &longtexts[id - 1] : nullptr;
}

void clearlongtexts() { longtexts.clear(); }

char* formatdirline(const DirLine& line, char* dest) {
  if (line.kind == LINE_FILE) {
    const DirFileEntry& f = line.file;
    entryhead(f, dest);
    snprintf(dest + ENTRYHEAD, 256 - ENTRYHEAD, "%s", f.description);
  } else {
    snprintf(dest, 256, "%s", line.kind == LINE_SECONDARY ? line.secondary.text : line.plain.text);
  }
  return dest;
}

void appenddirlinetext(const DirLine& line, std::string* out) {
  const std::string* asread = longtextof(line.longtext);
  if (line.kind != LINE_FILE) {
    const char* text = line.kind == LINE_SECONDARY ? line.secondary.text : line.plain.text;
    out->append(text, strnlen(text, DIRLINE_TEXTSIZE - 1));
    if (asread) out->append(*asread, shownlength(*asread, DIRLINE_PIECE), std::string::npos);
    return;
  }
  const DirFileEntry& f = line.file;
  char head[ENTRYHEAD];
  entryhead(f, head);
  if (asread) {
    // The line as read, taken apart again, tells what the sysop changed.
    DirLineReader reader;
    DirLine old;
    classify(reader, asread->c_str(), asread->size(), 0, &old, false);
    if (old.kind == LINE_FILE && strcmp(old.file.name, f.name) == 0 && old.file.size == f.size &&
        old.file.date == f.date && strcmp(old.file.description, f.description) == 0) {
      out->append(*asread);
      return;
    }
    out->append(head, ENTRYHEAD);
    out->append(f.description, strnlen(f.description, sizeof f.description - 1));
    // Changed: the columns are written anew, but a description the fields did
    // not hold in full keeps its end when the description itself is unchanged.
    if (old.kind == LINE_FILE && strcmp(old.file.description, f.description) == 0)
      out->append(*asread, shownlength(*asread, ENTRYHEAD + sizeof f.description - 1), std::string::npos);
    return;
  }
  out->append(head, ENTRYHEAD);
  out->append(f.description, strnlen(f.description, sizeof f.description - 1));
}

std::string dirlinetext(const DirLine& line) {
  std::string text;
  appenddirlinetext(line, &text);
  return text;
}

namespace {

// keep: whether what the record cannot hold goes to the kept lines.
// The fields see the line up to its first NUL, as a C string would; a line
// they cannot give back (longer than a field, or holding a NUL) is kept
// whole (keep), NUL bytes and all.
void classify(DirLineReader& r, const char* text, size_t len, uint32_t lineno, DirLine* out, bool keep) {
  memset(out, 0, sizeof *out);
  std::string_view line(text, len);
  len = strnlen(text, len);
  bool longline = keep && (len > size_t(DIRLINE_PIECE) || len < line.size());
  if (text[0] == ' ' && r.afterentry && memchr(text, '|', len) != nullptr) {
    r.seq++;
    out->kind = LINE_SECONDARY;
    DirSecondaryLine& s = out->secondary;
    copycut(s.text, text, DIRLINE_PIECE);
    memcpy(s.parentname, r.lastname, sizeof s.parentname);
    s.parentdate = r.lastdate;
    s.parentline = r.lastline;
    s.seq = r.seq;
    if (longline) out->longtext = keeplongtext(std::string(line));
    return;
  }
  r.seq = 0;
  uint16_t date = 0;
  if (text[0] != ' ' && text[0] != '\0' && len >= 30) {
    // Two columns past the date are looked at too, so that a four-digit
    // year ("01-01-2000") is not taken for a two-digit one.
    char datecol[11];
    copycut(datecol, text + 23, 10);
    date = parsedirdate(datecol);
  }
  if (date == 0) {
    out->kind = LINE_TEXT;
    copycut(out->plain.text, text, DIRLINE_PIECE);
    r.afterentry = false;
    if (longline) out->longtext = keeplongtext(std::string(line));
    return;
  }
  out->kind = LINE_FILE;
  DirFileEntry& f = out->file;
  f.diskstatus = DISK_LISTED;
  copycut(f.origname, text, 12);
  for (int i = static_cast<int>(strlen(f.origname)) - 1; i >= 0 && f.origname[i] == ' '; i--) f.origname[i] = '\0';
  memcpy(f.name, f.origname, sizeof f.name);
  f.size = parsesize(text + 12);
  f.origdate = f.date = date;
  if (len >= 33) copycut(f.description, text + 33, 45);
  f.conf = static_cast<uint8_t>(r.conf);
  f.dir = static_cast<uint16_t>(r.dir);
  f.mark = MARK_NONE;
  f.lineno = lineno;
  memcpy(r.lastname, f.origname, sizeof r.lastname);
  r.lastdate = date;
  r.lastline = lineno;
  r.afterentry = true;
  if (keep) {
    char head[ENTRYHEAD];
    entryhead(f, head);
    size_t dlen = strlen(f.description);
    if (line.size() != ENTRYHEAD + dlen || memcmp(line.data(), head, ENTRYHEAD) != 0 ||
        memcmp(line.data() + ENTRYHEAD, f.description, dlen) != 0)
      out->longtext = keeplongtext(std::string(line));
  }
}

}  // namespace

void classifydirline(DirLineReader& r, const std::string& line, uint32_t lineno, DirLine* out) {
  classify(r, line.data(), line.size(), lineno, out, true);
}

void classifydirline(DirLineReader& r, const char* text, size_t length, uint32_t lineno, DirLine* out) {
  classify(r, text, length, lineno, out, true);
}

void classifydirlineshown(DirLineReader& r, const char* text, size_t length, uint32_t lineno, DirLine* out) {
  classify(r, text, length, lineno, out, false);
}
