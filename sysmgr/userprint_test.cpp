/*
 * Tests the printed forms against exact expected lines: the one-line short and expiration forms,
 * the ten-line long form with its password masked or shown, and the blank-password case, all from
 * one sample record checked against a fixed today.
 */
#include "sysmgr/userprint.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lib/daynum.h"

namespace {

UserView sample() {
  UserView v;
  // Zeroing first leaves every unset counter at 0 and every unset date at 0, which the long form
  // prints as 00-00-00 (Date Last DIR).
  std::memset(&v, 0, sizeof v);
  // A 25-character name: the one-line forms keep its first 23, the long form all 25.
  std::snprintf(v.name, sizeof v.name, "%-25s", "ABCDEFGHIJKLMNOPQRSTUVWXY");
  std::snprintf(v.city, sizeof v.city, "%-24s", "SPRINGFIELD");
  std::snprintf(v.password, sizeof v.password, "%-12s", "SECRET");
  std::snprintf(v.busphone, sizeof v.busphone, "%-13s", "555-1234");
  std::snprintf(v.homephone, sizeof v.homephone, "%-13s", "555-9876");
  std::snprintf(v.lasttimeon, sizeof v.lasttimeon, "12:34");
  v.security = 20;
  v.expertmode = 1;
  v.protocol = 'Z';
  v.pagelen = 23;
  v.lastdateon = datetodays("01-02-26");
  v.regexpdate = datetodays("06-27-26");
  v.timeson = 7;
  v.totalupbytes = 123456;
  std::memset(v.regconfs, ' ', 40);
  v.regconfs[0] = 'X';
  std::memset(v.expconfs, ' ', 40);
  std::memset(v.userscan, ' ', 40);
  return v;
}

TEST(UserPrint, OneLineForms) {
  UserView v = sample();
  EXPECT_EQ(shortformline(v),
            "ABCDEFGHIJKLMNOPQRSTUVW SPRINGFIELD            20 555-1234       555-9876      \r\n");
  // Twelve days before 06-27-26, so the form ends "(12 days)".
  DayNum today = datetodays("06-15-26");
  EXPECT_EQ(expirationformline(v, today),
            "ABCDEFGHIJKLMNOPQRSTUVW 555-1234       555-9876         20  06-27-26  (12 days)\r\n");
  // An expiry date equal to today already counts as expired.
  v.regexpdate = today;
  EXPECT_NE(expirationformline(v, today).find("  (EXPIRED)\r\n"), std::string::npos);
  // A zero date prints as 00-00-00 with no day count after it.
  v.regexpdate = 0;
  EXPECT_NE(expirationformline(v, today).find("  00-00-00\r\n"), std::string::npos);
}

TEST(UserPrint, LongFormMasksPasswordsUnlessAsked) {
  UserView v = sample();
  // With passwords 0 "SECRET" prints as six "*"; the blanks that pad it are not counted.
  std::vector<std::string> l = longformlines(v, 0);
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[0], "Name: ABCDEFGHIJKLMNOPQRSTUVWXY Loc: SPRINGFIELD              P/W: ******      \r\n");
  EXPECT_EQ(longformlines(v, 1)[0].substr(62), "P/W: SECRET      \r\n");
  EXPECT_EQ(l[1], "B/D: 555-1234       H/V: 555-9876       Sec:  20  Exp: Y  Prot: Z  Pg Len: 23\r\n");
  EXPECT_EQ(l[2], "Date Last DIR: 00-00-00  Last On: 01-02-26 at: 12:34  Min:   0 Times On:    7\r\n");
  EXPECT_EQ(l[3], "Num UP:    0  Num DN:    0  Daily DN:       0  Tot UP:  123456 Tot DN:       0\r\n");
  EXPECT_EQ(l[4], "Last in Conf:  0  Exp Date: 06-27-26 Exp Sec:   0 Deleted: N\r\n");
  EXPECT_EQ(l[6], "Registered in: X                                       \r\n");
  // A password of blanks alone masks to nothing.
  EXPECT_EQ(printedpassword("            ", 0), "");
}

}  // namespace
