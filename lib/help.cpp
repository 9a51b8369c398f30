// Help screens: opening the help file with its version check, and the viewer.
#include "lib/help.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/keyboard.h"
#include "lib/pathsearch.h"
#include "lib/screen.h"
#include "platform/keys.h"
#include "platform/programdir.h"

// Shared by helpopen, helpclose, readhelppage and the viewer. The program sets generalhelp
// directly.
HelpState helpstate;

namespace {

// libinit opens the help file through its hook, so programs without help
// (the node monitor) do not carry the viewer.
void openhelpatstart() {
  // atexit is registered on the first call only, so a repeated start-up does not queue helpclose
  // several times.
  static bool registered = false;
  helpopen();
  if (!registered) {
    registered = true;
    atexit(helpclose);
  }
}

// The namespace-scope initializer installs the hook during static initialization whenever this
// file is linked in. The comma operator gives the bool its value.
[[maybe_unused]] const bool hooked = (libinit_openhelp = openhelpatstart, true);

// Reads exactly length bytes at offset, from the in-memory image or from a DOS handle. For the
// image, the bounds are checked in 64 bits so offset + length cannot wrap; for example, offset 96
// with length 6 in a 100-byte image fails. For a handle, the seek must land on offset and the read
// must return the full count.
bool readat(int handle, int32_t offset, void* buffer, unsigned length) {
  if (handle == HELP_INMEMORY) {
    const std::vector<uint8_t>& image = helpstate.image;
    if (offset < 0 || uint64_t(offset) + length > image.size()) return false;
    memcpy(buffer, image.data() + offset, length);
    return true;
  }
  return dosseek(handle, offset, 0) == offset && dosread(handle, buffer, length) == int(length);
}

// A bare name that is not where the program looked (the current directory,
// PATH) may lie beside the program itself, as after an install: through the
// drive that maps that folder, else read whole from the host.
int openbesideprogram(const char* name) {
  // A name with a backslash, slash or colon names its folder or drive, and is only looked for
  // there.
  if (strpbrk(name, "\\/:")) return -1;
  std::string host = proc::besideprogram(name);
  if (host.empty()) return -1;
  std::string dospath = dospathof(host);
  // An empty DOS path means no drive maps the program's folder, so the file is read whole instead.
  if (!dospath.empty()) {
    int handle = dosopen(dospath.c_str(), OPEN_READ | SH_DENYNONE);
    if (handle > 0) return handle;
  }
  // The returned HELP_INMEMORY handle makes readat serve every later read from helpstate.image.
  if (!proc::readhostfile(host, &helpstate.image)) return -1;
  return HELP_INMEMORY;
}

// The first three phrases are each 28 columns. A single page, or an unknown kind, gets the shorter
// press.
const char* kindtext(uint8_t kind) {
  switch (kind) {
    case HELP_FIRST: return "press  PGDN  to go forward, ";
    case HELP_MIDDLE: return "PGDN \xCD forward, PGUP \xCD back,";
    case HELP_LAST: return "press  PGUP  to go backward,";
    default: return "           press";
  }
}

}  // namespace

