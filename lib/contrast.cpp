// Contrast of screen attributes. The measure is the relative-luminance ratio
// of the web's accessibility rules over the VGA text palette the colour sets
// were made for (blue first, brown for 6, the bright half from 8).
//
// The least ratio is 3:1 for text as for frames: the minimum for characters
// on a display screen and for lines and graphics. The stricter 4.5:1 asked
// for small print on the web would reject the light-on-mid pairs the sets
// are built from (white on green, black on brown) that read well in a
// terminal's full-height cells, while 3:1 still rejects what the sysops
// could not read: red frames on blue, blue frames on black.
#include "lib/contrast.h"

#include <cmath>

#include "lib/colors.h"

namespace {

constexpr uint32_t PALETTE[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

double linear(uint32_t channel) {
  double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

constexpr double MINIMUM = 3.0;

}  // namespace

double luminance(int colour) {
  uint32_t rgb = PALETTE[colour & 15];
  return 0.2126 * linear(rgb >> 16) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

double contrastratio(uint8_t attribute) {
  double fore = luminance(attribute & 0x0F);
  double back = luminance((attribute >> 4) & 0x07);
  double light = fore > back ? fore : back;
  double dark = fore > back ? back : fore;
  return (light + 0.05) / (dark + 0.05);
}

RoleKind rolekind(int role) {
  switch (role) {
    case 0:   // the full-screen frame and the frames of boxes
    case 3:   // menu frames
    case 21:  // position indicator column
    case 22:  // its marker
      return ROLE_FRAME;
    case 8:   // disabled menu items
    case 9:   // the bar on one
      return ROLE_DIMMED;
    default:
      return ROLE_TEXT;
  }
}

double rolecontrast(int role) {
  return rolekind(role) == ROLE_DIMMED ? 1.0 : MINIMUM;
}
