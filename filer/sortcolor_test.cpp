// Sorting and colorizing DIR files: the four orders with secondary lines kept
// under their entry, the ANSI transitions of the colorizer, the plain and
// colour writers, and the passes over the change list.
#include "filer/sortcolor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "config/datafile.h"
#include "filer/activity.h"
#include "filer/defaults.h"
#include "filer/direditor.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "filer/logwindow.h"
#include "filer/passahead.h"
#include "lib/field_test.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/notice.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"
#include "platform/helperproc.h"

namespace {

std::string entry(const char* name, long size, const char* date, const char* description) {
  char text[128];
  snprintf(text, sizeof text, "%-12.12s%9ld  %s  %s", name, size, date, description);
  return text;
}

std::string esc(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\x1B' ? std::string("^[") : std::string(1, c);
  return out;
}

// Heading, five entries (two with secondary lines, one DELETED, one
// OFF-LINE, one of 2005) and a footer.
const std::vector<std::string> LISTING = {
    DIRHEADING1,
    DIRHEADING2,
    entry("DELTA.ZIP", 100, "03-04-89", "delta"),
    "   | delta one",
    "   | delta two",
    entry("ALPHA.ZIP", 200, "01-02-90", "alpha"),
    entry("OLD.ZIP", 300, "DELETED ", "gone"),
    "   | old note",
    entry("CHARLIE.ZIP", 400, "OFF-LINE", "away"),
    entry("ECHO.ZIP", 600, "01-02-05", "echo"),
    entry("BRAVO.ZIP", 500, "05-06-88", "bravo"),
    "   | bravo note",
    "-- end of listing --",
};

class SortColor : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    ASSERT_EQ(::chdir(root.c_str()), 0);
    videoinit();
    clearscreen();
    filer = FilerState{};
    setunattended(false);
    activity = ActivityState{};
    defaultdefaults(&defaults.work);
    ansistate = AnsiState{};
  }
  void TearDown() override {
    if (virtualstore.isopen) vclose(filer.linecount);
    filer.linecount = 0;
    ScratchDrive::TearDown();
  }
  void fill(const std::vector<std::string>& lines) { storelines(lines, 2000, 0, 0); }
  DirLine line(uint32_t i) { return storedline(i); }
  // The first 12 characters of each line, trailing blanks cut.
  std::vector<std::string> heads() {
    std::vector<std::string> out;
    char text[300];
    for (uint32_t i = 0; i < filer.linecount; i++) {
      DirLine d = line(i);
      formatdirline(d, text);
      std::string s(text, strnlen(text, 12));
      while (!s.empty() && s.back() == ' ') s.pop_back();
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(SortColor, EveryOrderKeepsSecondaryLinesUnderTheirEntry) {
  const std::string H1 = "Filename", H2(DIRHEADING2, 12);
  const std::string D1 = "   | delta o", D2 = "   | delta t", ON = "   | old not", BN = "   | bravo n";
  const std::string FOOT = "-- end of li";
  struct Case {
    int order;
    std::vector<std::string> expected;
  } cases[] = {
      {SORT_NAME_UP, {H1, H2, "ALPHA.ZIP", "BRAVO.ZIP", BN, "CHARLIE.ZIP", "DELTA.ZIP", D1, D2, "ECHO.ZIP",
                      "OLD.ZIP", ON, FOOT}},
      {SORT_NAME_DOWN, {H1, H2, "OLD.ZIP", ON, "ECHO.ZIP", "DELTA.ZIP", D1, D2, "CHARLIE.ZIP", "BRAVO.ZIP", BN,
                        "ALPHA.ZIP", FOOT}},
      // DELETED after every real date and just before OFF-LINE; 2005 after 1990.
      {SORT_DATE_UP, {H1, H2, "BRAVO.ZIP", BN, "DELTA.ZIP", D1, D2, "ALPHA.ZIP", "ECHO.ZIP", "OLD.ZIP", ON,
                      "CHARLIE.ZIP", FOOT}},
      {SORT_DATE_DOWN, {H1, H2, "CHARLIE.ZIP", "OLD.ZIP", ON, "ECHO.ZIP", "ALPHA.ZIP", "DELTA.ZIP", D1, D2,
                        "BRAVO.ZIP", BN, FOOT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    fill(LISTING);
    EXPECT_EQ(sortablelines(), 10u);
    sortdirlines(c.order);
    EXPECT_EQ(heads(), c.expected);
    vclose(filer.linecount);
  }
}

TEST_F(SortColor, DatesOfTextLinesAndTiesFallBackToTheName) {
  // A text line reaching into the date column sorts by that date; an
  // unreadable date there counts as earlier than every real one.
  const std::vector<std::string> lines = {entry("B.ZIP", 1, "01-01-90", "x"),
                                         " text, dated          02-02-85  and more",
                                         entry("A.ZIP", 1, "01-01-90", "x"),
                                         " text, no date        xx-yy-zz  and more",
                                         entry("C.ZIP", 1, "01-01-95", "x")};
  fill(lines);
  sortdirlines(SORT_DATE_UP);
  EXPECT_EQ(heads(), (std::vector<std::string>{" text, no da", " text, dated", "A.ZIP", "B.ZIP", "C.ZIP"}));
  // Ties under the descending date order still go by ascending name.
  vclose(filer.linecount);
  fill(lines);
  sortdirlines(SORT_DATE_DOWN);
  EXPECT_EQ(heads(), (std::vector<std::string>{"C.ZIP", "A.ZIP", "B.ZIP", " text, dated", " text, no da"}));
}

TEST_F(SortColor, NothingToSortBetweenTextLines) {
  fill({"only", "text", "lines"});
  EXPECT_EQ(sortablelines(), 0u);
  sortdirlines(SORT_NAME_UP);
  EXPECT_EQ(heads(), (std::vector<std::string>{"only", "text", "lines"}));
  vclose(filer.linecount);
  fill({"head", entry("B.ZIP", 1, "01-01-90", "x"), "   | note", "foot"});
  EXPECT_EQ(sortablelines(), 2u);
}

// An entry whose date the editor changed (or marked DELETED) takes its
// secondary lines along.
TEST_F(SortColor, SecondaryLinesFollowAnEditedDate) {
  fill({entry("A.ZIP", 1, "01-01-90", "a"), "   | a note", entry("B.ZIP", 1, "01-01-91", "b")});
  DirLine a = line(0);
  a.file.date = DATE_DELETED;
  a.file.mark = MARK_DELETE;
  ASSERT_EQ(vwrite(0, &a), 0);
  sortdirlines(SORT_DATE_UP);
  EXPECT_EQ(heads(), (std::vector<std::string>{"B.ZIP", "A.ZIP", "   | a note"}));
}

// Random listings with duplicate names, text lines between the entries and
// runs of secondary lines: after every sort each entry is directly followed
// by its own lines in their order, and the name orders are monotone.
TEST_F(SortColor, RandomListingsKeepEveryGroupTogether) {
  std::mt19937 rng(7);
  const char* names[] = {"A.ZIP", "B.ZIP", "C.ZIP", "AB.ZIP", "B"};
  const char* dates[] = {"01-01-90", "02-02-88", "03-03-05", "DELETED ", "OFF-LINE"};
  const char* texts[] = {"B.ZIP section", "---", "C", "A.ZIP  12  05-05-89  dated text", ""};
  for (int round = 0; round < 100; round++) {
    std::vector<std::string> lines = {"head"};
    int n = 5 + int(rng() % 40);
    for (int k = 0; k < n; k++) {
      if (rng() % 4 == 0) {
        lines.push_back(texts[rng() % 5]);
        continue;
      }
      lines.push_back(entry(names[rng() % 5], 1, dates[rng() % 5], "d"));
      int s = int(rng() % 3);
      for (int j = 0; j < s; j++) lines.push_back("  | sec " + std::to_string(j + 1));
    }
    lines.push_back(entry("Z.ZIP", 1, "01-01-90", "last"));
    lines.push_back("foot");
    for (int order = 1; order <= 4; order++) {
      SCOPED_TRACE(testing::Message() << "round " << round << " order " << order);
      fill(lines);
      sortdirlines(order);
      std::vector<DirLine> recs;
      for (uint32_t i = 0; i < filer.linecount; i++) recs.push_back(line(i));
      for (size_t i = 0; i < recs.size(); i++) {
        if (recs[i].kind != LINE_SECONDARY) continue;
        const DirLine& prev = recs[i - 1];
        if (recs[i].secondary.seq == 1) {
          ASSERT_EQ(prev.kind, LINE_FILE);
          ASSERT_EQ(prev.file.lineno, recs[i].secondary.parentline);
        } else {
          ASSERT_EQ(prev.kind, LINE_SECONDARY);
          ASSERT_EQ(prev.secondary.parentline, recs[i].secondary.parentline);
          ASSERT_EQ(prev.secondary.seq + 1, recs[i].secondary.seq);
        }
      }
      if (order == SORT_NAME_UP || order == SORT_NAME_DOWN) {
        size_t first = 0;
        while (recs[first].kind == LINE_TEXT) first++;
        for (size_t i = first; i + 2 < recs.size(); i++)
          ASSERT_LE(comparelines(recs[i], recs[i + 1], order), 0) << i << "\n" << testing::PrintToString(heads());
      }
      vclose(filer.linecount);
    }
  }
}

// Short text lines (no date) between entries used to stop the date sorts
// early and leave a "|" line under another entry or a heading.
TEST_F(SortColor, DateOrdersKeepSecondaryLinesPastShortTextLines) {
  const std::vector<std::string> lines = {
      entry("RIP.ZIP", 68160, "03-17-99", ""), "Pictures:", entry("SCAN.ZIP", 24706, "12-08-92", ""),
      entry("MOD.ZIP", 26132, "07-27-99", ""), "   | by the author", "Demos:",
      entry("HEXED.ZIP", 72117, "03-19-98", ""), entry("ARC.ZIP", 51737, "02-17-93", ""), "   | by the author"};
  fill(lines);
  sortdirlines(SORT_DATE_UP);
  // Lines without a date come first, as dated before every real date.
  EXPECT_EQ(heads(), (std::vector<std::string>{"Demos:", "Pictures:", "SCAN.ZIP", "ARC.ZIP", "   | by the",
                                               "HEXED.ZIP", "RIP.ZIP", "MOD.ZIP", "   | by the"}));
  vclose(filer.linecount);
  fill(lines);
  sortdirlines(SORT_DATE_DOWN);
  EXPECT_EQ(heads(), (std::vector<std::string>{"MOD.ZIP", "   | by the", "RIP.ZIP", "HEXED.ZIP", "ARC.ZIP",
                                               "   | by the", "SCAN.ZIP", "Demos:", "Pictures:"}));
}

// Every order is total: on random listings with text lines of every length
// (dated or not, alike in their first characters or not) the quicksort gives
// exactly the listing a plain stable sort gives, every line is ordered before
// all that follow it, and each entry keeps its own lines.
TEST_F(SortColor, EveryOrderIsTotalOnRandomListings) {
  std::mt19937 rng(16);
  const char* names[] = {"A.ZIP", "B.ZIP", "AB.ZIP", "B", "PICTURES:"};
  const char* dates[] = {"01-01-90", "02-02-88", "03-03-05", "DELETED ", "OFF-LINE", "01-01-90"};
  auto randomtext = [&] {
    std::string t;
    size_t len = rng() % 45;
    const char* alphabet = "AB.Z: -|PICTURES0123";
    for (size_t i = 0; i < len; i++) t += alphabet[rng() % 20];
    if (rng() % 4 == 0 && len > 31) t.replace(23, 8, dates[rng() % 6]);
    if (!t.empty() && t[0] == ' ') t[0] = 'x';
    return t;
  };
  for (int round = 0; round < 150; round++) {
    std::vector<std::string> lines = {"head"};
    int n = 3 + int(rng() % 30);
    for (int k = 0; k < n; k++) {
      if (rng() % 3 == 0) {
        lines.push_back(randomtext());
        continue;
      }
      lines.push_back(entry(names[rng() % 5], long(rng() % 3), dates[rng() % 6], "d"));
      int sec = int(rng() % 3);
      for (int j = 0; j < sec; j++) lines.push_back("  | note " + std::to_string(rng() % 2));
    }
    lines.push_back(entry("Z.ZIP", 1, "01-01-90", "last"));
    for (int order = 1; order <= 4; order++) {
      SCOPED_TRACE(testing::Message() << "round " << round << " order " << order);
      fill(lines);
      std::vector<DirLine> before;
      for (uint32_t i = 0; i < filer.linecount; i++) before.push_back(line(i));
      sortdirlines(order);
      std::vector<DirLine> sorted;
      for (uint32_t i = 0; i < filer.linecount; i++) sorted.push_back(line(i));
      // Leading text lines keep their place; the listing ends with an entry.
      size_t first = 0;
      while (before[first].kind == LINE_TEXT) first++;
      std::vector<DirLine> reference = before;
      std::stable_sort(reference.begin() + long(first), reference.end(),
                       [&](const DirLine& a, const DirLine& b) { return comparelines(a, b, order) < 0; });
      for (size_t i = 0; i < sorted.size(); i++) {
        ASSERT_EQ(dirlinetext(sorted[i]), dirlinetext(reference[i])) << i;
        for (size_t j = i + 1; j < sorted.size() && i >= first; j++) {
          int ab = comparelines(sorted[i], sorted[j], order), ba = comparelines(sorted[j], sorted[i], order);
          ASSERT_LE(ab, 0) << i << " " << j << "\n" << dirlinetext(sorted[i]) << "\n" << dirlinetext(sorted[j]);
          ASSERT_EQ(ab < 0, ba > 0) << i << " " << j;
        }
        if (sorted[i].kind == LINE_SECONDARY) {
          const DirLine& prev = sorted[i - 1];
          uint32_t parent = prev.kind == LINE_FILE ? prev.file.lineno : prev.secondary.parentline;
          ASSERT_NE(prev.kind, LINE_TEXT) << i;
          ASSERT_EQ(parent, sorted[i].secondary.parentline) << i;
        }
      }
      vclose(filer.linecount);
    }
  }
}

// The keys a sort compares order every pair of a table of awkward lines as
// the comparison of whole records does, under every order: names against
// text lines of every length, text alike in its first 12 characters, bytes
// above 7Fh, dates missing, invalid, DELETED and OFF-LINE, long lines, two
// entries of one name and their secondary lines. Where the keys tie, the
// records differ only in their whole text.
TEST_F(SortColor, KeysOrderPairsAsTheComparisonDoes) {
  std::string dated = std::string(23, 't') + "01-02-90 text";
  std::string baddate = std::string(23, 't') + "13-45-90 text";
  fill({DIRHEADING1,
        entry("A.ZIP", 1, "01-02-90", "a"),
        "  | a note",
        "  | a second note",
        entry("A.ZIP", 2, "01-02-91", "another a"),
        "  | other a note",
        "A.ZIP",
        "A.ZIP and more",
        "A",
        "",
        "ABCDEFGHIJKLmore",
        "ABCDEFGHIJKLother",
        "\xB3 box",
        entry("\xB3" "BOX.ZIP", 3, "05-05-05", "box"),
        dated,
        baddate,
        std::string(24, 'u'),
        std::string(25, 'u'),
        entry("OLD.ZIP", 4, "DELETED ", "gone"),
        entry("AWAY.ZIP", 5, "OFF-LINE", "away"),
        entry("LONG.ZIP", 6, "01-02-90", std::string(90, 'l').c_str()) + std::string(200, 'L'),
        "  | " + std::string(250, 's'),
        entry("ABCDEFGHIJKL", 7, "01-02-90", "twelve"),
        entry("B", 8, "01-02-90", "b")});
  std::vector<DirLine> lines;
  for (uint32_t i = 0; i < filer.linecount; i++) lines.push_back(line(i));
  for (int order = SORT_NAME_UP; order <= SORT_DATE_DOWN; order++) {
    for (size_t i = 0; i < lines.size(); i++) {
      for (size_t j = 0; j < lines.size(); j++) {
        SCOPED_TRACE(testing::Message() << "order " << order << ": " << i << " against " << j);
        int want = comparelines(lines[i], lines[j], order);
        int got = comparesortkeys(makesortkey(lines[i], uint32_t(i)), makesortkey(lines[j], uint32_t(j)), order);
        if (got != 0) {
          EXPECT_EQ(got < 0, want < 0);
          EXPECT_EQ(got > 0, want > 0);
        } else if (lines[i].kind == lines[j].kind) {
          int whole = std::strcmp(dirlinetext(lines[i]).c_str(), dirlinetext(lines[j]).c_str());
          EXPECT_EQ(want < 0, whole < 0);
          EXPECT_EQ(want > 0, whole > 0);
        }
      }
    }
  }
}

// A long line travels with its entry and comes back whole; an entry of
// exactly 101 characters keeps its secondary line.
TEST_F(SortColor, LongLinesTravelWithTheirEntry) {
  std::string longentry = entry("Z.ZIP", 5, "01-01-90", (std::string(55, 'z') + "|").c_str());
  longentry += std::string(101 - longentry.size(), 'z');
  ASSERT_EQ(longentry.size(), 101u);
  std::string longsecond = "   | " + std::string(300, 's');
  fill({DIRHEADING1, longentry, "   | z note", entry("B.ZIP", 2, "01-01-91", "b"), longsecond, "Text between",
        entry("A.ZIP", 3, "01-01-92", "a"), "foot"});
  sortdirlines(SORT_NAME_UP);
  std::vector<std::string> got;
  for (uint32_t i = 0; i < filer.linecount; i++) got.push_back(dirlinetext(line(i)));
  EXPECT_EQ(got, (std::vector<std::string>{DIRHEADING1, entry("A.ZIP", 3, "01-01-92", "a"),
                                           entry("B.ZIP", 2, "01-01-91", "b"), longsecond, "Text between",
                                           longentry, "   | z note", "foot"}));
}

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

TEST_F(SortColor, AFileHeldByAnotherProgramStaysAsItWas) {
  fill(LISTING);
  mkfile("DIR1", "old content\r\n");
  int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
  ASSERT_GE(h, 0);
  retry = RetrySettings{};
  retry.retrylimit = 1 + 3;
  EXPECT_EQ(writedirfile("D:\\DIR1", 0), -1);
  EXPECT_EQ(retry.retryabort, 1);
  dos::close(h);
  retry = RetrySettings{};
  EXPECT_EQ(slurp("DIR1"), "old content\r\n");
  EXPECT_FALSE(exists("DIR1.$$$"));
}

}  // namespace

namespace {

class ChangedPass : public SortColor {
 protected:
  void SetUp() override {
    SortColor::SetUp();
    processlog = LogState{};
    processlog.continuous = true;
    retry = RetrySettings{};
  }
};

// A listing that the pass rewrites loses its end-of-file mark, which tells
// a rewritten file from one left alone.
const std::string UNSORTED = std::string(DIRHEADING1) + "\r\n" + entry("B.ZIP", 2, "01-01-90", "b") + "\r\n" +
                             "   | b note\r\n" + entry("A.ZIP", 1, "01-01-91", "a") + "\r\n\x1A";
const std::string SORTED = std::string(DIRHEADING1) + "\r\n" + entry("A.ZIP", 1, "01-01-91", "a") + "\r\n" +
                           entry("B.ZIP", 2, "01-01-90", "b") + "\r\n" + "   | b note\r\n";

TEST_F(ChangedPass, SortsAndColorizesWhatTheListAsksFor) {
  defaults.work.colorize = 1;
  for (const char* name : {"NAMEUP", "UPLOAD", "NOSORT", "TEXTONLY", "DATEDOWN"}) mkfile(name, UNSORTED);
  mkfile("TEXTONLY", "only\r\ntext\r\n\x1A");
  mkfile("changed.lst",
         "=! nothing to undo\r\n"
         "D:\\NAMEUP 1\r\n"
         "-- D:\\GONE.ZIP\r\n"
         "== D:\\A to D:\\B\r\n"
         "\r\n"
         "D:\\UPLOAD  *nc* 1\r\n"
         "D:\\NOSORT 0\r\n"
         "D:\\TEXTONLY 3\r\n"
         "D:\\DATEDOWN 4\r\n");
  EXPECT_EQ(changedpass(), 0);
  EXPECT_EQ(slurp("NAMEUP"), SORTED);
  EXPECT_EQ(slurp("UPLOAD"), SORTED);
  EXPECT_EQ(slurp("NOSORT"), UNSORTED);     // colour only
  EXPECT_EQ(slurp("TEXTONLY"), "only\r\ntext\r\n\x1A");
  EXPECT_EQ(slurp("DATEDOWN"), SORTED);     // 91 before 90
  EXPECT_TRUE(exists("NAMEUPG"));
  EXPECT_FALSE(exists("UPLOADG"));          // an upload DIR is never colorized
  EXPECT_TRUE(exists("NOSORTG"));
  EXPECT_TRUE(exists("TEXTONLYG"));
  EXPECT_FALSE(exists("GONE.ZIPG"));
  EXPECT_EQ(virtualstore.isopen, 0);
}

TEST_F(ChangedPass, WithoutColourOnlySortedFilesAreWritten) {
  defaults.work.colorize = 0;
  mkfile("DIR1", UNSORTED);
  mkfile("DIR2", UNSORTED);
  mkfile("changed.lst", "D:\\DIR1 0\r\nD:\\DIR2 2\r\nD:\\MISSING 0\r\n");
  EXPECT_EQ(changedpass(), 0);
  EXPECT_EQ(slurp("DIR1"), UNSORTED);
  EXPECT_EQ(slurp("DIR2"), std::string(DIRHEADING1) + "\r\n" + entry("B.ZIP", 2, "01-01-90", "b") +
                               "\r\n   | b note\r\n" + entry("A.ZIP", 1, "01-01-91", "a") + "\r\n");
  EXPECT_FALSE(exists("DIR1G"));
  EXPECT_FALSE(exists("DIR2G"));
}

// Unattended, a listing longer than the editor's line limit is sorted like
// any other; one that cannot be handled (a named pipe under its name) is
// said on standard error and makes the run end with code 1.
TEST_F(ChangedPass, LongListingsAreSortedAndFailuresEndTheRunWithOne) {
  defaults.work.colorize = 0;
  defaults.work.maxeditorlines = 3;
  setunattended(true);
  std::string unsorted = std::string(DIRHEADING1) + "\r\n", sorted = unsorted;
  for (int k = 40; k > 0; k--) unsorted += entry(("F" + std::to_string(k + 100) + ".ZIP").c_str(), k, "01-01-90", "x") + "\r\n";
  for (int k = 1; k <= 40; k++) sorted += entry(("F" + std::to_string(k + 100) + ".ZIP").c_str(), k, "01-01-90", "x") + "\r\n";
  mkfile("LONG", unsorted);
  mkfile("changed.lst", "D:\\LONG 1\r\n");
  EXPECT_EQ(changedpass(), 0);
  EXPECT_EQ(slurp("LONG"), sorted);
  EXPECT_EQ(filer.exitcode, 0);
  ASSERT_EQ(::mkfifo((root + "/PIPE").c_str(), 0666), 0);
  mkfile("LONG", unsorted);
  mkfile("changed.lst", "D:\\PIPE 1\r\nD:\\LONG 1\r\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(changedpass(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Not a regular file, left alone: D:\\PIPE"), std::string::npos) << err;
  EXPECT_EQ(filer.exitcode, 1);
  EXPECT_EQ(slurp("LONG"), sorted);  // the pass goes on
}

TEST_F(ChangedPass, NoListNothingDone) { EXPECT_EQ(changedpass(), -1); }

TEST_F(ChangedPass, AHeldFileIsSkippedAndTheRetryLimitEndsThePass) {
  defaults.work.colorize = 1;
  mkfile("DIR1", UNSORTED);
  mkfile("DIR2", UNSORTED);
  mkfile("changed.lst", "D:\\DIR1 1\r\nD:\\DIR2 1\r\n");
  int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
  ASSERT_GE(h, 0);
  retry.retrylimit = 1 + 3;
  EXPECT_EQ(changedpass(), 0);
  dos::close(h);
  EXPECT_EQ(retry.retryabort, 1);
  EXPECT_EQ(slurp("DIR1"), UNSORTED);
  EXPECT_EQ(slurp("DIR2"), UNSORTED);
  EXPECT_FALSE(exists("DIR1G"));
  retry = RetrySettings{};
}

// A node holds the listing, so its sorted text cannot take its place: the
// colour copy is not written either, and a batch run ends with 1 and says
// why on standard error.
TEST_F(ChangedPass, NoColourCopyWithoutItsListingAndTheBatchRunFails) {
  defaults.work.colorize = 1;
  setunattended(true);
  mkfile("DIR1", UNSORTED);
  mkfile("changed.lst", "D:\\DIR1 1\r\n");
  int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYWRITE);
  ASSERT_GE(h, 0);
  retry.retrylimit = 1 + 3;
  testing::internal::CaptureStderr();
  EXPECT_EQ(changedpass(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  dos::close(h);
  EXPECT_EQ(slurp("DIR1"), UNSORTED);
  EXPECT_FALSE(exists("DIR1G"));
  EXPECT_EQ(filer.exitcode, 1);
  EXPECT_NE(err.find("qvxfiler: Unchanged : unable to write D:\\DIR1"), std::string::npos) << err;
  retry = RetrySettings{};
  filer = FilerState{};
  setunattended(false);
}

// DIR files whose work files share a name ("GAMES.1" and "GAMES.2"; a
// listing with an extension and its colour copy) each get their own text.
TEST_F(ChangedPass, ListingsThatShareAWorkNameKeepTheirOwnText) {
  defaults.work.colorize = 1;
  std::string other = std::string(DIRHEADING1) + "\r\n" + entry("Z.ZIP", 9, "01-01-99", "z") + "\r\n" +
                      entry("Y.ZIP", 8, "01-01-98", "y") + "\r\n";
  std::string othersorted = std::string(DIRHEADING1) + "\r\n" + entry("Y.ZIP", 8, "01-01-98", "y") + "\r\n" +
                            entry("Z.ZIP", 9, "01-01-99", "z") + "\r\n";
  mkfile("GAMES.1", UNSORTED);
  mkfile("GAMES.2", other);
  mkfile("NUL.DIR", other);
  mkfile("changed.lst", "D:\\GAMES.1 1\r\nD:\\GAMES.2 1\r\nD:\\NUL.DIR 1\r\n");
  EXPECT_EQ(changedpass(), 0);
  EXPECT_EQ(slurp("GAMES.1"), SORTED);
  EXPECT_EQ(slurp("GAMES.2"), othersorted);
  EXPECT_EQ(slurp("NUL.DIR"), othersorted);
  for (const char* copy : {"GAMES.1G", "GAMES.2G", "NUL.DIRG"}) {
    std::string text = slurp(copy);
    EXPECT_EQ(text.substr(0, 2), "\x1B[") << copy;
    EXPECT_NE(text.find(std::string(copy) == "GAMES.1G" ? "A.ZIP" : "Y.ZIP"), std::string::npos) << copy;
  }
  EXPECT_FALSE(exists("GAMES.$$$"));
  EXPECT_FALSE(exists("NUL.$$$"));
  EXPECT_EQ(filer.exitcode, 0);
}

// Killed once a group's files are written and flushed but before any of
// them took its place: every listing and colour copy is the old one, and
// the next pass makes the result a pass without the kill makes.
TEST_F(ChangedPass, AKillBetweenTheGroupFlushAndTheRenamesLeavesEveryFileOld) {
  defaults.work.colorize = 1;
  const char* list = "D:\\DIR1 1\r\nD:\\DIR2 4\r\nD:\\DIR3  *nc* 1\r\nD:\\DIR4 0\r\n";
  auto board = [&] {
    for (const char* name : {"DIR1", "DIR2", "DIR3", "DIR4"}) mkfile(name, UNSORTED);
    for (const char* copy : {"DIR2G", "DIR3G", "DIR4G"}) ::unlink((root + "/" + copy).c_str());
    mkfile("DIR1G", "old colour copy\r\n");
    mkfile("changed.lst", list);
  };
  board();
  ASSERT_EQ(changedpass(), 0);
  std::vector<std::string> clean;
  for (const char* name : {"DIR1", "DIR2", "DIR3", "DIR4", "DIR1G", "DIR2G", "DIR4G"}) clean.push_back(slurp(name));
  EXPECT_EQ(clean[0], SORTED);

  board();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("QVX_FAULTPOINT", "pass-renaming", 1);
    changedpass();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the pass never reached its renames";
  for (const char* name : {"DIR1", "DIR2", "DIR3", "DIR4"}) EXPECT_EQ(slurp(name), UNSORTED) << name;
  EXPECT_EQ(slurp("DIR1G"), "old colour copy\r\n");
  EXPECT_FALSE(exists("DIR2G"));
  EXPECT_FALSE(exists("DIR4G"));

  EXPECT_EQ(changedpass(), 0);
  std::vector<std::string> again;
  for (const char* name : {"DIR1", "DIR2", "DIR3", "DIR4", "DIR1G", "DIR2G", "DIR4G"}) again.push_back(slurp(name));
  EXPECT_EQ(again, clean);
}

// Listings of every awkward kind, for the helper that prepares them ahead
// of the pass: long lines, a NUL, other line ends, text only, deleted and
// off-line entries, and one listing named twice in the list.
struct AheadBoard {
  std::vector<std::pair<std::string, std::string>> files;
  std::string list;
};

AheadBoard aheadboard() {
  std::string longline = entry("LONG.ZIP", 7, "02-02-92", "") + std::string(150, 'x');
  std::string nul = entry("NUL.ZIP", 3, "03-03-93", "before") + std::string(1, '\0') + "after";
  std::string body;
  for (int k = 30; k > 0; k--) body += entry(("F" + std::to_string(k * 7 % 31) + ".ZIP").c_str(), k, k % 2 ? "01-01-90" : "05-05-95", "f") + "\r\n   | note " + std::to_string(k) + "\r\n";
  AheadBoard b;
  b.files = {
      {"DIR1", UNSORTED},
      {"DIR2", std::string(DIRHEADING1) + "\r\n" + longline + "\r\n" + nul + "\r\n" + entry("A.ZIP", 1, "01-01-91", "a") + "\r\n"},
      {"DIR3", "only\ntext\rlines\r\n"},
      {"DIR4", std::string(DIRHEADING1) + "\n" + entry("OLD.ZIP", 300, "DELETED ", "gone") + "\n   | old\n" +
                   entry("AWAY.ZIP", 400, "OFF-LINE", "away") + "\n" + entry("B.ZIP", 5, "01-01-89", "b") + "\n"},
      {"DIR5", std::string(DIRHEADING1) + "\r\n" + body + "-- end --\r\n\x1A"},
      {"DIR6", ""},
  };
  b.list = "D:\\DIR1 1\r\nD:\\DIR2 2\r\nD:\\DIR3 3\r\nD:\\DIR4 4\r\nD:\\DIR5 2\r\nD:\\DIR5 3\r\n"
           "D:\\DIR6 1\r\nD:\\DIR2  *nc* 1\r\nD:\\DIR1 0\r\n";
  return b;
}

// The helper that reads, sorts and formats listings ahead of the pass in a
// process of its own changes nothing: every file and every log line is what
// the pass alone makes, also when the helper dies at its first listing.
TEST_F(ChangedPass, TheHelperProcessChangesNothing) {
  defaults.work.colorize = 1;
  setunattended(true);
  AheadBoard b = aheadboard();
  auto run = [&](const char* ahead, const char* fault) {
    for (const auto& f : b.files) mkfile(f.first.c_str(), f.second);
    for (const auto& f : b.files) ::unlink((root + "/" + f.first + "G").c_str());
    mkfile("changed.lst", b.list);
    ::setenv("QVX_PASSAHEAD", ahead, 1);
    if (fault) ::setenv("QVX_FAULTPOINT", fault, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(changedpass(), 0);
    std::string log = testing::internal::GetCapturedStdout();
    ::unsetenv("QVX_PASSAHEAD");
    ::unsetenv("QVX_FAULTPOINT");
    std::vector<std::string> out{log};
    for (const auto& f : b.files) {
      out.push_back(slurp(f.first.c_str()));
      out.push_back(exists((f.first + "G").c_str()) ? slurp((f.first + "G").c_str()) : "(none)");
    }
    return out;
  };
  std::vector<std::string> alone = run("0", nullptr);
  EXPECT_EQ(alone[1], SORTED);
  EXPECT_NE(alone[0].find("Sorting   : D:\\DIR5 by Date (Ascending)"), std::string::npos) << alone[0];
  EXPECT_EQ(run("1", nullptr), alone);
  EXPECT_EQ(run("1", "pass-helper"), alone);
  EXPECT_EQ(filer.exitcode, 0);
}

// What the helper prepared is taken only for the very text the pass read,
// and is the text the pass would have made itself.
TEST_F(ChangedPass, TheHelpersTextIsTakenOnlyForTheTextItWasMadeFrom) {
  if (proc::processors() < 2) GTEST_SKIP() << "one processor: no helper";
  defaults.work.colorize = 1;
  AheadBoard b = aheadboard();
  for (const auto& f : b.files) mkfile(f.first.c_str(), f.second);
  std::vector<AheadJob> jobs;
  for (int k = 0; k < 4; k++) jobs.push_back({"D:\\" + b.files[size_t(k)].first, k + 1, k != 2});
  aheadstart(jobs);
  ASSERT_TRUE(aheadrunning());
  for (size_t k = 0; k < jobs.size(); k++) {
    SCOPED_TRACE(jobs[k].path);
    ASSERT_TRUE(aheadsettled(k));
    std::string data = b.files[k].second.substr(0, b.files[k].second.find('\x1A'));
    AheadResult r;
    EXPECT_FALSE(aheadtake(k, data + "x", &r)) << "a listing changed since the helper read it";
    ASSERT_TRUE(aheadtake(k, data, &r));
    PreparedListing own;
    ASSERT_EQ(preparelisting(data, jobs[k].order, jobs[k].color, &own), 0);
    EXPECT_EQ(r.sorted, own.sorted);
    EXPECT_EQ(std::string(r.plain), own.plain);
    EXPECT_EQ(std::string(r.color), own.color);
    EXPECT_EQ(own.color.empty(), !jobs[k].color);
    aheadfinish(k);
  }
  aheadstop();
  EXPECT_FALSE(aheadrunning());
}

// The helper is a copy of the program made while the program held files:
// it lets go of them at once, so a file closed by the program is free
// again while the helper still runs - also one the program holds under the
// number of standard input (a cron job started with "<&-").
TEST_F(ChangedPass, TheHelperHoldsNoFileOfTheProgram) {
  if (proc::processors() < 2) GTEST_SKIP() << "one processor: no helper";
  mkfile("DIR1", UNSORTED);
  mkfile("DIR2", UNSORTED);
  for (bool asstdin : {false, true}) {
    SCOPED_TRACE(asstdin ? "held as standard input" : "held");
    int saved = asstdin ? ::dup(0) : -1;
    if (asstdin) ::close(0);
    int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
    ASSERT_GE(h, 0);
    aheadstart({{"D:\\DIR1", 1, true}, {"D:\\DIR2", 1, true}});
    ASSERT_TRUE(aheadrunning());
    ASSERT_TRUE(aheadsettled(1));
    dos::close(h);
    int again = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
    EXPECT_GE(again, 0) << "the helper still holds the program's deny-all open";
    if (again >= 0) dos::close(again);
    aheadstop();
    if (asstdin) {
      ::dup2(saved, 0);
      ::close(saved);
    }
  }
}

}  // namespace

namespace {

TEST_F(SortColor, InMemorySortAsksForTheOrder) {
  const std::vector<std::string> lines = {"head", entry("B.ZIP", 1, "01-01-90", "b"), "   | b note",
                                          entry("A.ZIP", 1, "01-01-91", "a")};
  struct Case {
    const char* keys;
    int result;
    const char* first;
  } cases[] = {
      {"\"3\" ENTER", -1, "B.ZIP"}, {"\"2\" ENTER", -1, "B.ZIP"}, {"\"1\" ENTER", -1, "A.ZIP"},
      {"\"0\" ENTER", 0, "B.ZIP"},  {"\"7\" ENTER", 0, "B.ZIP"},  {"ESC", 0, "B.ZIP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RUN_WITH_KEYS(c.keys, {
      fill(lines);
      EXPECT_EQ(inmemorysort(), c.result);
      EXPECT_EQ(heads()[1], c.first);
    });
  }
  RUN_WITH_KEYS("\"1\" ENTER", {
    fill({"only", "text"});
    EXPECT_EQ(inmemorysort(), 0);
  });
}

// A "|" line typed under an entry travels with it when the editor sorts,
// instead of landing among the text lines.
TEST_F(SortColor, InMemorySortKeepsNewlyTypedBarLinesWithTheirEntry) {
  RUN_WITH_KEYS("\"1\" ENTER", {
    fill({"head", entry("B.ZIP", 1, "01-01-90", "b"), "typed later", entry("A.ZIP", 1, "01-01-91", "a")});
    DirLine d = line(2);
    std::snprintf(d.plain.text, sizeof d.plain.text, "   | typed note");
    ASSERT_EQ(vwrite(2, &d), 0);
    direditor.barfirst = 2;
    direditor.barlast = 2;
    EXPECT_EQ(inmemorysort(), -1);
    EXPECT_EQ(heads(), (std::vector<std::string>{"head", "A.ZIP", "B.ZIP", "   | typed n"}));
    EXPECT_EQ(line(3).kind, LINE_SECONDARY);
    EXPECT_EQ(direditor.barfirst, 0xFFFF);
  });
}

}  // namespace
