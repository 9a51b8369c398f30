// The four sort orders, with secondary lines kept under their entry, the
// keys a sort compares, and the editor's in-memory sort.
#include "filer/sortorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "config/datafile.h"
#include "filer/direditor.h"
#include "filer/listingtesting.h"
#include "filer/process.h"
#include "lib/field_test.h"

namespace {

using SortColor = ListingFixture;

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
