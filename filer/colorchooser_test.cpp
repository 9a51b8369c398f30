// The colour chooser: which role each cell of the sample shows, the cursor
// rules of the screen and the palette, and a colour picked and saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "filer/colorchooser.h"
#include "filer/defaults.h"
#include "filer/filertesting.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"
#include "platform/keys.h"

namespace {

TEST(ColorChooser, EveryCellShowsTheRoleOfItsRegion) {
  chooser = ChooserState{};
  fillrolemap();
  const struct {
    int col, row, role;
  } cases[] = {
      {1, 1, CR_HEADING},   {78, 4, CR_HEADING},  {1, 5, CR_NAME},       {12, 14, CR_NAME},
      {14, 5, CR_SIZE},     {21, 20, CR_SIZE},    {24, 10, CR_DATE},     {31, 13, CR_DATE},
      {24, 11, CR_DELETED}, {31, 12, CR_OFFLINE}, {34, 5, CR_DESCRIPTION}, {78, 20, CR_DESCRIPTION},
      {39, 15, CR_SECONDARY}, {1, 23, CR_SECONDARY}, {40, 17, CR_TEXT},  {78, 19, CR_TEXT},
      // Outside every region: the frame, and the gaps between the columns.
      {0, 0, CR_NAME},      {79, 10, CR_NAME},    {40, 24, CR_NAME},     {13, 5, CR_NAME},
      {22, 8, CR_NAME},     {33, 20, CR_NAME},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chooser.rolemap[c.row * 80 + c.col], c.role) << c.col << "," << c.row;
}

TEST(ColorChooser, CursorRulesWrapStepsAndStopJumps) {
  using namespace keys;
  const struct {
    int key, col, row, tocol, torow;
  } palette[] = {
      {K_RIGHT, 45, 12, 30, 12}, {K_LEFT, 30, 12, 45, 12}, {K_DOWN, 33, 16, 33, 9},
      {K_UP, 33, 9, 33, 16},     {K_HOME, 30, 9, 45, 16},  {K_PGUP, 45, 9, 30, 16},
      {K_END, 30, 16, 45, 9},    {K_PGDN, 45, 16, 30, 9},  {K_PGDN, 35, 12, 36, 13},
      {K_CTRLLEFT, 44, 12, 30, 12}, {K_CTRLRIGHT, 31, 12, 45, 12}, {K_CTRLHOME, 40, 12, 30, 9},
      {K_CTRLPGUP, 40, 12, 45, 9}, {K_CTRLEND, 40, 12, 30, 16}, {K_CTRLPGDN, 40, 12, 45, 16},
  };
  for (const auto& c : palette) {
    int col = c.col, row = c.row;
    EXPECT_EQ(rectmove(c.key, &col, &row, 30, 9, 45, 16), 1);
    EXPECT_EQ(col, c.tocol) << "key " << c.key << " from " << c.col << "," << c.row;
    EXPECT_EQ(row, c.torow) << "key " << c.key << " from " << c.col << "," << c.row;
  }
  const struct {
    int key, col, tocol;
  } screen[] = {
      {K_CTRLLEFT, 15, 0}, {K_CTRLLEFT, 20, 0}, {K_CTRLLEFT, 21, 1}, {K_CTRLRIGHT, 59, 79},
      {K_CTRLRIGHT, 58, 78}, {K_LEFT, 0, 79},
  };
  for (const auto& c : screen) {
    int col = c.col, row = 12;
    rectmove(c.key, &col, &row, 0, 0, 79, 24);
    EXPECT_EQ(col, c.tocol) << "key " << c.key << " from " << c.col;
  }
  int col = 3, row = 3;
  EXPECT_EQ(rectmove(K_F5, &col, &row, 0, 0, 79, 24), 0);
  EXPECT_EQ(col * 100 + row, 303);
}

class Chooser : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    defaultsfile();
    ASSERT_EQ(loaddefaults(), 0);
  }
  int savedcolor(int role) { return defaultsondisk().dircolors[role]; }
};

TEST_F(Chooser, PickedColourIsPaintedAndSaved) {
  // The cursor starts on the secondary text (green, 2); Down picks green on
  // blue (18).
  RUN_WITH_KEYS("SPACE ENTER DOWN ENTER ESC ENTER", {
    choosecolors();
    EXPECT_EQ(int(defaults.saved.dircolors[CR_SECONDARY]), 18);
    EXPECT_EQ(savedcolor(CR_SECONDARY), 18);
    EXPECT_EQ(uitest::attr(39, 15), 18);
    EXPECT_EQ(uitest::attr(2, 21), 18);
    EXPECT_EQ(uitest::attr(1, 5), 11);  // other roles keep theirs
    EXPECT_EQ(uitest::text(1, 12, 30), "LF37-OS2.ARC    28672  OFF-LIN");
  });
}

TEST_F(Chooser, EnterOutsideEveryRegionChoosesTheFileNameColour) {
  // Ctrl-Home goes to the frame corner; Esc in the palette changes nothing,
  // Left then Enter picks 10; Esc then Abort leaves the file alone.
  RUN_WITH_KEYS("SPACE CTRL-HOME ENTER LEFT ESC ENTER LEFT ENTER ESC \"A\" ENTER", {
    choosecolors();
    EXPECT_EQ(int(defaults.work.dircolors[CR_NAME]), 10);
    EXPECT_EQ(int(defaults.saved.dircolors[CR_NAME]), 11);
    EXPECT_EQ(savedcolor(CR_NAME), 11);
    EXPECT_EQ(uitest::attr(1, 20), 10);
  });
}

TEST_F(Chooser, EscWithoutChangesEndsWithoutAsking) {
  RUN_WITH_KEYS("SPACE ENTER ESC ESC", {
    choosecolors();
    EXPECT_EQ(uitest::text(1, 1, 45), "Sample DIR File illustrating color selections");
    EXPECT_EQ(uitest::attr(1, 1), 14);
  });
}

}  // namespace
