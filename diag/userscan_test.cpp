/*
 * Tests the users and index analysis on a small board built in a scratch folder. user() appends
 * each record to USERS and, for most names, gathers an index entry; writeboard() then sorts those
 * entries and splits them into one file per initial letter. A test therefore calls user() for
 * every record, then writeboard(), then analyze(), which captures the report text. The last test
 * checks that IndexSearch returns the same record number as findinindex's bisection on a sorted
 * index, an unsorted one and an empty one.
 */
#include "diag/userscan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "config/userrecord.h"
#include "diag/diagtesting.h"

namespace {

class UserScan : public DiagBoard {
 protected:
  std::string users;
  std::vector<UserIndexEntry> index;

  void SetUp() override {
    DiagBoard::SetUp();
    set(mainconfig.usersfile, "USERS");
    set(mainconfig.pwrdfile, "PWRD");
    set(mainconfig.userindexdir, "D:\\NDX\\");
    // The index folder has to exist before writeboard can put the NDX/qvxndx letter files in it.
    mkdirs("NDX");
  }

  // Conferences 0 to n, each with its message file.
  void existing(int n) {
    // Conferences run from 0 to n inclusive, so existing(5) makes six, and numbers such as 12 or
    // 39 lie beyond them.
    conferences(n);
    for (int c = 0; c <= n; c++) {
      std::string name = "MSGS" + std::to_string(c);
      set(mainconfig.conftable[c].msgsfile, name.c_str());
      mkfile(name, "");
    }
  }
  // Adds a user; indexed: it also gets its index entry.
  void user(const char* name, int security, std::vector<int> regs = {0}, std::vector<int> expired = {},
            bool indexed = true) {
    UserRecord u = {};
    std::memset(u.raw, ' ', sizeof u.raw);
    setusertext(u, U_NAME, name);
    setuserbyte(u, U_SECURITY, security);
    // The space fill above would otherwise stay in the registration bytes; zeroing them leaves
    // only the conferences in regs registered.
    std::memset(u.raw + userfield(U_REGCONFS).offset, 0, 10);
    for (int c : regs) setuserconf(u, U_REGCONFS, c, true);
    for (int c : expired) setuserconf(u, U_EXPCONFS, c, true);
    users.append(reinterpret_cast<const char*>(u.raw), USERRECSIZE);
    // Record numbers start at 1: after the first append users.size() equals USERRECSIZE, which
    // gives recno 1, matching the report's "User record #".
    int recno = int(users.size() / USERRECSIZE);
    // Only names that indexletter accepts get an entry here, and writeboard later files only
    // entries whose first byte is an uppercase letter.
    if (indexed && indexletter(name)) {
      UserIndexEntry e = {};
      e.recno = uint16_t(recno);
      std::memset(e.name, ' ', USERNAMESIZE);
      std::memcpy(e.name, name, std::strlen(name));
      index.push_back(e);
    }
  }
  // Writes USERS and the letter files (letters in skip get none).
  void writeboard(const std::string& skip = "") {
    mkfile("USERS", users);
    // Sorting before the split keeps each letter file in name order, so the files joined from A to
    // Z make the sorted combined index that findinindex bisects.
    std::sort(index.begin(), index.end(),
              [](const UserIndexEntry& a, const UserIndexEntry& b) { return compareindexnames(a.name, b.name) < 0; });
    for (char l = 'A'; l <= 'Z'; l++) {
      // A skipped letter gets no file at all, not an empty one, which makes the analysis list it
      // as not found.
      if (skip.find(l) != std::string::npos) continue;
      std::string file;
      for (const UserIndexEntry& e : index) {
        if (e.name[0] != l) continue;
        uint8_t raw[USERINDEXSIZE];
        packindexentry(e, raw);
        file.append(reinterpret_cast<char*>(raw), sizeof raw);
      }
      mkfile(std::string("NDX/qvxndx.") + l, file);
    }
  }
  std::string analyze() {
    return capture([] { analyzeusers(); });
  }
};

TEST_F(UserScan, LevelsAndConferenceRegistrations) {
  existing(5);
  // This gives levels 10 and 20 only: "abc" and the bare PW3 have no number in the second field,
  // and " 20 " still reads as 20. That leaves BOB's 15 unmatched.
  mkfile("PWRD", "PW1,10,30\r\nPW2,abc,30\r\nPW3\r\nPW4, 20 ,60\r\n");
  user("ALICE", 10, {0, 3, 12});
  user("BOB", 15);
  // Of CAROL's expired conferences, 5 exists among 0 to 5, so only 39 is reported, marked
  // (expired).
  user("CAROL", 20, {0}, {5, 39});
  writeboard();
  std::string r = analyze();
  EXPECT_TRUE(contains(r, "\r\n\r\nScanning Users File:\r\n"
                          "ALICE                     (regular) reg. in a non-existent conf. (12)\r\n"
                          "BOB                       sec level  15 has no matching entry in PWRD file\r\n"
                          "CAROL                     (expired) reg. in a non-existent conf. (39)\r\n"
                          "\r\n\r\nChecking Indexes:\r\n"));
  EXPECT_TRUE(contains(r, "\r\nIndexes appear to be in working order\r\n\r\n"));
  EXPECT_FALSE(contains(r, "No un-matched"));
}

// A PWRD line of any length gives one level, its second field: nothing
// further along the line reads as another.
TEST_F(UserScan, LongPwrdLinesGiveOneLevel) {
  existing(0);
  // A bare CR ends the first line and the last line has no line end. BOB's 20 still matches, while
  // the 77 after 300 bytes is not taken as a level.
  mkfile("PWRD", "PW1,10," + std::string(300, 'x') + ",77\rPW2,20");
  user("ALICE", 77);
  user("BOB", 20);
  writeboard();
  std::string r = analyze();
  EXPECT_TRUE(contains(r, "ALICE                     sec level  77 has no matching entry in PWRD file\r\n"));
  EXPECT_FALSE(contains(r, "BOB "));
}

TEST_F(UserScan, UsersTheIndexesDoNotFind) {
  existing(0);
  mkfile("PWRD", "X,10\r\n");
  user("CAROL", 10);
  // The index holds only the first CAROL, so record 2 is reported against index record 1.
  user("CAROL", 10, {0}, {}, false);  // a duplicate name: the index leads to the first
  user("2ND CHANCE", 10);
  user("dave", 10);
  user("EVE", 10, {0}, {}, false);
  user("ZED", 10);
  // Q and X get no file, and the report lists them in that order as missing.
  writeboard("QX");
  std::string r = analyze();
  EXPECT_TRUE(contains(r, "\r\nNo un-matched PWRD/Security Level entries found\r\n"
                          "\r\nNo conference registrations found for non-existent conferences\r\n"));
  EXPECT_TRUE(contains(r, "Index files not found (taken as empty): Q, X\r\n"
                          "User record #    2 / index record #    1 (CAROL                    )\r\n"
                          "User record #    3 / index record #   -1 (2ND CHANCE               )\r\n"
                          "User record #    4 / index record #   -1 (dave                     )\r\n"
                          "User record #    5 / index record #   -1 (EVE                      )\r\n"
                          "\r\nIndexes are out-of-synch."));
  EXPECT_FALSE(contains(r, "record #    1 /"));
  EXPECT_FALSE(contains(r, "record #    6 /"));
  EXPECT_FALSE(exists("TMPINDEX.$$$"));
}

TEST_F(UserScan, NoIndexesAtAllFindNobody) {
  existing(0);
  mkfile("PWRD", "X,10\r\n");
  user("ANN", 10);
  user("BEN", 10);
  // USERS is written without writeboard, so no letter file exists and every user gets index record
  // -1.
  mkfile("USERS", users);
  std::string r = analyze();
  EXPECT_TRUE(contains(r, "User record #    1 / index record #   -1 (ANN "));
  EXPECT_TRUE(contains(r, "User record #    2 / index record #   -1 (BEN "));
}

TEST_F(UserScan, EmptyAndMissingUsersFiles) {
  existing(0);
  mkfile("USERS", "");
  writeboard();
  std::string r = analyze();
  EXPECT_TRUE(contains(r, "\r\nNo un-matched PWRD/Security Level entries found\r\n"));
  EXPECT_TRUE(contains(r, "\r\nIndexes appear to be in working order\r\n\r\n"));

  set(mainconfig.usersfile, "NOUSERS");
  // When the users file is missing, the report ends right after its heading.
  EXPECT_EQ(analyze(), "\r\n\r\nScanning Users File:\r\n");
}

}  // namespace

