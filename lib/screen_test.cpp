/*
 * Checks the text-mode screen routines against the video memory they write. Each test starts from
 * a reset terminal and a freshly initialised, cleared screen, writes through the library and reads
 * the cells back. The helpers read a cell as two bytes, the character then its attribute, at row *
 * 160 + col * 2, so a row holds 80 cells.
 */
#include "lib/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/terminal.h"

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  // The terminal is reset before videoinit so every test starts from the same terminal state,
  // whatever the last test left.
  void SetUp() override {
    term::reset();
    videoinit();
    clearscreen();
  }
  static uint8_t ch(int col, int row) { return videomemory()[row * 160 + col * 2]; }
  static uint8_t attr(int col, int row) { return videomemory()[row * 160 + col * 2 + 1]; }
  // Reads n characters along a row and ignores their attributes.
  static std::string text(int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += static_cast<char>(ch(col + i, row));
    return s;
  }
};

TEST_F(ScreenTest, PrintcenterUsesColumn39MinusHalfTheLength) {
  struct Case {
    const char* text;
    int col;
  } cases[] = {{"0123456789", 34}, {"0123456789A", 34}, {"X", 39}, {"", 39}};
  // The start column is 39 minus half the length, rounded down. Both 10 and 11 characters give 34,
  // one character gives 39, and the empty text writes nothing, so only its column is listed.
  for (const Case& c : cases) {
    clearscreen();
    printcenter(5, c.text, 0x1E);
    int len = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(text(c.col, 5, len), c.text) << c.text;
    if (len) {
      EXPECT_EQ(attr(c.col, 5), 0x1E);
      EXPECT_EQ(ch(c.col - 1, 5), ' ');
    }
  }
  // 78 characters stay on their row.
  std::string wide(78, 'w');
  // The text starts at 39 - 78 / 2 = 0 and ends at column 77.
  printcenter(7, wide.c_str(), 7);
  EXPECT_EQ(ch(0, 7), 'w');
  EXPECT_EQ(ch(77, 7), 'w');
  EXPECT_EQ(ch(0, 8), ' ');
}

TEST_F(ScreenTest, PrintxyRunsOnToTheNextRowAndStopsAtTheBufferEnd) {
  // From column 78 two characters fit on row 3. The other two go on at column 0 of row 4 in the
  // same attribute.
  printxy(78, 3, "abcd", 0x4F);
  EXPECT_EQ(text(78, 3, 2), "ab");
  EXPECT_EQ(text(0, 4, 2), "cd");
  EXPECT_EQ(attr(1, 4), 0x4F);
  // The cursor is left just past the text, at 10 + 5 = 15 on the same row.
  printxycursor(10, 2, "hello", 7);
  EXPECT_EQ(cursorcol(), 15);
  EXPECT_EQ(cursorrow(), 2);
  // A text running past the last row is cut, never written beyond the buffer.
  std::string longtext(400, 'z');
  printxy(0, screenrows() - 1, longtext.c_str(), 7);
  EXPECT_EQ(ch(79, screenrows() - 1), 'z');
  // printdown writes one character per row going down: 'a' on the second-to-last row, 'b' on the
  // last, and 'c' is dropped.
  printdown(5, screenrows() - 2, "abc", 7);
  EXPECT_EQ(ch(5, screenrows() - 1), 'b');
}

TEST_F(ScreenTest, InsertAndDeleteCellMoveCharactersOnly) {
  printxy(10, 4, "ABCDE", 0x07);
  putcell(celloffset(12, 4), 'C', 0x70);  // attributes must stay where they are
  // A count of 5 moves cells 10 to 14 one to the right, so E lands in cell 15. Only the characters
  // move: the 0x70 attribute stays on column 12.
  insertcell(10, 4, 'X', 5);
  EXPECT_EQ(text(10, 4, 6), "XABCDE");  // the last of the run moves into the next cell
  EXPECT_EQ(attr(12, 4), 0x70);

  clearscreen();
  printxy(10, 4, "ABCDEF", 0x07);
  // A count of 4 moves only cells 10 to 13, so D overwrites E in cell 14.
  insertcell(10, 4, 'X', 4);
  EXPECT_EQ(text(10, 4, 6), "XABCDF");  // E lost under D
  clearscreen();
  printxy(10, 4, "ABCDEF", 0x07);
  // Deleting pulls cells 11 to 14 left and fills cell 14 with the given character, so F stays in
  // cell 15.
  deletecell(10, 4, ' ', 5);
  EXPECT_EQ(text(10, 4, 6), "BCDE F");
  deletecell(10, 4, '#', 0);
  EXPECT_EQ(text(10, 4, 6), "BCDE F");
  // With a count of 0 nothing shifts and only cell 10 takes the character.
  insertcell(10, 4, 'Q', 0);
  EXPECT_EQ(text(10, 4, 6), "QCDE F");
  // At the very end of the buffer nothing spills over.
  int last = screenrows() - 1;
  printxy(77, last, "abc", 7);
  // From column 77 only two cells remain, so c falls off. The later delete from 78 pulls b in and
  // fills the last cell with '.'.
  insertcell(77, last, 'X', 5);
  EXPECT_EQ(text(77, last, 3), "Xab");
  deletecell(78, last, '.', 9);
  EXPECT_EQ(text(77, last, 3), "Xb.");
}

