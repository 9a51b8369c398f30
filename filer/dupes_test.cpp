// The duplicate check: which entry each answer drops, the outer entry that
// changes when the first one goes, secondary lines leaving with their entry,
// and a file with nothing dropped left as it was.
#include "filer/dupes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "filer/activity.h"
#include "filer/defaults.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/logwindow.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"
#include "lib/notice.h"
#include "lib/virtual.h"

namespace {

std::string entry(const char* name, long size, const char* description) {
  char text[128];
  snprintf(text, sizeof text, "%-12.12s%9ld  %s  %s\r\n", name, size, "01-02-90", description);
  return text;
}

const std::string A = entry("FOO.ZIP", 1, "first");
const std::string ANOTE = "   | first note\r\n";
const std::string B = entry("FOO.ZIP", 2, "second");
const std::string BNOTE = "   | second note\r\n";
const std::string C = entry("FOO.ZIP", 3, "third");
const std::string OTHER = entry("foo.zip", 4, "not the same name");
// The end-of-file mark goes when the file is rewritten.
const std::string LISTING = "Heading\r\n" + A + ANOTE + B + BNOTE + OTHER + C + "\x1A";

class Dupes : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    ASSERT_EQ(::chdir(root.c_str()), 0);
    filer = FilerState{};
    setunattended(false);
    activity = ActivityState{};
    defaultdefaults(&defaults.work);
    defaults.work.colorize = 0;
    processlog = LogState{};
    processlog.continuous = true;
    mkfile("DIR1", LISTING);
    mkfile("changed.lst", "=! nothing to undo\r\n-- D:\\X.ZIP\r\nD:\\DIR1 1\r\n");
  }
};

TEST_F(Dupes, AnswersDropTheirEntryWithItsLines) {
  struct Case {
    const char* keys;
    std::string expected;
  } cases[] = {
      // 1 for A against B drops B; A is then asked against C: keep both.
      {"\"1\" ENTER ESC", "Heading\r\n" + A + ANOTE + OTHER + C},
      // 2 drops A; B goes on as the outer entry and keeps C out.
      {"\"2\" ENTER \"1\" ENTER", "Heading\r\n" + B + BNOTE + OTHER},
      // Keeping both every time leaves the file alone.
      {"ESC \"3\" ENTER ESC", LISTING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    mkfile("DIR1", LISTING);
    RUN_WITH_KEYS(c.keys, {
      checkdupes();
      EXPECT_EQ(slurp("DIR1"), c.expected);
      EXPECT_FALSE(exists("DIR1G"));
      if (c.expected == LISTING) {
        EXPECT_EQ(uitest::text(2, 19, 15), "No changes made");
      }
    });
  }
}

TEST_F(Dupes, QuestionLinesShareOneWidth) {
  struct Case {
    std::string line;
    const char* expected;
  } cases[] = {
      {entry("FOO.ZIP", 1, "first"), "1) FOO.ZIP        1 01-02-90 first"},
      {entry("A", 123456, std::string(60, 'd').c_str()), "1) A   123456 01-02-90 dddd"},
  };
  for (const Case& c : cases) {
    DirLine d{};
    DirLineReader reader;
    classifydirline(reader, c.line.substr(0, c.line.size() - 2).c_str(), 0, &d);
    char text[128];
    duplicateline(text, sizeof text, 1, d.file);
    EXPECT_EQ(std::string(text).substr(0, strlen(c.expected)), c.expected);
    EXPECT_EQ(strlen(text), 72u) << text;
  }
  // ESC keeps both.
  RUN_WITH_KEYS("ESC", {
    DirLine a{};
    EXPECT_EQ(askduplicate(a, a), 3);
  });
}

// The list line of an upload DIR carries "*nc*"; after a change its colour
// copy is written all the same when colorizing is on.
TEST_F(Dupes, ColourCopyAfterAChange) {
  mkfile("changed.lst", "D:\\DIR1  *nc* 1\r\n");
  defaults.work.colorize = 1;
  RUN_WITH_KEYS("\"1\" ENTER \"1\" ENTER", {
    checkdupes();
    EXPECT_EQ(slurp("DIR1"), "Heading\r\n" + A + ANOTE + OTHER);
    EXPECT_TRUE(exists("DIR1G"));
  });
}

}  // namespace
