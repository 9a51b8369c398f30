#include "lib/notice.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/field_test.h"

namespace {

TEST(Notice, OwnKeyLineTakesTheUsualOnesPlace) {
  RUN_WITH_KEYS("\"x\" \"x\"", {
    printxy(0, 20, "underneath", 7);
    notice(Notice::info, {{16, "Scan complete", clr(13)}, {0, "left out", 0}},
           {18, "Press any key to continue...", clr(13)});
    EXPECT_EQ(uitest::text(0, 20, 10), "underneath");  // restored after the key
    EXPECT_EQ(msgblock.row1, 16);
    EXPECT_EQ(msgblock.row2, 0);
    EXPECT_EQ(msgblock.row4, 18);
    EXPECT_STREQ(msgblock.text4, "Press any key to continue...");
    // Without one, the usual line on row 20.
    notice(Notice::error, {{15, "a", clr(2)}, {17, "b", clr(11)}, {18, "c", clr(11)}});
    EXPECT_EQ(msgblock.row3, 18);
    EXPECT_EQ(msgblock.row4, 20);
    EXPECT_STREQ(msgblock.text4, "press any key to continue");
  });
}

TEST(Notice, AskReturnsTheAnswerOrZeroForEsc) {
  RUN_WITH_KEYS("\"y\" ENTER ESC", {
    EXPECT_EQ(ask({{18, "Exit DIR.LST Editor", clr(2)}}, 20, "Save the changes made", 'N', cs_yesno), 'Y');
    EXPECT_EQ(msgblock.row1, 18);
    EXPECT_EQ(msgblock.row4, 0);  // a question has no key line
    EXPECT_EQ(ask({}, 20, "Sort DIR files first", 'N', cs_yesno), 0);
  });
}

// A batch run started from a terminal or a key script still waits for no
// key: the lines go to the log and the stated default is taken.
TEST(Notice, UnattendedLogsAndTakesTheDefault) {
  RUN_WITH_KEYS("\"y\" ENTER", {
    setunattended(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    notice(Notice::info, {{14, "Drive Space Statistics", clr(13)}, {16, nullptr, 0}});
    notice(Notice::error, {{16, "Invalid Drive!", clr(2)}, {18, "", clr(2)}});
    char answer = ask({{16, "File already exists!", clr(2)}}, 20, "Overwrite with new file", 'N', cs_yesno);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, 'N');
    EXPECT_EQ(fieldexit, FE_ENTER);
    EXPECT_EQ(out, "Drive Space Statistics\n");
    EXPECT_EQ(err, "Invalid Drive!\nFile already exists!\nOverwrite with new file N\n");
    EXPECT_TRUE(term::keyready(0));  // the script's keys are still there
    setunattended(false);
  });
}

}  // namespace
