// List navigation.
#include "lib/listmove.h"

#include <algorithm>

#include "lib/field.h"

int listmove(int* row, int* top, int* field, int total, int lastfield, int pagerows) {
  // TAB goes back a field, ENTER forward; ENTER on the last field goes on to
  // the next line.
  if (fieldexit == FE_TAB) {
    if (--*field < 0) *field = lastfield;
  } else if (fieldexit == FE_ENTER) {
    if (++*field > lastfield) {
      *field = 0;
      fieldexit = FE_DOWN;
    }
  }
  int oldtop = *top;
  if (total <= 0) {  // an empty list has nowhere to go
    *row = 0;
    *top = 0;
    return oldtop != 0;
  }
  int m = std::min({total - *top - 1, pagerows - 1, total - 1});  // last usable row
  int maxtop = std::max(total - m - 1, 0);
  switch (fieldexit) {
    case FE_UP:
      if (*row > 0) --*row;
      else if (*top > 0) --*top;
      break;
    case FE_DOWN:
      if (*row < std::min(total - 1, m)) ++*row;
      else if (*top < total - m - 1) ++*top;
      break;
    case FE_PGUP:
      if (*top > 0) {
        *top -= std::min(*top, pagerows);
        *row = m;
      } else {
        *row = 0;
      }
      break;
    case FE_PGDN: {
      int o = std::min(maxtop - *top, pagerows);
      if (o <= 0) break;
      if (o == pagerows) {
        *top += pagerows;
        *row = 0;
      } else {
        *top = maxtop;
        *row = pagerows - o;
      }
      break;
    }
    case FE_CTRLPGUP:
      if (*row != 0) *row = 0;
      else *top = 0;
      break;
    case FE_CTRLPGDN:
      if (*row != m) *row = m;
      else *top = maxtop;
      break;
    default: break;
  }
  return *top != oldtop;
}
