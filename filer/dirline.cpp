// DIR line rules: entry columns, dates, secondary lines.
#include "filer/dirline.h"

#include <cstdio>
#include <cstring>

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

char* formatdirline(const DirLine& line, char* dest) {
  if (line.kind == LINE_FILE) {
    char date[9];
    const DirFileEntry& f = line.file;
    snprintf(dest, 256, "%-12.12s%9ld  %s  %s", f.name, static_cast<long>(f.size),
             formatdirdate(f.date, date), f.description);
  } else {
    snprintf(dest, 256, "%s", line.kind == LINE_SECONDARY ? line.secondary.text : line.plain.text);
  }
  return dest;
}

static void copycut(char* dest, const char* src, size_t width) {
  size_t n = strnlen(src, width);
  memcpy(dest, src, n);
  dest[n] = '\0';
}

static int32_t parsesize(const char* col) {
  int i = 0;
  while (i < 9 && col[i] == ' ') i++;
  bool neg = false;
  if (i < 9 && (col[i] == '+' || col[i] == '-')) neg = col[i++] == '-';
  int64_t v = 0;
  while (i < 9 && col[i] >= '0' && col[i] <= '9') v = v * 10 + (col[i++] - '0');
  return static_cast<int32_t>(neg ? -v : v);
}

void classifydirline(DirLineReader& r, const char* text, uint16_t lineno, DirLine* out) {
  memset(out, 0, sizeof *out);
  size_t len = strnlen(text, DIRLINE_PIECE);
  if (text[0] == ' ' && r.afterentry && memchr(text, '|', len) != nullptr) {
    r.seq++;
    out->kind = LINE_SECONDARY;
    DirSecondaryLine& s = out->secondary;
    copycut(s.text, text, DIRLINE_PIECE);
    memcpy(s.parentname, r.lastname, sizeof s.parentname);
    s.parentdate = r.lastdate;
    s.parentline = r.lastline;
    s.seq = r.seq;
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
}
