// The bottom line of the screen frame: the clock and date at the left, the
// help hint in the middle and the key indicators at the right, in the
// frame's colour roles.
#include "lib/statusline.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lib/colors.h"
#include "lib/libinit.h"
#include "lib/screen.h"
#include "platform/clock.h"
#include "platform/terminal.h"

namespace {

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

}  // namespace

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

