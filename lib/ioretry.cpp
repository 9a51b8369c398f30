// The retry policy for file errors and its dialogue: passing errors (sharing
// and lock violations) are retried silently three times, then every ten
// seconds with a countdown the user can cancel; errors that need the user are
// shown once. A /RETRY:n limit turns both into a forced abort, so a batch run
// never waits for a key. Without a terminal a long wait is logged once a
// minute, not at every countdown, and says how to give up.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/ioretry.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/terminal.h"

void (*errordialogdrawn)() = nullptr;

namespace {

constexpr uint16_t NOLIMIT = 0xFFFF;
constexpr int MAXWIDTH = 74;  // the widest window that fits the screen

const char* const ABORTTEXT = "An error has occured.  The /RETRY:## parameter has forced an abort!";

int forcedabort() {
  clearscreen();
  setcursorshape(1);
  printxycursor(0, 0, ABORTTEXT, 0x0F);
  if (!term::present()) batcherror(ABORTTEXT);
  delayhs(200);
  retry.retryabort = 1;
  return -1;
}

bool keysource() { return term::present() || term::haskeysource(); }

// Countdowns of the wait in progress (one lasts ten seconds), and whether
// the dialogue keeps its text off standard error this time.
unsigned waits = 0;
bool quietdialog = false;
bool waithint = false;
constexpr unsigned WAITSPERLOG = 6;  // one log line a minute

// Which file the batch run waits for and how to make it give up.
void logwait(const char* filename) {
  const char* name = filename && *filename ? filename : "the file";
  bool held = fileerror.errcode == 32 || fileerror.errcode == 33;
  char how[64];
  if (retry.retrylimit == NOLIMIT) {
    std::snprintf(how, sizeof how, "/RETRY:n gives up after n such waits");
  } else {
    unsigned n = retry.retrylimit - 3u;
    std::snprintf(how, sizeof how, "/RETRY:%u gives up after %u such waits", n, n);
  }
  batcherrorf("Waiting: %s %s; trying again every 10 seconds (logged once a minute); %s.", name,
              held ? "is held by another program" : "cannot be reached", how);
}

// The ten-second countdown; 0 when it ran out, -1 on ESC. Each step lasts
// one (scaled) second, so QVX_TIME_SCALE shortens it like every other wait.
int countdown() {
  int remaining = 10;
  int64_t step = clk::scaledms(100);
  int64_t next = clk::monotonicms() + step;
  for (;;) {
    while (!keywaiting(0)) {
      int64_t now = clk::monotonicms();
      if (now < next) {
        // Sleeps to the next step, woken early by a key.
        term::idle(static_cast<int>(std::min<int64_t>(next - now, 50)));
        continue;
      }
      next = now + step;
      drawclock();
      if (remaining == 0) return 0;  // " 0" has been shown for its second
      --remaining;
      char count[3] = {' ', static_cast<char>('0' + remaining), '\0'};
      printxy(32, 20, count, clr(13));
    }
    int extended = 0;
    int key = getkey(&extended, 0);
    if (key == 27 && !extended) return -1;
  }
}

}  // namespace

int errordialog(const char* filename, const char* operation, int automatic) {
  char line1[128], line2[MAXWIDTH + 1];
  std::snprintf(line1, sizeof line1, "(%d:%d) Error %s File - %s", fileerror.errcode, fileerror.erraction,
                operation ? operation : "", errortext(nullptr));
  std::snprintf(line2, sizeof line2, "%s", filename ? filename : "");
  line1[MAXWIDTH] = '\0';
  if (!term::present() && !quietdialog) {
    batcherror(line1);
    batcherror(line2);
    if (waithint) logwait(filename);
  }

  int w = std::max<int>(std::strlen(line1), std::strlen(line2));
  w = std::max(w, automatic ? 52 : 25);
  int left = 39 - (w + 4) / 2;

  uint8_t saved[4000];
  savescreen(saved);
  int col = cursorcol(), row = cursorrow();
  openwindow(left, 14, left + w + 4, 22, clr(0), 1);
  printcenter(16, line1, clr(2));
  printcenter(18, line2, clr(10));
  int shape = getcursorshape();
  setcursorshape(1);

  int result = 0;
  if (automatic) {
    printxy(13, 20, "Automatic retry in 10 seconds.  Press ESC to cancel.", clr(13));
    if (errordialogdrawn) errordialogdrawn();
    result = countdown();
  } else {
    beep();
    printxy(27, 20, "press any key to continue", clr(13));
    if (errordialogdrawn) errordialogdrawn();
    // Without a terminal or a key script nobody can answer: taken as read.
    if (keysource()) {
      int extended = 0;
      getkey(&extended, 1);
    }
  }

  if (shape >= 0) setcursorshape(shape);
  restorescreen(saved);
  setcursor(col, row);
  return result;
}

int ioretry(int count, const char* filename, const char* operation) {
  if (fileerror.errcode == 83) {
    fileerror.errcode = static_cast<uint16_t>(42 + fileerror.critcode);
    fileerror.erraction = 1;
  }
  if (fileerror.erraction <= 2) {
    // Without a limit the count stops short of it, so "for ever" stays so.
    unsigned c = static_cast<unsigned>(count) + 1;
    if (retry.retrylimit == NOLIMIT) c = std::min<unsigned>(c, NOLIMIT);
    else if (c > retry.retrylimit) return forcedabort();
    if (c < 4) {
      delayhs(25);
      return static_cast<int>(c);
    }
    if (c == 4) waits = 0;
    bool logged = !term::present() && waits++ % WAITSPERLOG == 0;
    quietdialog = !term::present() && !logged;
    waithint = logged;
    int answer = errordialog(filename, operation, 1);
    quietdialog = waithint = false;
    if (answer == -1) return -1;
    return static_cast<int>(c);
  }
  return retrygiveup(filename, operation);
}

int retrygiveup(const char* filename, const char* operation) {
  if (retry.retrylimit == NOLIMIT) {
    errordialog(filename, operation, 0);
    return -1;
  }
  errordialog(filename, operation, 1);
  return forcedabort();
}
