// qvx-libdemo: the library's framed screen with clock and key-status line,
// echoing every key as the BIOS pair a program would receive, until ESC.
#include <cstdio>

#include "lib/qvxlib.h"

int main() {
  app.colorfile = "QVXSM.CLR";
  app.apptitle = "QVX Console Library Demo";
  app.appsubtitle = "Every key is shown as the program receives it";
  requireinteractive();
  libinit();
  installhandlers();  // SIGTERM and SIGHUP give the terminal back
  clearscreenattr(clr(0));
  screenframe(app.apptitle, app.appsubtitle);
  printcenter(6, "Press keys to see their codes; INS switches insert mode.", clr(5));
  printcenter(7, "ESC ends the demo.", clr(13));
  printxy(30, 12, "key: -   ext: -   ", clr(11));
  for (;;) {
    int ext = 0;
    setcursor(48, 12);
    int key = getkey(&ext, 1);
    if (key == 27 && !ext) break;
    char line[40];
    std::snprintf(line, sizeof line, "key: %d ext: %d", key, ext);
    printxy(30, 12, "                  ", clr(11));
    printxy(30, 12, line, clr(11));
    char shown[2] = {static_cast<char>(ext || key < 32 ? ' ' : key), '\0'};
    printxy(50, 12, "char: ", clr(10));
    printxy(56, 12, shown, clr(12));
  }
  clearscreen();
  setcursor(0, 0);
  return 0;
}
