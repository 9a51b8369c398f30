// Library start-up: the environment's switches, the colour set, the help
// file, and the screen cleared with the cursor in overwrite shape.
#include "lib/libinit.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/colors.h"
#include "lib/screen.h"
#include "platform/terminal.h"

AppSettings app;
LibFlags lib;
void (*libinit_openhelp)() = nullptr;

namespace {

bool startswithn(const char* name) {
  const char* v = std::getenv(name);
  return v && (v[0] == 'N' || v[0] == 'n');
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

// A terminal has no DoubleDOS, DESQview or TopView under it.
void detectmultitasker() { lib.multitasker = MT_NONE; }

// There is no multitasker to hand the slice to, but the host still wants the
// processor back: a short sleep that a key ends early. It sleeps with QVX=NMT
// too, since callers loop around it and must never spin.
void giveslice() { term::idle(10); }
