/*
 * Tests expirychange on in-memory records whose expiration date is planted as six raw characters,
 * then tests expiryparams. The cases cover extending by days and setting a fixed date. They also
 * cover selecting by the expired level, stopping at the last day of 2079, and leaving unreadable
 * or missing dates as they are.
 */
#include "sysmgr/expiration.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lib/daynum.h"

namespace {

// Filled with spaces and given a raw date copy, so malformed dates such as "24AB01" can be
// planted.
UserRecord user(int security, int expired, const char* date) {
  UserRecord r;
  std::memset(r.raw, ' ', sizeof r.raw);
  setuserbyte(r, U_SECURITY, security);
  setuserbyte(r, U_EXPIREDSEC, expired);
  std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, date, 6);
  return r;
}

// Reads the stored date raw, in the year-month-day order the record keeps.
std::string date(const UserRecord& r) { return std::string(reinterpret_cast<const char*>(r.raw) + 185, 6); }

TEST(Expiration, ExtendSetAndBase) {
  ExpirySettings s;
  s.low = 10;
  s.high = 20;
  s.days = 30;
  std::string was, now;
  // 12-15-89 plus 30 days is 16 days to the end of December and 14 more, giving 01-14-90.
  UserRecord r = user(10, 0, "891215");
  EXPECT_EQ(expirychange(&r, s, &was, &now), EXP_CHANGED);
  EXPECT_EQ(date(r), "900114");
  EXPECT_EQ(was + " " + now, "12-15-89 01-14-90");
  // "000000" is no date, and days alone leave it unchanged.
  r = user(10, 0, "000000");
  EXPECT_EQ(expirychange(&r, s, &was, &now), EXP_UNCHANGED);
  r = user(21, 0, "891215");
  EXPECT_EQ(expirychange(&r, s, &was, &now), EXP_NOTSELECTED);

  // A fixed date fills even a record with no date, whose was reads 00-00-00.
  s.newdate = datetodays("03-01-25");
  r = user(15, 0, "000000");
  EXPECT_EQ(expirychange(&r, s, &was, &now), EXP_CHANGED);
  EXPECT_EQ(date(r), "250301");
  EXPECT_EQ(was, "00-00-00");

  s = ExpirySettings{};
  s.expiredlevel = 1;
  s.low = s.high = 10;
  s.days = 1;
  // a is chosen by its expired level of 10 despite security 99, and b is not.
  UserRecord a = user(99, 10, "240101"), b = user(10, 99, "240101");
  EXPECT_EQ(expirychange(&a, s, &was, &now), EXP_CHANGED);
  EXPECT_EQ(expirychange(&b, s, &was, &now), EXP_NOTSELECTED);
}

TEST(Expiration, OutOfRangeAndBadDatesLeftAlone) {
  ExpirySettings s;
  s.days = 9999;
  std::string was, now;
  UserRecord r = user(0, 0, "790101");  // 2079 + 9999 days is past what the format holds
  EXPECT_EQ(expirychange(&r, s, &was, &now), EXP_REFUSED);
  EXPECT_EQ(date(r), "790101");
  // Up to the last day of 2079 and no further.
  s.days = 30;
  // 12-01-79 plus 30 days lands exactly on 12-31-79, and one day more is refused with the date
  // kept.
  r = user(0, 0, "791201");
  EXPECT_EQ(expirychange(&r, s, &was, &now), EXP_CHANGED);
  EXPECT_EQ(date(r), "791231");
  EXPECT_EQ(now, "12-31-79");
  s.days = 1;
  EXPECT_EQ(expirychange(&r, s, &was, &now), EXP_REFUSED);
  EXPECT_EQ(date(r), "791231");
  s.days = 9999;
  // Letters in the month make the date unreadable, so the record is refused even with days set and
  // the raw bytes stay.
  r = user(0, 0, "24AB01");
  EXPECT_EQ(expirychange(&r, s, &was, &now), EXP_REFUSED);
  EXPECT_EQ(date(r), "24AB01");

  ExpirySettings p;
  DayNum earliest = datetodays("01-01-80");
  ASSERT_EQ(expiryparams({"EXPI", "LOWS:10", "HIGH:20", "DAYS:30", "PRIN"}, earliest, &p), 0);
  // EXPI and PRIN each set their flag to 1.
  EXPECT_EQ(p.expiredlevel + p.print, 2);
  EXPECT_EQ(p.days, 30);
  ASSERT_EQ(expiryparams({"DATE:01-01-80"}, earliest, &p), 0);
  EXPECT_EQ(p.newdate, 0);  // 1-1-80 is no new date
  // A word without its value, an empty value and February 30 are each refused.
  for (const char* bad : {"DAYS", "LOWS:", "DATE:2-30-24"}) EXPECT_EQ(expiryparams({bad}, earliest, &p), -1) << bad;
}

}  // namespace
