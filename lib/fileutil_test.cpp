/*
 * Checks the 8.3 name helpers, keyword lookup and the slash and trim helpers against tables of
 * inputs and expected results. Each table case names its input in the failure message.
 */
#include "lib/fileutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
std::string expanded(const char* name) {
  // The zeroed 64-byte buffer gives expandname its 13 bytes even for short inputs, and keeps
  // longer names whole so they can be compared unchanged.
  char buf[64] = {};
  std::strncpy(buf, name, sizeof buf - 1);
  expandname(buf);
  return buf;
}
}  // namespace

TEST(FileNames, ExpandName) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"A*.T?T", "A???????.T?T"},
      {"README", "README  .   "},
      {"abc.txt", "ABC     .TXT"},
      {"*.*", "????????.???"},
      {"*", "????????.   "},
      {"FILE.*", "FILE    .???"},
      {"PKZ204G.EXE", "PKZ204G .EXE"},
      {"LONGFILENAME.TXT", "LONGFILENAME.TXT"},  // longer than 12: unchanged
      {"NINECHARS.T", "NINECHARS.T"},            // base above 8: unchanged
      {"", "        .   "},
  };
  for (const auto& c : cases) EXPECT_EQ(expanded(c.in), c.out) << c.in;
}

TEST(FileNames, MatchName) {
  struct Case { const char* pattern; const char* name; int match; } cases[] = {
      {"A*.T?T", "ABC.TXT", 1},  {"A*.T?T", "ABC.TAT", 1}, {"A*.T?T", "BBC.TXT", 0},
      {"*.*", "ANYTHING.ZIP", 1}, {"*", "README", 1},      {"*", "README.TXT", 0},
      {"FILE.*", "FILE", 1},     {"FILE", "FILE.TXT", 0},  {"?", "A", 1},
      {"?", "AB", 0},            {"ABC.TXT", "abc.txt", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matchname(expanded(c.pattern).c_str(), expanded(c.name).c_str()), c.match)
        << c.pattern << " " << c.name;
  // Unexpanded texts of different lengths never read past either end.
  EXPECT_EQ(matchname("????", "AB"), 0);
  EXPECT_EQ(matchname("AB", "AB"), 1);
}

TEST(FileNames, FindKeyword) {
  EXPECT_EQ(findkeyword("COLOLISTSCAN", "COLO"), 1);
  EXPECT_EQ(findkeyword("COLOLISTSCAN", "SCAN"), 3);
  // "LISTING" is cut to "LIST", the second word.
  EXPECT_EQ(findkeyword("COLOLISTSCAN", "LISTING"), 2);  // only four letters count
  EXPECT_EQ(findkeyword("COLOLISTSCAN", "PACK"), 0);
  EXPECT_EQ(findkeyword("COLOLISTSCAN", "CO"), 0);
  // "OLOL" occurs at offset 1, which is not a multiple of four.
  EXPECT_EQ(findkeyword("COLOLISTSCAN", "OLOL"), 0);  // words start every fourth letter
}

TEST(FileNames, SlashAndTrim) {
  char path[8] = "C:\\BBS";
  // The length before appending is returned, here 6.
  EXPECT_EQ(addslash(path, sizeof path), 6);
  EXPECT_STREQ(path, "C:\\BBS\\");
  EXPECT_EQ(addslash(path, sizeof path), 7);  // already ends in one
  EXPECT_STREQ(path, "C:\\BBS\\");
  // Seven bytes cannot hold six characters, a slash and the terminator.
  char full[7] = "C:\\BBS";
  addslash(full, sizeof full);  // no room: left alone
  EXPECT_STREQ(full, "C:\\BBS");
  char empty[4] = "";
  EXPECT_EQ(addslash(empty, sizeof empty), 0);
  EXPECT_STREQ(empty, "");

  char text[] = "  padded  ";
  trimlead(text, ' ');
  EXPECT_STREQ(text, "padded  ");
  trimtrail(text, ' ');
  EXPECT_STREQ(text, "padded");
  char blanks[] = "   ";
  trimtrail(blanks, ' ');
  // A text of blanks only ends up empty.
  EXPECT_STREQ(blanks, "");
}
