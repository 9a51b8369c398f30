// The ANSI transitions of the colorizer and the plain and colour copies.
#include "filer/colorcopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filer/listingtesting.h"
#include "filer/workfile.h"

namespace {

using SortColor = ListingFixture;

TEST_F(SortColor, AnsiTransitions) {
  const std::string E = "\x1B[";
  struct Step {
    uint8_t attr;
    int linestart;
    std::string expected;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"yellow on blue, again, grey inside the line",
       {{0x1E, 1, E + "0m" + E + "K" + E + "44;1;33m"}, {0x1E, 0, ""}, {0x07, 0, E + "0m"}}},
      {"grey at a line start after a blue background",
       {{0x1E, 1, E + "0m" + E + "K" + E + "44;1;33m"}, {0x07, 1, E + "0m" + E + "K" + E + "m"}}},
      {"every copy starts with a full reset", {{0x0B, 1, E + "0m" + E + "K" + E + "1;36m"}}},
      {"bright to dim foreground resets", {{0x0E, 1, E + "0m" + E + "K" + E + "1;33m"}, {0x02, 0, E + "0;32m"}}},
      {"dim to bright adds bold", {{0x02, 1, E + "0m" + E + "K" + E + "32m"}, {0x0F, 0, E + "1;37m"}}},
      {"background added inside a line",
       {{0x07, 1, E + "0m" + E + "K" + E + "m"}, {0x47, 0, E + "41m"}, {0x47, 1, ""}}},
      {"background changed at a line start", {{0x1F, 1, E + "0m" + E + "K" + E + "44;1;37m"},
                                              {0x2F, 1, E + "0m" + E + "K" + E + "42;1;37m"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ansistate = AnsiState{};
    for (const Step& s : c.steps) {
      std::string out;
      ansicolor(s.attr, &out, s.linestart);
      EXPECT_EQ(esc(out), esc(s.expected));
    }
  }
}

TEST_F(SortColor, PlainCopyDropsDeletedEntriesWithTheirLines) {
  fill(LISTING);
  DirLine old = line(6);
  ASSERT_STREQ(old.file.origname, "OLD.ZIP");
  old.file.mark = MARK_DELETE;
  ASSERT_EQ(vwrite(6, &old), 0);
  mkfile("DIR1", "old content\r\n");
  ASSERT_EQ(writedirfile("D:\\DIR1", 0), 0);
  std::string expected;
  for (size_t i = 0; i < LISTING.size(); i++)
    if (i != 6 && i != 7) expected += LISTING[i] + "\r\n";
  EXPECT_EQ(slurp("DIR1"), expected);
  EXPECT_FALSE(exists("DIR1.$$$"));
}

TEST_F(SortColor, ColourCopyWritesEveryRoleInItsColour) {
  // name 0Bh, size 06h, date 03h, description 1Fh (coloured background),
  // heading 0Eh, text 0Ch, secondary 02h, DELETED 4Fh, OFF-LINE 0Dh
  const uint16_t colours[NUMCOLORROLES] = {0x0B, 0x06, 0x03, 0x1F, 0x0E, 0x0C, 0x02, 0x4F, 0x0D};
  memcpy(defaults.work.dircolors, colours, sizeof colours);
  fill({"Heading", entry("A.ZIP", 12, "01-02-90", "desc"), "   | note", "middle text",
        entry("B.ZIP", 3, "DELETED ", "gone"), entry("C.ZIP", 4, "OFF-LINE", "away")});
  ASSERT_EQ(writedirfile("D:\\DIR1", 1), 0);
  EXPECT_FALSE(exists("DIR1"));  // the plain file is never written in colour
  const std::string E = "\x1B[";
  std::string expected =
      E + "0m" + E + "K" + E + "1;33mHeading\r\n" +
      E + "1;36mA.ZIP       " + E + "0;33m       12  " + E + "36m01-02-90" + E + "44;1;37m  desc" + E + "K\r\n" +
      E + "0m" + E + "K" + E + "32m   | note\r\n" +
      E + "1;31mmiddle text\r\n" +
      E + "1;36mB.ZIP       " + E + "0;33m        3  " + E + "41;1;37mDELETED " + E + "44m  gone" + E + "K\r\n" +
      E + "0m" + E + "K" + E + "1;36mC.ZIP       " + E + "0;33m        4  " + E + "1;35mOFF-LINE" + E +
      "44;1;37m  away" + E + "K\r\n" +
      E + "0m" + E + "K\r\n";
  EXPECT_EQ(esc(slurp("DIR1G")), esc(expected));
}

}  // namespace

namespace {

// The pass makes both texts in one go, the colour copy taking an entry's
// columns from the plain line: the same bytes as each made on its own,
// for entries with and without a line kept as read, and a deleted entry.
TEST_F(SortColor, BothTextsAtOnceAreTheTextsMadeApart) {
  std::string longentry = entry("Z.ZIP", 5, "01-01-90", (std::string(55, 'z') + "|").c_str());
  longentry += std::string(120 - longentry.size(), 'z');
  std::vector<std::string> lines = LISTING;
  lines.insert(lines.begin() + 3, longentry);
  lines.insert(lines.begin() + 4, entry("NODESC.ZIP", 7, "02-03-91", ""));
  fill(lines);
  DirLine d = line(2);
  ASSERT_EQ(d.kind, LINE_FILE);
  d.file.mark = MARK_DELETE;
  vwrite(2, &d);
  auto whole = [](std::string*) { return 0; };
  std::string plain, color, both, bothcolor, onlycolor;
  ASSERT_EQ(formatlisting(0, &plain, whole), 0);
  ASSERT_EQ(formatlisting(1, &color, whole), 0);
  ASSERT_EQ(formatlistings(&both, &bothcolor), 0);
  ASSERT_EQ(formatlistings(nullptr, &onlycolor), 0);
  EXPECT_EQ(both, plain);
  EXPECT_EQ(esc(bothcolor), esc(color));
  EXPECT_EQ(esc(onlycolor), esc(color));
  EXPECT_NE(plain.find(longentry), std::string::npos);
}

}  // namespace
