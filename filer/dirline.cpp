// DIR line rules: entry columns, dates, secondary lines.
#include "filer/dirline.h"

#include <cstdio>
#include <cstring>
#include <string>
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
    int month = (date >> 5) & 0x0F, day = date & 0x1F, year = ((date >> 9) + 80) % 100;
    snprintf(dest, 9, "%02d-%02d-%02d", month, day, year);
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

// The entry columns as the fields give them, without the description.
std::string entryhead(const DirFileEntry& f) {
  char text[64], date[9];
  snprintf(text, sizeof text, "%-12.12s%9lld  %s  ", f.name, static_cast<long long>(columnsize(f.size)),
           formatdirdate(f.date, date));
  return text;
}

void classify(DirLineReader& r, const std::string& line, uint32_t lineno, DirLine* out, bool keep);

}  // namespace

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
    snprintf(dest, 256, "%s%s", entryhead(f).c_str(), f.description);
  } else {
    snprintf(dest, 256, "%s", line.kind == LINE_SECONDARY ? line.secondary.text : line.plain.text);
  }
  return dest;
}

std::string dirlinetext(const DirLine& line) {
  const std::string* asread = longtextof(line.longtext);
  if (line.kind != LINE_FILE) {
    std::string text = line.kind == LINE_SECONDARY ? line.secondary.text : line.plain.text;
    if (asread && asread->size() > size_t(DIRLINE_PIECE)) text += asread->substr(DIRLINE_PIECE);
    return text;
  }
  const DirFileEntry& f = line.file;
  std::string text = entryhead(f) + f.description;
  if (!asread) return text;
  // The line as read, taken apart again, tells what the sysop changed.
  DirLineReader reader;
  DirLine old;
  classify(reader, *asread, 0, &old, false);
  if (old.kind == LINE_FILE && strcmp(old.file.name, f.name) == 0 && old.file.size == f.size &&
      old.file.date == f.date && strcmp(old.file.description, f.description) == 0)
    return *asread;
  // Changed: the columns are written anew, but a description the fields did
  // not hold in full keeps its end when the description itself is unchanged.
  if (old.kind == LINE_FILE && strcmp(old.file.description, f.description) == 0 && asread->size() > 78)
    text += asread->substr(78);
  return text;
}

namespace {

// keep: whether what the record cannot hold goes to the kept lines.
void classify(DirLineReader& r, const std::string& line, uint32_t lineno, DirLine* out, bool keep) {
  memset(out, 0, sizeof *out);
  const char* text = line.c_str();
  size_t len = strlen(text);
  bool longline = keep && len > size_t(DIRLINE_PIECE);
  if (text[0] == ' ' && r.afterentry && memchr(text, '|', len) != nullptr) {
    r.seq++;
    out->kind = LINE_SECONDARY;
    DirSecondaryLine& s = out->secondary;
    copycut(s.text, text, DIRLINE_PIECE);
    memcpy(s.parentname, r.lastname, sizeof s.parentname);
    s.parentdate = r.lastdate;
    s.parentline = r.lastline;
    s.seq = r.seq;
    if (longline) out->longtext = keeplongtext(line);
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
    if (longline) out->longtext = keeplongtext(line);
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
  if (keep && entryhead(f) + f.description != line) out->longtext = keeplongtext(line);
}

}  // namespace

void classifydirline(DirLineReader& r, const std::string& line, uint32_t lineno, DirLine* out) {
  classify(r, line, lineno, out, true);
}
