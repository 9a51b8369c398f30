/// The colour chooser: the sample DIR file painted in the colorizer's nine
/// colours, the map telling which colour role each screen cell shows, and
/// the cursor rules of the screen and of the palette.
#pragma once
#include <cstdint>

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

// Moves (col, row) by an extended key within columns cmin-cmax and rows
// rmin-rmax: single steps wrap to the opposite edge, Ctrl-Left and Ctrl-Right
// jump 20 columns, the Ctrl keys go to the corners. 1 when the key moves.
int rectmove(int key, int* col, int* row, int cmin, int rmin, int cmax, int rmax);
