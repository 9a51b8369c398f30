/// Moving a cursor over a rectangle of cells (the colour editors' screen
/// and palette): arrows step and wrap, the diagonal keys step both ways,
/// Ctrl-Left and Ctrl-Right jump 20 columns, the Ctrl keys go to corners.
#pragma once

// Moves (col, row) by an extended key within columns cmin-cmax and rows
// rmin-rmax. 1 when the key moves, 0 when it is not a movement key.
int rectmove(int key, int* col, int* row, int cmin, int rmin, int cmax, int rmax);
