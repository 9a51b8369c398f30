// The message log the filer's long operations write to.
#include "filer/logwindow.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/terminal.h"

// logline, logend and setloglinecount share this state: the page line count, the continuous flag
// set by C at a pause, and abort set by Esc.
LogState processlog;

namespace {

constexpr int LOGLEFT = 1, LOGRIGHT = 78, LOGTOP = 5, LOGBOTTOM = 19;

}  // namespace

// logend sets 99 so the next logline reaches 100, pauses once and leaves out the "(C =
// continuous)" hint.
void setloglinecount(int count) { processlog.linecount = count; }

void drawlogwindow() {
  clearwindow(1, 2, 78, 23, clr(0));
  char rule[79];
  std::memset(rule, 0xC4, 78);
  rule[78] = 0;
  printxy(1, 4, rule, clr(13));
  printxy(1, 20, rule, clr(13));
}

// An empty text only clears the status area, columns 2 to 45; otherwise the cursor is left one
// blank after the text.
void logstatus(const char* text) {
  clearwindow(2, LOGBOTTOM, 45, LOGBOTTOM, clr(13));
  if (!text[0]) return;
  printxy(2, LOGBOTTOM, text, clr(13));
  setcursor(2 + int(std::strlen(text)) + 1, LOGBOTTOM);
}

void logline(const char* text, int attr) {
  processlog.linecount++;
  // An unattended run has nobody to press a key.
  if (!processlog.continuous && !unattended() && processlog.linecount >= 15) {
    printxy(2, LOGBOTTOM, "press any key to continue", clr(20));
    if (processlog.linecount != 100) printxy(28, LOGBOTTOM, "(C = continuous)", clr(20));
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (!ext && key == 27) processlog.abort = true;
    if (!ext && toupper(key) == 'C') processlog.continuous = true;
    processlog.linecount = 0;
    clearwindow(2, LOGBOTTOM, 45, LOGBOTTOM, clr(13));
  }
  // The text is cut to 76 characters.
  char line[LOGRIGHT - 1];
  std::snprintf(line, sizeof line, "%s", text ? text : "");
  printxy(2, LOGBOTTOM, line, attr);
  scrollwindow(LOGLEFT, LOGTOP, LOGRIGHT, LOGBOTTOM, clr(13));
  setcursor(2, LOGBOTTOM);
  if (unattended() && text && text[0]) batchnote(text);
}

void runfailed(const char* reason) {
  logline(reason, clr(2));
  if (!unattended()) return;
  batcherrorf("qvxfiler: %s", reason);
  // Only an unattended run ends with exit code 1; at a terminal the logged line is the only trace.
  filer.exitcode = 1;
}

void logend(const char* what, const char* file) {
  // The summary and the pause after it come as one: no pause between.
  bool continuous = processlog.continuous;
  // Continuous is forced on so the summary and host lines never pause, then the single closing
  // pause follows and the caller's setting is restored.
  processlog.continuous = true;
  char text[600];
  std::snprintf(text, sizeof text, "%s %s", what, file);
  logline(text, clr(13));
  std::string host = dos::hostpath(file);
  if (!host.empty()) {
    std::snprintf(text, sizeof text, "  host: %s", host.c_str());
    logline(text, clr(13));
  }
  processlog.continuous = false;
  if (!unattended()) {
    setloglinecount(99);
    logline("", clr(13));
  }
  processlog.continuous = continuous;
}