namespace {

// The report's quick search finds exactly what the bisection finds: in a
// sorted index with a name held three times, and in one out of order.
TEST(IndexSearchTest, FindsWhatTheBisectionFinds) {
  // Entries are packed in the order given and never sorted, so the second index stays out of
  // order.
  auto entries = [](std::vector<std::pair<const char*, int>> list) {
    std::string index;
    for (auto& [name, recno] : list) {
      UserIndexEntry e = {};
      e.recno = uint16_t(recno);
      std::memset(e.name, ' ', USERNAMESIZE);
      std::memcpy(e.name, name, std::strlen(name));
      uint8_t raw[USERINDEXSIZE];
      packindexentry(e, raw);
      index.append(reinterpret_cast<const char*>(raw), USERINDEXSIZE);
    }
    return index;
  };
  // The three cases are a sorted index where BROWN appears three times, so both searches must pick
  // the same BROWN entry; an unsorted index, which gets no hash slots; and an empty one.
  const std::string indexes[] = {
      entries({{"ADAMS", 1}, {"BROWN", 2}, {"BROWN", 3}, {"BROWN", 4}, {"CLARK", 5}, {"ZED", 6}}),
      entries({{"ZED", 6}, {"ADAMS", 1}, {"CLARK", 5}, {"BROWN", 2}}),
      ""};
  for (const std::string& index : indexes) {
    const IndexSearch search(index);
    for (const char* name : {"ADAMS", "BROWN", "CLARK", "ZED", "NOBODY", "1ST", ""}) {
      char name25[USERNAMESIZE + 1];
      // %-25s pads each name with spaces to the 25-byte form used in the index, so "" becomes 25
      // spaces.
      std::snprintf(name25, sizeof name25, "%-25s", name);
      EXPECT_EQ(search.find(name25), findinindex(index, name25)) << name;
    }
  }
}

}  // namespace
