// Library start-up, getkey and the bottom line it keeps alive: the clock and
// the caps/num/ins indicators. Waiting sleeps in poll until a key comes or the
// clock's next second is due, so an idle program costs nothing.
#include "lib/keyboard.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/colors.h"
#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/terminal.h"

AppSettings app;
LibFlags lib;
void (*libinit_openhelp)() = nullptr;

namespace {

bool startswithn(const char* name) {
  const char* v = std::getenv(name);
  return v && (v[0] == 'N' || v[0] == 'n');
}

// Real milliseconds until the clock's next second is due.
int mstonextsecond() {
  // The time of day runs at the real pace; only waits are scaled.
  return (100 - clk::now().hundredths) * 10 + 1;
}

// "aa:bb:cc": three two-digit numbers and a separator, in 9 bytes.
char* threepairs(char* out, int a, int b, int c, char sep) {
  int v[3] = {a, b, c};
  for (int i = 0; i < 3; i++) {
    int n = v[i] < 0 ? 0 : v[i] % 100;
    out[i * 3] = static_cast<char>('0' + n / 10);
    out[i * 3 + 1] = static_cast<char>('0' + n % 10);
    if (i < 2) out[i * 3 + 2] = sep;
  }
  out[8] = '\0';
  return out;
}

int secondsofday() {
  clk::DateTime t = clk::now();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

void libinit() {
  videoinit();

  lib.nomultitasker = 0;
  if (const char* q = std::getenv("QVX")) {
    std::string up(q);
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    setenv("QVX", up.c_str(), 1);
    if (up.find("NMT") != std::string::npos) lib.nomultitasker = 1;
  }
  lib.multitasker = MT_NONE;
  if (!lib.nomultitasker) detectmultitasker();

  loadcolors();
  std::memcpy(colors.table, video.colordisplay ? colors.colorset : colors.monoset, NUMROLES);

  lib.clockon = 1;
  if (startswithn("CLOCK")) lib.clockon = 0;
  lib.frameon = lib.statuson = 1;
  if (startswithn("BOX")) {
    lib.frameon = lib.statuson = lib.clockon = 0;
    video.boxesenabled = 0;
  }

  *term::shiftstate() &= 0x7F;  // every program starts in overwrite mode
  lib.lastshift = *term::shiftstate();
  lib.lastsecond = -1;
  clearscreen();
  setcursorshape(1);

  if (app.helpfile && libinit_openhelp) libinit_openhelp();
  std::atexit(term::close);
}

void requireinteractive() { term::needkey(); }

int getkey(int* extended, int clock) {
  int ext = 0;
  for (;;) {
    if (clock && secondtick()) drawclock();
    if (shiftchanged()) drawkeystatus();
    if (term::keyready(clock && lib.clockon ? mstonextsecond() : -1)) break;
  }
  int key = term::readkey(&ext);
  if (extended) *extended = ext;
  return key;
}

int keywaiting(int clock) {
  if (clock && secondtick()) drawclock();
  if (shiftchanged()) drawkeystatus();
  return term::keyready(0) ? 1 : 0;
}

int escpressed() {
  if (!term::keyready(0)) return 0;
  int ext = 0;
  int key = term::readkey(&ext);
  return key == 27 && !ext;
}

int getkeywait(int* extended, int seconds) {
  if (extended) *extended = 0;
  if (seconds <= 0) return 0;
  int start = secondsofday();
  double scale = clk::timescale();
  for (;;) {
    term::needkey();
    if (keywaiting(1)) return getkey(extended, 1);
    int elapsed = std::abs(secondsofday() - start);
    if (elapsed >= seconds) return 0;
    // Sleep to the next second (in the program's time), woken by a key.
    int virtualms = (100 - clk::now().hundredths) * 10;
    int real = static_cast<int>(virtualms * scale);
    int64_t before = clk::monotonicms();
    if (term::keyready(real)) continue;
    int64_t slept = clk::monotonicms() - before;
    clk::advance(virtualms - slept);
  }
}

void screenframe(const char* title1, const char* title2) {
  if (lib.frameon) {
    drawbox(0, 0, 79, 24, clr(0), 2);
    drawclock();
    drawkeystatus();
    printxy(32, 24, " F1 \xCD help ", clr(20));
  }
  printcenter(1, title1, clr(2));
  printcenter(2, title2, clr(2));
}

void drawclock() {
  if (!lib.clockon) return;
  char t[9], d[9], text[12];
  std::snprintf(text, sizeof text, " %s ", timestring(t));
  printxy(3, 24, text, clr(1));
  std::snprintf(text, sizeof text, " %s ", datestring(d));
  printxy(16, 24, text, clr(1));
}

void drawkeystatus() {
  if (lib.statuson) {
    char text[] = " caps: OFF  num: OFF  ins: OFF ";
    uint8_t shift = *term::shiftstate();
    if (shift & 0x40) std::memcpy(text + 7, "ON ", 3);
    if (shift & 0x20) std::memcpy(text + 17, "ON ", 3);
    if (shift & 0x80) std::memcpy(text + 27, "ON ", 3);
    printxy(47, 24, text, clr(1));
  }
  // The cursor follows the insert state even without the status line.
  if (getcursorshape() != 0) setcursorshape((*term::shiftstate() & 0x80) ? 3 : 1);
}

int shiftchanged() {
  uint8_t now = *term::shiftstate();
  if (now == lib.lastshift) return 0;
  lib.lastshift = now;
  return 1;
}

int secondtick() {
  int s = clk::now().second;
  if (s == lib.lastsecond) return 0;
  lib.lastsecond = s;
  return 1;
}

char* timestring(char* buffer9) {
  clk::DateTime t = clk::now();
  return threepairs(buffer9, t.hour > 12 ? t.hour - 12 : t.hour, t.minute, t.second, ':');
}

char* datestring(char* buffer9) {
  clk::DateTime t = clk::now();
  return threepairs(buffer9, t.month, t.day, t.year % 100, '/');
}

// A terminal has no DoubleDOS, DESQview or TopView under it.
void detectmultitasker() { lib.multitasker = MT_NONE; }

// There is no multitasker to hand the slice to, but the host still wants the
// processor back: a short sleep that a key ends early. It sleeps with QVX=NMT
// too, since callers loop around it and must never spin.
void giveslice() { term::idle(10); }
