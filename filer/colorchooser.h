/// The colour chooser: the sample DIR file painted in the colorizer's nine
/// colours, the map telling which colour role each screen cell shows, and
/// the cursor rules of the screen and of the palette.
#pragma once
#include <cstdint>

#include "lib/colorpick.h"
#include "lib/rectmove.h"

// The rectangles of the sample screen and the role each shows.
constexpr int NUMCOLORREGIONS = 15;
extern const ColorRect colorregions[NUMCOLORREGIONS];

struct ChooserState {
  uint8_t rolemap[80 * 25];  // ColorRole of each cell, row * 80 + column
};
extern ChooserState chooser;

// Fills rolemap from the regions; cells outside every region keep their role.
void fillrolemap();
// Paints every region in the working defaults' colour of its role.
void paintregions();

void choosecolors();
