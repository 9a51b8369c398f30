// The rewritten listing and its ANSI colour copy, formatted from the store.
#include "filer/colorcopy.h"

#include <cstring>

#include "filer/activity.h"
#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "lib/virtual.h"

AnsiState ansistate;

namespace {

constexpr const char* ANSIDIGITS = "04261537";  // PC colour number to ANSI digit
constexpr char ESC = '\x1B';

void lineend(uint8_t attr, std::string* out) {
  if (attr > 15) out->append("\x1B[K", 3);
}

uint8_t role(int r) { return uint8_t(defaults.work.dircolors[r] & 0xFF); }

// One line of the colour copy, appended to out; head is the entry's columns
// as the plain line has them, when it was made just before.
void colorline(const DirLine& d, bool* inheading, std::string* out, const char* plainhead = nullptr) {
  if (d.kind != LINE_TEXT) *inheading = false;
  if (d.kind == LINE_FILE) {
    const DirFileEntry& e = d.file;
    uint8_t dateattr = e.date == DATE_DELETED ? role(CR_DELETED)
                       : e.date == DATE_OFFLINE ? role(CR_OFFLINE)
                                                : role(CR_DATE);
    char made[DIRENTRYHEAD];
    const char* head = plainhead;
    if (!head) {
      formatentryhead(e, made);
      head = made;
    }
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

}  // namespace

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

// Walks the listing's lines as they are written: a deleted entry goes with
// its secondary lines, up to the next text line. each(d, write) sees every
// line; -1 when a record cannot be read or each fails.
template <typename Each>
int eachline(Each each) {
  bool skipping = false;
  DirLine d;
  for (uint32_t i = 0; i < filer.linecount; i++) {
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
    if (each(d, write) != 0) return -1;
    activitystep();
  }
  return 0;
}

}  // namespace

int formatlisting(int color, std::string* out, const std::function<int(std::string*)>& flush) {
  if (color) ansistate = AnsiState{};
  bool inheading = true;
  int rc = eachline([&](const DirLine& d, bool write) {
    if (write) {
      if (color) {
        colorline(d, &inheading, out);
      } else {
        appenddirlinetext(d, out);
        out->append("\r\n", 2);
      }
    }
    return out->size() >= WRITEBLOCK ? flush(out) : 0;
  });
  if (rc != 0) return -1;
  if (color) out->append("\x1B[0m\x1B[K\r\n", 9);
  return 0;
}

int formatlistings(std::string* plain, std::string* color) {
  if (color) ansistate = AnsiState{};
  bool inheading = true;
  int rc = eachline([&](const DirLine& d, bool write) {
    if (!write) return 0;
    const char* head = nullptr;
    if (plain) {
      size_t at = plain->size();
      appenddirlinetext(d, plain);
      // An entry of its fields alone starts with the columns the colour
      // copy shows: they are not made twice.
      if (d.kind == LINE_FILE && !d.longtext && plain->size() - at >= DIRENTRYHEAD) head = plain->data() + at;
      if (color) colorline(d, &inheading, color, head);
      plain->append("\r\n", 2);
    } else if (color) {
      colorline(d, &inheading, color);
    }
    return 0;
  });
  if (rc != 0) return -1;
  if (color) color->append("\x1B[0m\x1B[K\r\n", 9);
  return 0;
}
