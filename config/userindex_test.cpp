/*
 * Exercises the index files on a scratch drive: each test writes letter files through
 * writeindexfile (sorted with indexorder), then checks userlookup, userinsert, writeindexes,
 * soundcode and soundalike by their results and by the raw 27-byte entries read back. Files
 * written through dir are read back as root/qvxndx.L, so the two name the same place.
 */
#include "config/userindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "lib/fileio.h"
#include "lib/filetesting.h"

namespace {

// The entry a name gets on disk: blank-padded to 25 bytes by indexname, the same padding
// userlookup gives its key.
UserIndexEntry entry(const char* name, uint16_t recno) {
  UserIndexEntry e;
  e.recno = recno;
  indexname(name, e.name);
  return e;
}

class UserIndex : public ScratchDrive {
 protected:
  const char* dir = "D:\\";
  // The whole letter file as bytes; a missing file reads as an empty string, so existence is
  // checked with exists.
  std::string raw(char letter) { return slurp(std::string("qvxndx.") + letter); }
  std::string slurp(const std::string& rel) {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Sorting first lets callers list entries in any order; a failed write is a fatal failure.
  void put(char letter, std::vector<UserIndexEntry> entries) {
    std::sort(entries.begin(), entries.end(), indexorder);
    ASSERT_EQ(writeindexfile(dir, letter, entries.data(), static_cast<long>(entries.size())), 0);
  }
  // Each entry becomes "recno:name", the record number rebuilt low byte first and the name cut at
  // trailing blanks; an all-blank name gives npos + 1, which is 0, and so an empty name.
  std::vector<std::string> names(char letter) {
    std::string d = raw(letter);
    std::vector<std::string> out;
    for (size_t i = 0; i + USERINDEXSIZE <= d.size(); i += USERINDEXSIZE) {
      std::string n = d.substr(i + 2, USERNAMESIZE);
      n.erase(n.find_last_not_of(' ') + 1);
      out.push_back(std::to_string(static_cast<uint8_t>(d[i]) | static_cast<uint8_t>(d[i + 1]) << 8) + ":" + n);
    }
    return out;
  }
};

TEST_F(UserIndex, FileLayoutAndLookupInMemoryAndOnDisk) {
  // indexorder puts SAM SPADE first, so bytes 0 and 1 hold 300 (0x012C) low byte first.
  put('S', {entry("SMITH JOHN", 7), entry("SAM SPADE", 300), entry("SZABO", 2)});
  EXPECT_EQ(raw('S').size(), 3u * 27);
  EXPECT_EQ(raw('S').substr(0, 2), std::string("\x2c\x01", 2));  // 300, little-endian
  EXPECT_EQ(raw('S').substr(2, 25), "SAM SPADE                ");
  EXPECT_FALSE(exists("qvxndx.$S"));
  uint16_t rec = 0;
  EXPECT_EQ(userlookup(dir, "SMITH JOHN", &rec), 0);
  EXPECT_EQ(rec, 7);
  EXPECT_EQ(userlookup(dir, "SZABO", &rec), 0);
  EXPECT_EQ(rec, 2);
  // SMITH's padding differs from the rest of SMITH JOHN, AARDVARK has no A file, SZZZ sorts after
  // the last entry, and the lower-case, digit and empty names have no index letter.
  for (const char* missing : {"SMITH", "AARDVARK", "SZZZ", "smith john", "2ND CHANCE", ""})
    EXPECT_EQ(userlookup(dir, missing, &rec), -1) << missing;

  // Above 65,280 bytes the file is bisected on disk: every entry, both ends
  // and the gaps between them.
  std::vector<UserIndexEntry> big;
  // 3,000 entries are 81,000 bytes, above 65,280, so every lookup here is on disk; the odd numbers
  // fall between neighbours.
  for (int i = 0; i < 3000; i++) {
    char n[26];
    std::snprintf(n, sizeof n, "B%06d", i * 2);
    big.push_back(entry(n, static_cast<uint16_t>(i + 1)));
  }
  put('B', big);
  ASSERT_GT(raw('B').size(), static_cast<size_t>(INDEXMEMBYTES));
  for (int i = 0; i < 3000; i++) {
    char n[26];
    std::snprintf(n, sizeof n, "B%06d", i * 2);
    ASSERT_EQ(userlookup(dir, n, &rec), 0) << n;
    ASSERT_EQ(rec, i + 1);
    std::snprintf(n, sizeof n, "B%06d", i * 2 + 1);
    ASSERT_EQ(userlookup(dir, n, &rec), -1) << n;
  }
  // B sorts below B000000, so the first-entry check refuses it.
  EXPECT_EQ(userlookup(dir, "B", &rec), -1);
}

TEST_F(UserIndex, InsertKeepsOrderOrRefuses) {
  put('J', {entry("JOHN", 1), entry("JOHN", 2), entry("JULIA", 3)});
  ASSERT_EQ(userinsert(dir, "JOHN", 9), 0);
  ASSERT_EQ(userinsert(dir, "JANE", 10), 0);
  ASSERT_EQ(userinsert(dir, "ZED", 11), -1);  // no Z file
  ASSERT_EQ(userinsert(dir, "JZZ", 12), 0);
  // JOHN 9 lands after the two equal JOHNs, JANE at the front and JZZ at the end.
  EXPECT_EQ(names('J'), (std::vector<std::string>{"10:JANE", "1:JOHN", "2:JOHN", "9:JOHN", "3:JULIA", "12:JZZ"}));
  // No work file is left once the renames are done.
  EXPECT_FALSE(exists("qvxndx.$J"));

  // An empty file (no user of that letter yet) and a name without a letter
  // are refused; so is a file past the in-memory size.
  put('Q', {});
  EXPECT_EQ(userinsert(dir, "QUINN", 4), -1);
  EXPECT_EQ(raw('Q'), "");
  EXPECT_EQ(userinsert(dir, "9LIVES", 4), -1);
  // 65,307 bytes: refused by its size before any entry is read, and its length stays the same.
  mkfile("qvxndx.K", std::string(INDEXMEMBYTES + 27, 'K'));
  EXPECT_EQ(userinsert(dir, "KATE", 4), -1);
  EXPECT_EQ(raw('K').size(), static_cast<size_t>(INDEXMEMBYTES + 27));
}

TEST_F(UserIndex, InsertWaitsForANodeAndAbandonsCleanly) {
  put('M', {entry("MARY", 1)});
  // A node reading the file denies writing: the insertion's exclusive open
  // fails, and with the retry limit reached it is refused, file untouched.
  int node = dos::open((root + "/qvxndx.M").c_str(), 0x20);
  ASSERT_GE(node, 0);
  retry.retrylimit = 4;
  EXPECT_EQ(userinsert(dir, "MAX", 2), -1);
  // The retry settings are set back before the node's handle is closed and the file read back.
  retry.retrylimit = 0xFFFF;
  retry.retryabort = 0;
  dos::close(node);
  EXPECT_EQ(names('M'), std::vector<std::string>{"1:MARY"});
}

TEST_F(UserIndex, RebuildWalksTheSortedNamesOnce) {
  put('C', {entry("CAROL", 5)});  // not flagged below: must stay
  put('D', {entry("OLD DAVE", 9)});
  // 2ND CHANCE sorts before every letter and jim after Z, so neither reaches a file; CARL belongs
  // to unflagged C and does not replace CAROL.
  std::vector<UserIndexEntry> all = {entry("ZOE", 1),  entry("2ND CHANCE", 2), entry("ADAM", 3),
                                     entry("ADAM", 4), entry("BOB", 5),        entry("jim", 6),
                                     entry("CARL", 7), entry("ZACK", 8)};
  std::sort(all.begin(), all.end(), indexorder);
  RegenFlags flags;
  for (char c : {'A', 'B', 'D', 'Z'}) flags.mark(c);
  std::string order;
  // The callback is given but ignores the letters it is told.
  ASSERT_EQ(writeindexes(dir, flags, all, [](char c, int) { (void)c; }), 0);
  EXPECT_EQ(names('A'), (std::vector<std::string>{"3:ADAM", "4:ADAM"}));
  EXPECT_EQ(names('B'), std::vector<std::string>{"5:BOB"});
  EXPECT_EQ(names('C'), std::vector<std::string>{"5:CAROL"});
  EXPECT_TRUE(exists("qvxndx.D"));
  EXPECT_EQ(raw('D'), "");  // a flagged letter without names is emptied
  EXPECT_EQ(names('Z'), (std::vector<std::string>{"8:ZACK", "1:ZOE"}));
  // E was never flagged, so no file is created for it.
  EXPECT_FALSE(exists("qvxndx.E"));
}

TEST(SoundCode, Codes) {
  struct {
    const char* word;
    const char* code;
  } cases[] = {
      {"SMITH", "S530"}, {"SMYTHE", "S530"}, {"JOHN", "J500"},   {"JON", "J500"},
      {"SMITH JOHN", "S532"}, {"robert", "R163"}, {"PFISTER", "P123"},  // first letter's digit not counted
      {"LEE", "L000"},   {"A", "A000"},      {"TYMCZAK", "T520"}, {"O'HARA", "O600"},
  };
  // Each word is coded over its full length, blanks included.
  for (const auto& c : cases) EXPECT_EQ(soundcode(c.word, strlen(c.word)), c.code) << c.word;
  EXPECT_EQ(soundcode("", 0), "");
}

TEST_F(UserIndex, SoundAlikeSearch) {
  put('S', {entry("SMYTHE JON", 4), entry("SMITH", 5), entry("SMITH JOHN", 6), entry("SNOW", 7),
            entry("SMIT JAHN", 8)});
  // JOHN SMITH sits in the J file, which a search for SMITH JOHN never opens.
  put('J', {entry("JOHN SMITH", 9)});
  auto all = [&](const char* name) {
    std::vector<std::string> out;
    long pos = 0;
    uint16_t rec;
    std::string found;
    while (soundalike(dir, name, &pos, &rec, &found) == 0) out.push_back(std::to_string(rec) + ":" + found);
    EXPECT_EQ(pos, -1);
    return out;
  };
  // The three matches come in index order; SMITH alone has no second code and is left out.
  EXPECT_EQ(all("SMITH JOHN"), (std::vector<std::string>{"8:SMIT JAHN", "6:SMITH JOHN", "4:SMYTHE JON"}));
  EXPECT_EQ(all("SMITH"), std::vector<std::string>{"5:SMITH"});
  // SNOWE and SNOW give the same whole-name code.
  EXPECT_EQ(all("SNOWE"), std::vector<std::string>{"7:SNOW"});
  EXPECT_TRUE(all("XAVIER").empty());  // no X file
  // Lower-case smith has no index letter, so nothing is searched.
  EXPECT_TRUE(all("smith").empty());
}

}  // namespace