void drawhelppage(const char* title, const HelpPage& page) {
  // Built as 3 blanks, the 28-column phrase and the 37-column F1 and ESC text, which fills the
  // 68-column footer exactly.
  char footer[128];
  strcpy(footer, "   ");
  strcat(footer, kindtext(page.kind));
  strcat(footer, " F1 \xCD general help,   ESC to exit    ");
  printxy(6, 22, padtext(footer, 68), clr(19));

  // The title is 40 characters at most, as readhelppage ends it there, so the underline and its
  // NUL fit in 41 bytes. Both are centred alike, which puts the rule under the title. For example,
  // a 40-character title starts at column 8 + 32 - 20 = 20.
  printxy(8, 6, centertext(title, HELP_LINEWIDTH, ' '), clr(16));
  char underline[HELP_TITLESIZE];
  size_t len = strlen(title);
  memset(underline, 0xC4, len);
  underline[len] = 0;
  printxy(8, 7, centertext(underline, HELP_LINEWIDTH, ' '), clr(16));

  char counter[16];
  // Printed after the page: label that help draws at column 59.
  snprintf(counter, sizeof counter, "%02d of %02d", page.pagenum, page.pagecount);
  printxy(65, 8, counter, clr(15));

  // Heading and body lines follow each other NUL-terminated; a damaged page
  // never leads the viewer past its 792 bytes or 65 columns.
  char line[HELP_LINEWIDTH + 1];
  const char* t = page.text;
  size_t left = sizeof page.text;
  int lines = page.linecount > HELP_MAXLINES ? HELP_MAXLINES : page.linecount;
  // Pass -1 reads the heading and passes 0 to 9 read body lines. Lines past linecount, or past the
  // text, are drawn blank so the previous page's lines are cleared.
  for (int i = -1; i < HELP_MAXLINES; i++) {
    line[0] = 0;
    if (i < lines && left > 0) {
      // A line longer than 65 is cut for display but skipped whole. When the rest holds no NUL, n
      // equals left and both steps use up what is left, so every later line is blank.
      size_t n = strnlen(t, left);
      size_t shown = n > size_t(HELP_LINEWIDTH) ? size_t(HELP_LINEWIDTH) : n;
      memcpy(line, t, shown);
      line[shown] = 0;
      t += n < left ? n + 1 : n;
      left -= n < left ? n + 1 : n;
    }
    if (i < 0)
      printxy(8, 9, centertext(line, HELP_LINEWIDTH, ' '), clr(17));
    else
      printxy(8, 11 + i, padtext(line, HELP_LINEWIDTH), clr(18));
  }
}

// A plain key other than ESC, or an extended key other than F1, PGUP and PGDN, keeps the page
// silently. F1 stays put while generalhelp is 0.
int helpnext(int n, uint8_t kind, int key, int ext) {
  if (!ext) return key == 27 ? -1 : n;
  if (key == keys::K_F1) return helpstate.generalhelp > 0 ? helpstate.generalhelp : n;
  if (key == keys::K_PGUP) {
    if (kind == HELP_LAST || kind == HELP_MIDDLE) return n - 1;
    beep();
  } else if (key == keys::K_PGDN) {
    if (kind == HELP_FIRST || kind == HELP_MIDDLE) return n + 1;
    beep();
  }
  return n;
}

int helpopen() {
  // Closing first resets the handle and image, so a failed reopen leaves help off instead of
  // keeping an older file.
  helpclose();
  if (!app.helpfile || !*app.helpfile) return -1;
  int handle = dosopen(app.helpfile, OPEN_READ | SH_DENYNONE);
  if (handle <= 0) handle = openbesideprogram(app.helpfile);
  if (handle <= 0) return -1;
  uint8_t sig[HELP_SIGSIZE];
  // A missing app.helpsignature counts as a mismatch. The notice stays up for 300 hundredths, the
  // three seconds the header promises.
  if (!readat(handle, 0, sig, HELP_SIGSIZE) || !app.helpsignature ||
      memcmp(sig, app.helpsignature, HELP_SIGSIZE) != 0) {
    printxy(0, 0, app.helpfile, 0x0F);
    printxy(int(strlen(app.helpfile)), 0, ": this file is not the correct version!", 0x0F);
    delayhs(300);
    if (handle != HELP_INMEMORY) dosclose(handle);
    helpstate.image.clear();
    return -1;
  }
  // The index ends where the first title record begins; a page number past
  // it would read titles and pages as index entries.
  int pages = 0;
  // Each entry can only lower the lowest title offset, and the scan stops once the next entry
  // would begin there. With the fixture's titles at 24, four 6-byte entries are read, and 4 * 6 =
  // 24 ends the loop.
  uint32_t titles = 0xFFFFFFFFu;
  uint8_t raw[HELP_INDEXSIZE];
  while (uint32_t(pages) * HELP_INDEXSIZE < titles &&
         readat(handle, pages * HELP_INDEXSIZE, raw, HELP_INDEXSIZE)) {
    HelpIndexEntry e = unpackhelpindex(raw);
    if (e.titleoffset < titles) titles = e.titleoffset;
    pages++;
  }
  // The handle is stored only on success, so until then readhelppage and help treat help as off.
  helpstate.handle = handle;
  helpstate.pages = pages;
  return 0;
}