TEST_F(ScreenTest, DrawboxStylesAndSwitchedOff) {
  clearwindow(10, 5, 20, 9, 0x17);
  printxy(12, 7, "inside", 0x17);
  drawbox(10, 5, 20, 9, 0x1F, 2);
  EXPECT_EQ(ch(10, 5), 0xC9);
  EXPECT_EQ(ch(20, 5), 0xBB);
  EXPECT_EQ(ch(10, 9), 0xC8);
  EXPECT_EQ(ch(20, 9), 0xBC);
  EXPECT_EQ(ch(15, 5), 0xCD);
  EXPECT_EQ(ch(15, 9), 0xCD);
  EXPECT_EQ(ch(10, 7), 0xBA);
  EXPECT_EQ(ch(20, 7), 0xBA);
  EXPECT_EQ(attr(20, 7), 0x1F);
  // Style 0 erases the frame and keeps the contents; only the low byte counts.
  drawbox(10, 5, 20, 9, 0x17, 0x100);
  for (int x = 10; x <= 20; x++) EXPECT_EQ(ch(x, 5), ' ');
  EXPECT_EQ(ch(10, 7), ' ');
  EXPECT_EQ(text(12, 7, 6), "inside");

  uint8_t before[4000];
  savescreen(before);
  // With boxes switched off, drawbox must leave all 4000 saved bytes (25 rows of 160) unchanged.
  video.boxesenabled = 0;
  drawbox(0, 0, 79, 24, 0x1F, 1);
  EXPECT_EQ(std::memcmp(before, videomemory(), 4000), 0);
  video.boxesenabled = 1;

  // Two columns wide: corners only on those columns, no horizontal run.
  clearscreen();
  drawbox(30, 1, 31, 4, 7, 4);
  EXPECT_EQ(ch(30, 1), 0xD6);
  EXPECT_EQ(ch(31, 1), 0xB7);
  EXPECT_EQ(ch(30, 2), 0xBA);
  EXPECT_EQ(ch(32, 1), ' ');
}

TEST_F(ScreenTest, WindowsScrollAndColour) {
  clearscreenattr(0x1E);
  EXPECT_EQ(attr(79, 24), 0x1E);
  printxy(2, 2, "row2", 7);
  printxy(2, 3, "row3", 7);
  printxy(2, 4, "row4", 7);
  printxy(0, 3, "x", 7);  // outside the rectangle: must not move
  // Rows 3 and 4 of the rectangle move up one and its bottom row is blanked in 0x30. The x at
  // column 0 lies outside and stays.
  scrollwindow(2, 2, 10, 4, 0x30);
  EXPECT_EQ(text(2, 2, 4), "row3");
  EXPECT_EQ(text(2, 3, 4), "row4");
  EXPECT_EQ(text(2, 4, 4), "    ");
  EXPECT_EQ(attr(2, 4), 0x30);
  EXPECT_EQ(ch(0, 3), 'x');
  // The bounds are inclusive and only attributes change: column 5 takes 0x4F, while column 6 keeps
  // 0x1E.
  colorwindow(2, 2, 5, 2, 0x4F);
  EXPECT_EQ(text(2, 2, 4), "row3");
  EXPECT_EQ(attr(5, 2), 0x4F);
  EXPECT_EQ(attr(6, 2), 0x1E);
  openwindow(40, 10, 50, 12, 0x20, 1);
  EXPECT_EQ(ch(40, 10), 0xDA);
  EXPECT_EQ(attr(45, 11), 0x20);
  // Bounds beyond the screen are held to it.
  clearwindow(70, 20, 200, 200, 0x11);
  EXPECT_EQ(attr(79, 24), 0x11);

  char got[8];
  printxy(60, 1, "SELECT", 0x07);
  // The six characters are copied into got and ended by a NUL. Only cells 60 to 65 are recoloured.
  grabtext(60, 1, got, 0x70, 6);
  EXPECT_STREQ(got, "SELECT");
  EXPECT_EQ(attr(65, 1), 0x70);
  EXPECT_EQ(attr(66, 1), 0x1E);
}

TEST_F(ScreenTest, SaveAndRestoreTheFirst4000Bytes) {
  printxy(0, 0, "saved", 0x1F);
  uint8_t buf[4000];
  savescreen(buf);
  clearscreen();
  restorescreen(buf);
  EXPECT_EQ(text(0, 0, 5), "saved");
  EXPECT_EQ(attr(0, 0), 0x1F);
}

TEST_F(ScreenTest, CursorShapesRoundTrip) {
  for (int shape = 0; shape <= 3; shape++) {
    setcursorshape(shape);
    EXPECT_EQ(getcursorshape(), shape);
  }
  // Cursor lines that match none of the shapes read back as -1.
  term::setcursorlines(0x0102);  // set by someone else, not in the table
  EXPECT_EQ(getcursorshape(), -1);
}

TEST(VideoInit, MonochromeWithoutColour) {
  // NO_COLOR selects the monochrome set-up, and shape 1 then gives other cursor lines than under
  // colour.
  setenv("NO_COLOR", "1", 1);
  term::reset();
  videoinit();
  EXPECT_EQ(video.videoseg, 0xB000);
  EXPECT_EQ(video.colordisplay, 0);
  EXPECT_EQ(video.boxesenabled, 1);
  setcursorshape(1);
  EXPECT_EQ(term::cursorlines(), 0x0B0C);
  unsetenv("NO_COLOR");
  term::reset();
  videoinit();
  EXPECT_EQ(video.videoseg, 0xB800);
  EXPECT_EQ(video.colordisplay, 1);
  EXPECT_EQ(video.snowcheck, 0);
  setcursorshape(1);
  EXPECT_EQ(term::cursorlines(), 0x0607);
}

}  // namespace
