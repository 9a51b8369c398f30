/*
 * Tests the security adjustments on records built in memory and on table files in a scratch
 * folder. user() gives a zeroed record with a security level, upload and download counts, and an
 * expiry date of "000000". The cases run securitychange for each op and check both its result and
 * the fields it must leave alone. The file test saves and reloads a table, then writes damaged and
 * differently ended texts straight to the file.
 */
#include "sysmgr/securityadjust.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

#include "lib/daynum.h"

namespace {

UserRecord user(int security, int up, int down) {
  UserRecord r;
  std::memset(r.raw, 0, sizeof r.raw);
  setuserbyte(r, U_SECURITY, security);
  setuserword(r, U_UPLOADS, up);
  setuserword(r, U_DOWNLOADS, down);
  // With this date the user never takes part in an expiry run.
  std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, "000000", 6);
  return r;
}

TEST(SecurityTables, LastRowReached) {
  LevelTable t;
  t.count = 3;
  int64_t th[] = {-50, 0, 20};
  int lv[] = {5, 20, 40};
  for (int i = 0; i < 3; i++) t.threshold[i] = th[i], t.level[i] = lv[i];
  EXPECT_EQ(tablecheck(t), nullptr);
  EXPECT_EQ(tablelevel(t, -100), -1);
  EXPECT_EQ(tablelevel(t, -50), 5);
  EXPECT_EQ(tablelevel(t, 19), 20);
  EXPECT_EQ(tablelevel(t, 200), 40);
  LevelTable flat = t;
  flat.threshold[2] = 0;
  EXPECT_NE(tablecheck(flat), nullptr);

  SecurityJob j;
  j.op = SEC_TABLE;
  j.kind = TBL_FILERATIO;
  j.table = t;
  j.low = 10;
  j.high = 30;
  UserRecord up = user(10, 20, 10), leech = user(10, 1, 100), sysop = user(100, 20, 0);
  // This reaches the third row, whose threshold is 20, so the level becomes 40.
  EXPECT_TRUE(securitychange(&up, j));  // ratio 20
  EXPECT_EQ(getuserbyte(up, U_SECURITY), 40);
  EXPECT_FALSE(securitychange(&leech, j));  // ratio -1000: no row reached
  EXPECT_FALSE(securitychange(&sysop, j));  // outside the range
}

TEST(SecurityTables, FileRoundTripAndDamage) {
  std::string dir = testing::TempDir() + "sectables";
  std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string path = dir + "/QVXUPLD.TBL";
  LevelTable t, back;
  t.count = 2;
  t.threshold[0] = 10, t.level[0] = 20;
  t.threshold[1] = 100, t.level[1] = 255;
  ASSERT_EQ(savetable(path.c_str(), t), 0);
  std::string why;
  ASSERT_EQ(loadtable(path.c_str(), &back, &why), 0) << why;
  EXPECT_EQ(back.count, 2);
  EXPECT_EQ(back.threshold[1], 100);
  EXPECT_EQ(back.level[1], 255);
  // Each text is refused: a falling threshold, a missing level, a third number, a level above 255,
  // and an empty file with no rows.
  for (const char* text : {"10 20\n5 30\n", "10\n", "10 20 30\n", "10 300\n", ""}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
    EXPECT_EQ(loadtable(path.c_str(), &back, &why), -1) << text;
  }
  EXPECT_EQ(loadtable((dir + "/NONE.TBL").c_str(), &back, &why), -1);
  // Any line end the suite reads elsewhere, and a last row without one.
  for (const char* text : {"10 20\r100 255\r", "10 20\r\n\r\n100 255\r\n", "10 20\r100 255"}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
    // back is cleared so the checked values come from this load alone.
    back = LevelTable{};
    ASSERT_EQ(loadtable(path.c_str(), &back, &why), 0) << why;
    EXPECT_EQ(back.count, 2);
    EXPECT_EQ(back.level[1], 255);
  }
}

TEST(SecurityAdjust, RangesExpiryAndCounters) {
  SecurityJob j;
  j.low = 10;
  j.high = 20;
  j.newlevel = 30;
  UserRecord r = user(15, 1, 1);
  // SecurityJob starts as SEC_RANGE, so this is the plain range change: 15 lies in 10-20 and
  // becomes 30.
  EXPECT_TRUE(securitychange(&r, j));
  EXPECT_EQ(getuserbyte(r, U_SECURITY), 30);

  j.op = SEC_RANGEEXPIRED;
  setuserbyte(r, U_EXPIREDSEC, 12);
  EXPECT_TRUE(securitychange(&r, j));
  EXPECT_EQ(getuserbyte(r, U_EXPIREDSEC), 30);
  // The security, now 30 and outside 10-20, is untouched; only the expired level was matched and
  // changed.
  EXPECT_EQ(getuserbyte(r, U_SECURITY), 30);

  j.op = SEC_EXPIRE;
  j.today = datetodays("06-15-24");
  UserRecord past = user(50, 0, 0), today = user(50, 0, 0), never = user(50, 0, 0);
  for (UserRecord* u : {&past, &today, &never}) setuserbyte(*u, U_EXPIREDSEC, 5);
  std::memcpy(past.raw + userfield(U_REGEXPDATE).offset, "240614", 6);
  std::memcpy(today.raw + userfield(U_REGEXPDATE).offset, "240615", 6);
  // The date is stored as year, month and day. Expiring on the 14th is before today and takes the
  // expired level 5; expiring today, or having no date, changes nothing.
  EXPECT_TRUE(securitychange(&past, j));
  EXPECT_EQ(getuserbyte(past, U_SECURITY), 5);
  EXPECT_FALSE(securitychange(&today, j));
  EXPECT_FALSE(securitychange(&never, j));

  j.op = SEC_COUNTERS;
  UserRecord c = user(10, 4, 9);
  setuserlong(c, U_TOTALUPBYTES, 1000);
  setuserlong(c, U_DAILYDNBYTES, 7);
  EXPECT_TRUE(securitychange(&c, j));
  EXPECT_EQ(getuserword(c, U_UPLOADS) + getuserword(c, U_DOWNLOADS) + getuserlong(c, U_TOTALUPBYTES), 0);
  // The daily figures are not among the counters this op resets.
  EXPECT_EQ(getuserlong(c, U_DAILYDNBYTES), 7);
}

}  // namespace