void helpclose() {
  if (helpstate.handle > 0 && helpstate.handle != HELP_INMEMORY) dosclose(helpstate.handle);
  helpstate.handle = 0;
  helpstate.image.clear();
  helpstate.pages = 0;
}

int readhelppage(int n, char* title41, HelpPage* out) {
  memset(title41, 0, HELP_TITLESIZE);
  memset(out, 0, sizeof *out);
  // Page numbers run from 1 to the count found by helpopen. A number past that would read title
  // records as index entries.
  if (helpstate.handle <= 0 || n < 1 || n > helpstate.pages) return -1;
  uint8_t raw[HELP_INDEXSIZE];
  if (!readat(helpstate.handle, int32_t(n - 1) * HELP_INDEXSIZE, raw, HELP_INDEXSIZE)) return -1;
  HelpIndexEntry e = unpackhelpindex(raw);
  // Keeps the page's end within int32 offsets. For example, 0x7FFFFF00 is above 0x7FFFFFFF - 796
  // and is refused.
  if (e.pageoffset > 0x7FFFFFFFu - HELP_PAGESIZE) return -1;
  // A failed title read still lets the page be read, but the result becomes -1. The NUL at byte
  // 40, like the one at the end of the text, holds even when the record lacks one.
  bool ok = readat(helpstate.handle, e.titleoffset, title41, HELP_TITLESIZE);
  title41[HELP_TITLEMAX] = 0;
  uint8_t header[HELP_HEADERSIZE];
  if (readat(helpstate.handle, int32_t(e.pageoffset), header, HELP_HEADERSIZE)) {
    out->kind = header[0];
    out->pagenum = header[1];
    out->pagecount = header[2];
    out->linecount = header[3];
    ok = readat(helpstate.handle, int32_t(e.pageoffset) + HELP_HEADERSIZE, out->text, HELP_TEXTSIZE) && ok;
  } else {
    ok = false;
  }
  out->text[HELP_TEXTSIZE - 1] = 0;
  return ok ? 0 : -1;
}

void help(int page) {
  // Returns before saving or drawing anything, so no key is read.
  if (page <= 0 || helpstate.handle <= 0) return;
  uint8_t screen[4000];
  savescreen(screen);
  int shape = getcursorshape();
  int col = cursorcol(), row = cursorrow();
  openwindow(5, 4, 74, 23, clr(15), 3);
  setcursorshape(0);
  printxy(59, 8, "page:", clr(15));
  for (int n = page; n > 0;) {
    char title[HELP_TITLESIZE];
    HelpPage p;
    // The result is ignored: a page that cannot be read is drawn from the zeroed title and page,
    // so it shows blank.
    readhelppage(n, title, &p);
    drawhelppage(title, p);
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    // Only ESC yields -1, which ends the loop; the screen, cursor shape and position saved above
    // are then put back.
    n = helpnext(n, p.kind, key, ext);
  }
  restorescreen(screen);
  if (shape >= 0) setcursorshape(shape);
  setcursor(col, row);
}

// The static buffer is overwritten by the next call. The width is clamped to 0..255; longer text
// is not cut to the width, only to the 255-character buffer.
char* padtext(const char* text, int width) {
  static char buffer[256];
  if (width > 255) width = 255;
  if (width < 0) width = 0;
  snprintf(buffer, sizeof buffer, "%-*s", width, text ? text : "");
  return buffer;
}

// Uses its own buffer, separate from padtext's. Text of at least the width is returned as the
// caller's own pointer. For example, Heading (7 characters) in 65 columns starts at 32 - 3 = 29.
char* centertext(const char* text, int width, int fill) {
  static char buffer[256];
  if (!text) text = "";
  int len = int(strlen(text));
  if (width > 255) width = 255;
  if (len >= width) return const_cast<char*>(text);
  memset(buffer, fill, size_t(width));
  buffer[width] = 0;
  int at = width / 2 - len / 2;
  if (at + len > width) at = width - len;
  memcpy(buffer + at, text, size_t(len));
  return buffer;
}
