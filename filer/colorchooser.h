/// The colour chooser: the sample DIR file painted in the colorizer's nine
/// colours, the map telling which colour role each screen cell shows, and
/// the cursor rules of the screen and of the palette.
#pragma once
#include <cstdint>

#include "lib/rectmove.h"

// A rectangle of the sample screen (corners included) and the role it shows.
struct ColorRegion {
  uint8_t left, top, right, bottom;
  uint8_t role;
};
constexpr int NUMCOLORREGIONS = 15;
extern const ColorRegion colorregions[NUMCOLORREGIONS];

struct ChooserState {
  uint8_t rolemap[80 * 25];  // ColorRole of each cell, row * 80 + column
};
extern ChooserState chooser;

// Fills rolemap from the regions; cells outside every region keep their role.
void fillrolemap();
// Paints every region in the working defaults' colour of its role.
void paintregions();
