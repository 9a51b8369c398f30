// Cursor movement over a rectangle of cells.
#include "lib/rectmove.h"

#include "platform/keys.h"

// Each single step wraps to the opposite edge, as up from rmin landing on rmax, and the diagonal
// keys apply two steps that each wrap on their own.
int rectmove(int key, int* col, int* row, int cmin, int rmin, int cmax, int rmax) {
  int& c = *col;
  int& r = *row;
  auto up = [&] { r = r > rmin ? r - 1 : rmax; };
  auto down = [&] { r = r < rmax ? r + 1 : rmin; };
  auto left = [&] { c = c > cmin ? c - 1 : cmax; };
  auto right = [&] { c = c < cmax ? c + 1 : cmin; };
  switch (key) {
    case keys::K_UP: up(); break;
    case keys::K_DOWN: down(); break;
    case keys::K_LEFT: left(); break;
    case keys::K_RIGHT: right(); break;
    case keys::K_HOME: up(); left(); break;
    case keys::K_PGUP: up(); right(); break;
    case keys::K_END: down(); left(); break;
    case keys::K_PGDN: down(); right(); break;
    // The 20-column jumps stop at the edge instead of wrapping: col 15 with cmin 0 goes to 0.
    case keys::K_CTRLLEFT: c = c <= cmin + 20 ? cmin : c - 20; break;
    case keys::K_CTRLRIGHT: c = c >= cmax - 20 ? cmax : c + 20; break;
    case keys::K_CTRLHOME: c = cmin; r = rmin; break;
    case keys::K_CTRLPGUP: c = cmax; r = rmin; break;
    case keys::K_CTRLEND: c = cmin; r = rmax; break;
    case keys::K_CTRLPGDN: c = cmax; r = rmax; break;
    // Any other key leaves col and row as they are.
    default: return 0;
  }
  return 1;
}
