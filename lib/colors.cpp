// Colour sets: the colour file holds the colour set and the monochrome set;
// a missing file, or one of the wrong size, is replaced by the defaults.
#include "lib/colors.h"

#include <cstring>

#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/keyboard.h"
#include "platform/dosfs.h"

ColorSets colors = {};

// The built-in sets. Pairs that sysops could not read (lib/contrast.cpp) took
// the nearest readable colour: frames, the menu bar, help headings, Set #2's
// clock and help frame, and the position markers.
const uint8_t defaultset1[NUMROLES] = {0x09, 0x03, 0x0C, 0x0C, 0x0E, 0x0A, 0x31, 0x4E,
                                       0x07, 0x30, 0x0A, 0x03, 0x4F, 0x07, 0x60, 0x20,
                                       0x2F, 0x2F, 0x20, 0x4F, 0x0F, 0x70, 0x0F};
const uint8_t defaultset2[NUMROLES] = {0x13, 0x1E, 0x1E, 0x1C, 0x1F, 0x1A, 0x31, 0x4E,
                                       0x17, 0x30, 0x1A, 0x13, 0x4F, 0x17, 0x30, 0x20,
                                       0x2F, 0x2F, 0x20, 0x4E, 0x1F, 0x71, 0x2F};
const uint8_t defaultmono[NUMROLES] = {0x07, 0x07, 0x0F, 0x07, 0x0F, 0x07, 0x70, 0x70,
                                       0x08, 0x78, 0x0F, 0x07, 0x70, 0x07, 0x70, 0x70,
                                       0x70, 0x70, 0x70, 0x07, 0x0F, 0x70, 0x0F};

namespace {
constexpr int COLORFILESIZE = 2 * NUMROLES;
// loadcolors found no usable file: createcolorfile writes one.
bool colorfilewanted = false;
}

void loadcolors() {
  const char* name = app.colorfile;
  int handle = name ? dosopen(name, OPEN_READ | SH_DENYNONE) : -1;
  int64_t size = -1;
  if (handle > 0) {
    size = dosseek(handle, 0, 2);
    dosseek(handle, 0, 0);
  }
  uint8_t data[COLORFILESIZE];
  if (handle <= 0 || size != COLORFILESIZE || dosread(handle, data, COLORFILESIZE) != COLORFILESIZE) {
    if (handle > 0) dosclose(handle);
    std::memcpy(colors.colorset, defaultset1, NUMROLES);
    std::memcpy(colors.monoset, defaultmono, NUMROLES);
    colorfilewanted = name != nullptr;
    return;
  }
  colorfilewanted = false;
  std::memcpy(colors.colorset, data, NUMROLES);
  std::memcpy(colors.monoset, data + NUMROLES, NUMROLES);
  dosclose(handle);
}

int savecolors(const uint8_t* colorset, const uint8_t* monoset, bool quiet) {
  if (!app.colorfile) return 0;
  uint8_t data[COLORFILESIZE];
  std::memcpy(data, colorset, NUMROLES);
  std::memcpy(data + NUMROLES, monoset, NUMROLES);
  return writewhole(app.colorfile, data, sizeof data, quiet);
}

int createcolorfile() {
  if (!colorfilewanted) return 0;
  colorfilewanted = false;
  if (savecolors(defaultset1, defaultmono, true) == 0) return 0;
  return writerefused() ? 0 : -1;
}
