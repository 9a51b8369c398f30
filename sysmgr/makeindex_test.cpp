/*
 * Tests the index rebuild on a scratch board, with the users file and index folder made on disk
 * and the run unattended so no notice waits. An index entry is a record number in two bytes, here
 * the number then a zero byte, followed by the name padded to its full size. The tests check
 * entries by first letter in record order, files emptied for letters with no users, and the
 * record-count limit.
 */
#include "lib/notice.h"
#include "sysmgr/makeindex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "sysmgr/smtesting.h"

namespace {

class MakeIndex : public UsersBoard {
 protected:
  void SetUp() override {
    UsersBoard::SetUp();
    indexfolder("D:\\NDX\\");
    mkdirs("NDX");
    setunattended(true);
  }
};

// The name is padded with spaces and the rest of the record is zeros.
std::string user(const char* name) {
  std::string rec(USERRECSIZE, '\0');
  std::string n = name;
  n.resize(USERNAMESIZE, ' ');
  return n + rec.substr(USERNAMESIZE);
}

TEST_F(MakeIndex, EveryLetterFromTheUsersFile) {
  // BOB appears twice and both are kept. "2ND CHANCE" starts with a digit and lands in no letter's
  // file, and the trailing bytes shorter than a record are not read as a user. The stale Q file
  // must come out empty.
  mkfile("USERS", user("BOB") + user("ANN") + user("2ND CHANCE") + user("BOB") + user("ANN LEE") + "partial");
  mkfile("NDX/qvxndx.Q", "stale entries");
  makeindex();
  EXPECT_EQ(sm.exitcode, 0);
  auto entry = [](int rec, const char* name) {
    std::string n = name;
    n.resize(USERNAMESIZE, ' ');
    return std::string(1, static_cast<char>(rec)) + '\0' + n;
  };
  EXPECT_EQ(slurp("NDX/qvxndx.A"), entry(2, "ANN") + entry(5, "ANN LEE"));
  EXPECT_EQ(slurp("NDX/qvxndx.B"), entry(1, "BOB") + entry(4, "BOB"));
  for (char c = 'C'; c <= 'Z'; c++) {
    std::string f = std::string("NDX/qvxndx.") + c;
    EXPECT_TRUE(exists(f)) << f;
    EXPECT_EQ(slurp(f), "") << f;
  }
  EXPECT_NE(row(10).find("Creating Users File Indexes: ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << row(10);
}

TEST_F(MakeIndex, MoreUsersThanRecordNumbersIsRefused) {
  mkfile("USERS", "");
  // The file is extended to 65,536 records without writing them, one more than fits.
  ASSERT_EQ(::truncate((root + "/USERS").c_str(), 65536L * USERRECSIZE), 0);
  mkfile("NDX/qvxndx.A", "kept");
  RegenFlags all;
  all.all();
  EXPECT_EQ(rebuildindexes(all), -1);
  // A refusal leaves existing files as they were and creates none.
  EXPECT_EQ(slurp("NDX/qvxndx.A"), "kept");
  EXPECT_FALSE(exists("NDX/qvxndx.B"));
  // 65,535 records still fit.
  ASSERT_EQ(::truncate((root + "/USERS").c_str(), 65535L * USERRECSIZE), 0);
  EXPECT_EQ(rebuildindexes(all), 0);
  // All-zero records give no names, so A is rewritten empty.
  EXPECT_EQ(slurp("NDX/qvxndx.A"), "");
}

}  // namespace
