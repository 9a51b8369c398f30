#include "lib/menu.h"

#include <vector>

#include "lib/field_test.h"

namespace {

std::vector<int> ran;          // menuitem of every handler run
std::vector<int> exitsafter;   // fieldexit each page handler leaves

void record() { ran.push_back(menuitem); }

void page() {
  ran.push_back(menuitem);
  fieldexit = exitsafter.empty() ? FE_ESC : exitsafter.front();
  if (!exitsafter.empty()) exitsafter.erase(exitsafter.begin());
}

void letters(int menu, int count, void (*handler)()) {
  static const char* names[] = {"First", "Second", "Third", "Fourth", "Fifth"};
  definemenu(menu, 0, "Main Menu", "Left", "Right");
  for (int i = 0; i < count; i++) addmenuitem(menu, names[i], handler);
}

TEST(Menu, ListLettersAndWrapping) {
  RUN_WITH_KEYS("\"E\" DOWN ENTER UP ENTER \"F\" \"b\" \"C\" ESC", {
    letters(0, 5, record);
    menuentry(0, 2)->enabled = 0;
    runmenu(0, 0, LAYOUT_LIST);
    // E runs item 5; Down from E reaches A, Up from A reaches E; F is no item;
    // letters count in either case; the disabled C runs nothing.
    EXPECT_EQ(ran, (std::vector<int>{4, 0, 4, 1}));
    EXPECT_EQ(fieldexit, FE_ESC);
    EXPECT_EQ(uitest::text(21, 8, 8), "A  First");
    EXPECT_EQ(uitest::attr(24, 8), clr(5));
    EXPECT_EQ(uitest::text(21, 10, 8), "C  Third");
    EXPECT_EQ(uitest::attr(21, 10), clr(8));
    EXPECT_EQ(uitest::attr(24, 10), clr(9));  // the bar was left on the disabled C
    EXPECT_EQ(uitest::text(35, 5, 9), "Main Menu");
    EXPECT_EQ(uitest::text(6, 5, 4), "Left");
    EXPECT_EQ(uitest::text(69, 5, 5), "Right");
    EXPECT_EQ(uitest::text(6, 23, 8), "   Use a");
    EXPECT_EQ(uitest::attr(6, 23), clr(7));
  });
}

TEST(Menu, BarPaintedOnTheCurrentItem) {
  RUN_WITH_KEYS("DOWN DOWN", {
    letters(0, 3, record);
    menuentry(0, 2)->enabled = 0;
    MenuCursor mc{35, 23, 1, 3, 0, 0, 0, 0};
    drawmenu(&mc);
    paintitem(&mc, clr(6));
    EXPECT_EQ(uitest::attr(22, 8), clr(5));
    EXPECT_EQ(uitest::attr(23, 8), clr(6));
    EXPECT_EQ(uitest::attr(57, 8), clr(6));
    EXPECT_EQ(uitest::attr(58, 8), clr(0));
    EXPECT_EQ(cursorcol(), 23);
  });
}

TEST(Menu, GridPickedByConferenceNumber) {
  RUN_WITH_KEYS("\"7\" ENTER \"12\" ENTER ENTER \"3\" ESC RIGHT ENTER UP UP UP ENTER ESC", {
    definemenu(1, 0, "Conferences Menu", "", "");
    char names[10][12];
    for (int i = 0; i < 10; i++) {
      snprintf(names[i], sizeof names[i], "%2d) Conf", i + 1);
      addmenuitem(1, names[i], record);
    }
    runmenu(1, 0, LAYOUT_GRID);
    // 7 picks conference 7; 12 is no conference and the bar stays on 7;
    // ESC in the prompt picks nothing; Up from the top row wraps to the last.
    EXPECT_EQ(ran, (std::vector<int>{6, 6, 7, 9}));
    EXPECT_EQ(uitest::text(7, 8, 7), " 1) Con");
    EXPECT_EQ(uitest::text(30, 8, 7), " 2) Con");
    EXPECT_EQ(uitest::text(53, 10, 7), " 9) Con");
    EXPECT_EQ(uitest::text(51, 5, 23), std::string(23, ' '));  // prompt cleared
  });
}

TEST(Menu, RepeatMenuPages) {
  RUN_WITH_KEYS("ENTER ESC", {
    definemenu(2, 1, "Defaults", "", "");
    for (int i = 0; i < 3; i++) addmenuitem(2, "Page", page);
    // PgDn, PgDn, PgDn stays on page 3, then PgUp back to page 1 and past it.
    exitsafter = {FE_PGDN, FE_PGDN, FE_PGDN, FE_PGUP, FE_PGUP, FE_PGUP};
    runmenu(2, 0, LAYOUT_LIST);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(fieldexit, FE_PGUP);  // left from the first page

    // Arriving with PgUp runs the last page at once, with PgDn the first.
    ran.clear();
    exitsafter = {FE_ESC, FE_ESC};
    fieldexit = FE_PGUP;
    runmenu(2, 0, LAYOUT_LIST);
    EXPECT_EQ(ran, (std::vector<int>{2}));
    EXPECT_EQ(fieldexit, FE_ESC);
  });
}

TEST(Menu, RepeatStopsAtADisabledPage) {
  RUN_WITH_KEYS("ENTER ESC", {
    definemenu(3, 1, "Defaults", "", "");
    for (int i = 0; i < 3; i++) addmenuitem(3, "Page", page);
    menuentry(3, 1)->enabled = 0;
    exitsafter = {FE_PGDN};
    runmenu(3, 0, LAYOUT_LIST);
    EXPECT_EQ(ran, (std::vector<int>{0}));
  });
}

}  // namespace
