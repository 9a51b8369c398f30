/*
 * Checks the command-line parser and its two sizing helpers. Each call builds an argv with a
 * program name first and the test's words after it. The first test checks the mode, the nn and mm
 * values with their given flags, and the exact texts collected in unknown. The second test checks
 * nodecountfor against file sizes. The third checks pagelinesfor against screen rows, node count
 * and mm.
 */
#include "monitor/monitorargs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// argv[0] is a fixed program name, so argc counts it: two words give argc 3.
MonitorArgs parse(std::initializer_list<const char*> words) {
  std::vector<char*> argv{const_cast<char*>("qvxmoni")};
  for (const char* w : words) argv.push_back(const_cast<char*>(w));
  return parsemonitorargs(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(MonitorArgs, CommandLines) {
  struct Case {
    std::initializer_list<const char*> words;
    int mode;
    int nngiven, nn, mmgiven, mm;
  };
  // Each row lists the words after the program name, the expected mode, then nngiven, nn, mmgiven
  // and mm.
  const Case cases[] = {
      {{}, MM_CMDERROR, 0, 0, 0, 0},
      {{"C:\\QVX\\USERNET.DAT"}, MM_SCREEN, 0, 0, 0, 0},
      {{"u.dat", "3"}, MM_SCREEN, 1, 3, 0, 0},
      {{"u.dat", "30", "10"}, MM_SCREEN, 1, 30, 1, 10},
      {{"u.dat", "-4"}, MM_SCREEN, 1, -4, 0, 0},
      {{"u.dat", "abc"}, MM_UNKNOWN, 1, 0, 0, 0},
      {{"u.dat", "3", "x"}, MM_UNKNOWN, 1, 3, 1, 0},
      {{"u.dat", "3", "10", "extra"}, MM_UNKNOWN, 0, 0, 0, 0},
      {{"--help"}, MM_HELP, 0, 0, 0, 0},
      {{"-h"}, MM_HELP, 0, 0, 0, 0},
      {{"--version"}, MM_VERSION, 0, 0, 0, 0},
      // --help wins wherever it stands, over unknown words too.
      {{"u.dat", "--help"}, MM_HELP, 0, 0, 0, 0},
      {{"--jsno", "-h"}, MM_HELP, 0, 0, 0, 0},
      {{"--jsno", "u.dat", "3"}, MM_UNKNOWN, 1, 3, 0, 0},
      {{"-x", "--once", "u.dat"}, MM_UNKNOWN, 0, 0, 0, 0},
      {{"--once", "u.dat", "--json"}, MM_UNKNOWN, 0, 0, 0, 0},
      {{"--bogus"}, MM_UNKNOWN, 0, 0, 0, 0},
      {{"--once", "u.dat"}, MM_ONCE, 0, 0, 0, 0},
      {{"--json", "u.dat", "12"}, MM_JSON, 1, 12, 0, 0},
      {{"--once"}, MM_CMDERROR, 0, 0, 0, 0},
      {{"--json", "u.dat", "12", "10"}, MM_UNKNOWN, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    MonitorArgs a = parse(c.words);
    // The trace names only the first word, or "(none)" for an empty list, so several rows starting
    // with "u.dat" carry the same label.
    SCOPED_TRACE(c.words.size() ? *c.words.begin() : "(none)");
    EXPECT_EQ(a.mode, c.mode);
    // For error modes the numeric fields are not part of the expectation, so only the mode is
    // compared.
    if (c.mode == MM_CMDERROR || c.mode == MM_UNKNOWN) continue;
    EXPECT_EQ(a.nngiven, c.nngiven);
    EXPECT_EQ(a.nn, c.nn);
    EXPECT_EQ(a.mmgiven, c.mmgiven);
    EXPECT_EQ(a.mm, c.mm);
  }
  EXPECT_STREQ(parse({"--once", "u.dat"}).path, "u.dat");
  // After the path, "-3" is taken as nn, "x" fails as mm and "y" is one word too many; the unknown
  // words come first in the order typed, then "y", then the mm complaint about "x".
  MonitorArgs stray = parse({"--jsno", "-q", "u.dat", "-3", "x", "y"});
  ASSERT_EQ(stray.unknown.size(), 4u);
  EXPECT_EQ(stray.unknown[0], "unknown word --jsno");
  EXPECT_EQ(stray.unknown[1], "unknown word -q");
  EXPECT_EQ(stray.unknown[2], "unknown parameter y");
  EXPECT_EQ(stray.unknown[3], "unknown parameter x (mm is a number of lines)");
  // A leading minus on a number after the path is read as a value, not as an option word.
  EXPECT_EQ(parse({"u.dat", "-3"}).nn, -3);
}

// The node count is the file size divided by the 53-byte record, kept between 1 and 99, unless nn
// is given; nn is clamped to the same range.
TEST(MonitorArgs, NodeCount) {
  MonitorArgs none = parse({"u.dat"});
  EXPECT_EQ(nodecountfor(530, none), 10);
  EXPECT_EQ(nodecountfor(530 + 52, none), 10);  // a partial record is not a node
  EXPECT_EQ(nodecountfor(0, none), 1);
  // 53 * 120 bytes hold 120 records, above the 99-node limit.
  EXPECT_EQ(nodecountfor(53 * 120, none), 99);
  EXPECT_EQ(nodecountfor((int64_t{4} << 30) + 53, none), 99);  // past 4 GiB: never wrapped to 1
  EXPECT_EQ(nodecountfor(530, parse({"u.dat", "3"})), 3);
  EXPECT_EQ(nodecountfor(530, parse({"u.dat", "0"})), 1);
  EXPECT_EQ(nodecountfor(530, parse({"u.dat", "-7"})), 1);
  EXPECT_EQ(nodecountfor(530, parse({"u.dat", "150"})), 99);
  // A value far beyond int range still ends at the 99 limit.
  EXPECT_EQ(nodecountfor(530, parse({"u.dat", "99999999999999"})), 99);
}

// Three rows go to the frame (title, heading and bottom line), so 25 rows leave 22 node lines, 50
// leave 47 and 43 leave 40. The result is then limited by the node count and by mm, and is never
// below 1.
TEST(MonitorArgs, PageLines) {
  struct Case {
    int rows, nodes;
    std::initializer_list<const char*> words;
    int pagelines;
  };
  const Case cases[] = {
      {25, 30, {"u.dat"}, 22},              // 22 node lines on 25 rows
      {25, 22, {"u.dat"}, 22},
      {25, 10, {"u.dat"}, 10},              // fewer nodes than lines
      {50, 99, {"u.dat"}, 47},
      {43, 99, {"u.dat"}, 40},
      {25, 30, {"u.dat", "30", "10"}, 10},  // mm limits the lines
      {25, 30, {"u.dat", "30", "40"}, 22},  // but never beyond the screen
      {25, 5, {"u.dat", "5", "10"}, 5},
      {25, 30, {"u.dat", "30", "0"}, 1},    // never no node line at all
      {25, 30, {"u.dat", "30", "-3"}, 1},
  };
  for (const Case& c : cases) {
    MonitorArgs a = parse(c.words);
    EXPECT_EQ(pagelinesfor(c.rows, c.nodes, a), c.pagelines) << c.rows << " rows, " << c.nodes << " nodes";
  }
}
