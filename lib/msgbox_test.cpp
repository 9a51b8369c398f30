#include "lib/msgbox.h"

#include <cstdio>
#include <cstdlib>

#include "lib/field_test.h"

namespace {

TEST(MsgBox, AutosizedNoticeWaitsForAKey) {
  RUN_WITH_KEYS("\"x\"", {
    msgblock = MsgBox{};
    msgblock.autosize = 1;
    msgblock.row1 = 18;
    msgblock.text1 = "Hello";
    msgblock.attr1 = 0x0F;
    msgbox();
    // Width 25 (the key line) gives columns 25 to 54; rows from row1 - 2 to 22.
    EXPECT_EQ(uitest::text(25, 16, 1), "\xDA");
    EXPECT_EQ(uitest::text(54, 16, 1), "\xBF");
    EXPECT_EQ(uitest::text(25, 22, 1), "\xC0");
    EXPECT_EQ(uitest::text(54, 22, 1), "\xD9");
    EXPECT_EQ(uitest::text(24, 16, 1), " ");
    EXPECT_EQ(uitest::attr(25, 16), clr(0));
    EXPECT_EQ(uitest::text(37, 18, 5), "Hello");
    EXPECT_EQ(uitest::attr(37, 18), 0x0F);
    EXPECT_EQ(uitest::text(27, 20, 25), "press any key to continue");
    EXPECT_EQ(uitest::attr(27, 20), clr(13));
  });
}

TEST(MsgBox, OneCharacterQuestion) {
  RUN_WITH_KEYS("\"q\" \"y\" ENTER ESC", {
    printxy(0, 20, "underneath", 7);
    for (int round = 0; round < 2; round++) {
      msgblock = MsgBox{};
      msgblock.autosize = 1;
      msgblock.savescreen = 1;
      msgblock.row1 = 18;
      msgblock.text1 = "Are you sure";
      msgblock.attr1 = clr(2);
      msgblock.promptrow = 20;
      msgblock.prompttext = "Delete this record";
      msgblock.answer[0] = 'N';
      msgblock.allowed = cs_yesno;
      msgbox();
      EXPECT_EQ(uitest::text(0, 20, 10), "underneath");  // screen restored
      if (round == 0) {
        // q is refused, y is taken in upper case
        EXPECT_EQ(msgblock.answer[0], 'Y');
        EXPECT_EQ(fieldexit, FE_ENTER);
        // prompt at 39 - (18 + 4) / 2, the field two columns after the "?"
        EXPECT_EQ(fieldedit.start, 49);
      } else {
        EXPECT_EQ(msgblock.answer[0], 'N');
        EXPECT_EQ(fieldexit, FE_ESC);
      }
    }
  });
}

// A batch run with nobody to answer: the box tells standard error and takes
// its default instead of ending the program for want of a key.
TEST(MsgBox, UnattendedRunsTakeTheDefault) {
  auto child = [](int prompt) {
    ::unsetenv("QVX_KEYS");
    ::unsetenv("QVX_KEYFILE");
    if (!std::freopen("/dev/null", "r", stdin)) std::_Exit(9);
    term::reset();
    msgblock = MsgBox{};
    msgblock.autosize = 1;
    msgblock.row1 = 18;
    msgblock.text1 = "Error: reached maximum number of records";
    if (prompt) {
      msgblock.promptrow = 20;
      msgblock.prompttext = "Do you want to create it";
      msgblock.answer[0] = 'N';
    }
    msgbox();
    std::_Exit(msgblock.answer[0] == (prompt ? 'N' : 0) && (!prompt || fieldexit == FE_ENTER) ? 0 : 1);
  };
  EXPECT_EXIT(child(0), ::testing::ExitedWithCode(0), "reached maximum number of records");
  EXPECT_EXIT(child(1), ::testing::ExitedWithCode(0), "Do you want to create it N");
}

}  // namespace
