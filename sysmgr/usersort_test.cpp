/*
 * Exercises the sort keys and their ordering without a users file. Records are built in memory,
 * and order() keys them with record numbers starting at 2, as sortusers does. It sorts them with
 * sortbefore and maps the keys back to names. The tests cover the surname-first name key,
 * expiration dates, 64-bit ratios, the two reverse flags and batch keyword parsing.
 */
#include "sysmgr/usersort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Blank-filled record with an expiration of "000000", so every record has a date for choice 4.
UserRecord user(const char* name, int security = 10, int up = 0, int down = 0) {
  UserRecord r;
  std::memset(r.raw, ' ', sizeof r.raw);
  setusertext(r, U_NAME, name);
  setuserbyte(r, U_SECURITY, security);
  setuserword(r, U_UPLOADS, up);
  setuserword(r, U_DOWNLOADS, down);
  std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, "000000", 6);
  return r;
}

std::vector<std::string> order(const std::vector<UserRecord>& users, const SortOptions& o) {
  std::vector<SortKey> keys;
  for (size_t i = 0; i < users.size(); i++) keys.push_back(makesortkey(users[i], static_cast<uint32_t>(i + 2), o.choice));
  std::sort(keys.begin(), keys.end(), [&o](const SortKey& a, const SortKey& b) { return sortbefore(a, b, o); });
  std::vector<std::string> names;
  // recno-2 undoes the numbering from 2, giving back the index into users.
  for (const SortKey& k : keys) names.push_back(usertext(users[k.recno - 2], U_NAME));
  return names;
}

TEST(UserSort, NameKeyIsSurnameFirst) {
  char key[26];
  sortnamekey(user("JOHN SMITH"), key);
  EXPECT_STREQ(std::string(key, 10).c_str(), "SMITH,JOHN");
  sortnamekey(user("SYSOP"), key);
  EXPECT_STREQ(key, "SYSOP");
  SortOptions o;
  EXPECT_EQ(order({user("JOHN SMITH"), user("MARY ADAMS"), user("ZED")}, o),
            (std::vector<std::string>{"MARY ADAMS", "JOHN SMITH", "ZED"}));
}

TEST(UserSort, ExpirationDatesInTheirOrderUpTo2079) {
  const char* dates[] = {"791231", "000000", "990101", "790606", "050101", "790605", "99X231"};
  std::vector<UserRecord> users;
  for (const char* d : dates) {
    users.push_back(user(d));
    std::memcpy(users.back().raw + userfield(U_REGEXPDATE).offset, d, 6);
  }
  SortOptions o;
  o.choice = 4;
  // The unreadable date sorts first, then "000000", 1999, 2005, and the 79 years last, after 2005.
  EXPECT_EQ(order(users, o),
            (std::vector<std::string>{"99X231", "000000", "990101", "050101", "790605", "790606", "791231"}));
}

TEST(UserSort, RatiosIn64Bits) {
  EXPECT_EQ(userratio(20, 0), 200);
  EXPECT_EQ(userratio(5, 10), -20);
  EXPECT_EQ(userratio(7, 7), 0);
  EXPECT_EQ(userratio(0, 3), -30);
  // 16-bit arithmetic would wrap 10 * 65535; 32-bit would wrap the bytes.
  EXPECT_EQ(userratio(65535, 1), 655350);
  EXPECT_EQ(userratio(2000000000, 1), 20000000000LL);
  EXPECT_EQ(userratio(1, 2000000000), -20000000000LL);
  SortOptions o;
  o.choice = 12;
  // Ratios -20, 0 and 200 give this ascending order.
  EXPECT_EQ(order({user("A UP", 10, 20, 0), user("B EVEN", 10, 7, 7), user("C DOWN", 10, 5, 10)}, o),
            (std::vector<std::string>{"C DOWN", "B EVEN", "A UP"}));
}

TEST(UserSort, PrimaryReversedSecondaryNot) {
  SortOptions o;
  o.choice = 8;
  o.reverse1 = 1;
  // Security 50 comes first under the reversed primary key. The two 10s stay in ascending name
  // order, A A before B B.
  EXPECT_EQ(order({user("B B", 10), user("A A", 10), user("C C", 50), user("D D", 0)}, o),
            (std::vector<std::string>{"C C", "A A", "B B", "D D"}));
  o.reverse2 = 1;
  // With reverse2, the tie on security is broken by name descending.
  EXPECT_EQ(order({user("B B", 10), user("A A", 10)}, o), (std::vector<std::string>{"B B", "A A"}));
}

TEST(UserSort, ExpirationByWindowedDate) {
  UserRecord a = user("Y2005"), b = user("Y1999"), c = user("NONE");
  std::memcpy(a.raw + userfield(U_REGEXPDATE).offset, "050101", 6);
  std::memcpy(b.raw + userfield(U_REGEXPDATE).offset, "991231", 6);
  SortOptions o;
  o.choice = 4;
  EXPECT_EQ(order({a, b, c}, o), (std::vector<std::string>{"NONE", "Y1999", "Y2005"}));
}

TEST(UserSort, BatchParameters) {
  SortOptions o;
  ASSERT_EQ(sortparams({"CITY", "NAME"}, &o), 0);
  EXPECT_EQ(o.choice, 0);
  ASSERT_EQ(sortparams({"SECU", "PRIR"}, &o), 0);
  EXPECT_EQ(o.choice, 8);
  EXPECT_EQ(o.reverse1, 1);
  EXPECT_EQ(o.reverse2, 0);
  // The last choice word, BRAT, wins, and the unknown "XX" still leaves the result 0.
  ASSERT_EQ(sortparams({"BRAT", "SECR", "XX"}, &o), 0);
  EXPECT_EQ(o.choice, 15);
  EXPECT_EQ(o.reverse2, 1);
}

}  // namespace
