#include "lib/listmove.h"

#include <gtest/gtest.h>

#include "lib/field.h"

namespace {

struct Case {
  int total, pagerows, lastfield;
  int row, top, field, exit;                      // before
  int wantrow, wanttop, wantfield, wantexit, redraw;  // after
};

TEST(ListMove, EveryKeyOnEveryRow) {
  const Case cases[] = {
      // a short list: PgDn has nowhere to go, Ctrl-PgDn reaches the last line once
      {5, 20, 0, 0, 0, 0, FE_PGDN, 0, 0, 0, FE_PGDN, 0},
      {5, 20, 0, 0, 0, 0, FE_CTRLPGDN, 4, 0, 0, FE_CTRLPGDN, 0},
      {5, 20, 0, 4, 0, 0, FE_CTRLPGDN, 4, 0, 0, FE_CTRLPGDN, 0},
      {5, 20, 0, 4, 0, 0, FE_DOWN, 4, 0, 0, FE_DOWN, 0},
      // up and down inside the window and past its edges
      {100, 20, 0, 3, 0, 0, FE_UP, 2, 0, 0, FE_UP, 0},
      {100, 20, 0, 0, 5, 0, FE_UP, 0, 4, 0, FE_UP, 1},
      {100, 20, 0, 0, 0, 0, FE_UP, 0, 0, 0, FE_UP, 0},
      {100, 20, 0, 18, 0, 0, FE_DOWN, 19, 0, 0, FE_DOWN, 0},
      {100, 20, 0, 19, 0, 0, FE_DOWN, 19, 1, 0, FE_DOWN, 1},
      {100, 20, 0, 19, 80, 0, FE_DOWN, 19, 80, 0, FE_DOWN, 0},
      // pages: a whole page, then the rest of the list
      {100, 20, 0, 7, 0, 0, FE_PGDN, 0, 20, 0, FE_PGDN, 1},
      {100, 20, 0, 7, 75, 0, FE_PGDN, 15, 80, 0, FE_PGDN, 1},
      {100, 20, 0, 7, 80, 0, FE_PGDN, 7, 80, 0, FE_PGDN, 0},
      {100, 20, 0, 7, 20, 0, FE_PGUP, 19, 0, 0, FE_PGUP, 1},
      {100, 20, 0, 7, 5, 0, FE_PGUP, 19, 0, 0, FE_PGUP, 1},
      {100, 20, 0, 7, 0, 0, FE_PGUP, 0, 0, 0, FE_PGUP, 0},
      // Ctrl-PgUp/PgDn: first to the page's edge, then to the list's
      {100, 20, 0, 7, 40, 0, FE_CTRLPGUP, 0, 40, 0, FE_CTRLPGUP, 0},
      {100, 20, 0, 0, 40, 0, FE_CTRLPGUP, 0, 0, 0, FE_CTRLPGUP, 1},
      {100, 20, 0, 7, 40, 0, FE_CTRLPGDN, 19, 40, 0, FE_CTRLPGDN, 0},
      {100, 20, 0, 19, 40, 0, FE_CTRLPGDN, 19, 80, 0, FE_CTRLPGDN, 1},
      // fields: TAB back, ENTER forward, ENTER on the last field goes down
      {100, 20, 2, 3, 0, 0, FE_TAB, 3, 0, 2, FE_TAB, 0},
      {100, 20, 2, 3, 0, 1, FE_ENTER, 3, 0, 2, FE_ENTER, 0},
      {100, 20, 2, 3, 0, 2, FE_ENTER, 4, 0, 0, FE_DOWN, 0},
      {100, 20, 2, 19, 0, 2, FE_ENTER, 19, 1, 0, FE_DOWN, 1},
      // other exits leave everything alone; so does an empty list
      {100, 20, 0, 3, 4, 0, FE_ESC, 3, 4, 0, FE_ESC, 0},
      {0, 20, 0, 0, 0, 0, FE_CTRLPGDN, 0, 0, 0, FE_CTRLPGDN, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    int row = c.row, top = c.top, field = c.field;
    fieldexit = c.exit;
    int redraw = listmove(&row, &top, &field, c.total, c.lastfield, c.pagerows);
    EXPECT_EQ(row, c.wantrow) << "case " << i;
    EXPECT_EQ(top, c.wanttop) << "case " << i;
    EXPECT_EQ(field, c.wantfield) << "case " << i;
    EXPECT_EQ(fieldexit, c.wantexit) << "case " << i;
    EXPECT_EQ(redraw, c.redraw) << "case " << i;
    i++;
  }
}

}  // namespace
