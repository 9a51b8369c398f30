/*
 * Tests the pack's per-record decision, the batch parameter reading and the six-character dates
 * both rely on. Each test record starts blank with a name, security, deleted byte, last-on date
 * and a 000000 expiry, so a case varies only those. Verdict and reasons are checked together,
 * since one reason can end in three different verdicts.
 */
#include "sysmgr/userpack.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lib/daynum.h"
#include "sysmgr/bulkparams.h"

namespace {

UserRecord user(int security, char deleted, const char* laston) {
  UserRecord r;
  // Spaces first, so the fields not set below are blank.
  std::memset(r.raw, ' ', sizeof r.raw);
  setusertext(r, U_NAME, "SOME ONE");
  setuserbyte(r, U_SECURITY, security);
  r.raw[userfield(U_DELETED).offset] = static_cast<uint8_t>(deleted);
  std::memcpy(r.raw + userfield(U_LASTDATEON).offset, laston, 6);
  std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, "000000", 6);
  return r;
}

TEST(Pack, Decisions) {
  // Cutoff 06-01-24: 240701 lies after it and 230101 before it; the keep level is 100.
  PackCriteria c;
  c.removedeleted = 1;
  c.cutoff = datetodays("06-01-24");
  c.keeplevel = 100;
  c.keeplocked = 1;
  const struct {
    int security;
    char deleted;
    const char* laston;
    uint8_t keeplocked;
    PackVerdict want;
    const char* reasons;
  } cases[] = {
      {10, 'N', "240701", 1, PACK_COPIED, ""},
      {200, 'Y', "240701", 1, PACK_REMOVED, "Deleted or Locked Out"},  // deleted loses the keep rules
      {0, 'N', "240701", 1, PACK_KEPT_LOCKED, "Deleted or Locked Out"},
      {0, 'N', "240701", 0, PACK_REMOVED, "Deleted or Locked Out"},
      {150, 'N', "230101", 1, PACK_KEPT_SECURITY, "Last On 01-01-23"},
      {10, 'N', "000000", 1, PACK_REMOVED, "Last On 00-00-00"},
      {10, 'Y', "230101", 1, PACK_REMOVED, "Deleted or Locked Out, Last On 01-01-23"},
      {10, 'N', "23XX01", 1, PACK_COPIED, ""},  // no date: kept and logged
  };
  // keeplocked is set per case; the other criteria stay fixed.
  for (const auto& k : cases) {
    c.keeplocked = k.keeplocked;
    PackDecision d = packdecision(user(k.security, k.deleted, k.laston), c);
    EXPECT_EQ(d.verdict, k.want) << k.security << k.deleted << k.laston;
    EXPECT_EQ(d.reasons, k.reasons) << k.security << k.deleted << k.laston;
  }
  // The unreadable date gives no reason but raises baddate for the log.
  EXPECT_EQ(packdecision(user(10, 'N', "23XX01"), c).baddate, 1);
  // The second half of 2079 is a date like any other.
  EXPECT_EQ(packdecision(user(10, 'N', "791231"), c).baddate, 0);
  // With the cutoff late in 79, 790701 falls before it and 791231 after it, so both read in the
  // same century.
  PackCriteria late = c;
  late.cutoff = datetodays("12-01-79");
  PackDecision d = packdecision(user(10, 'N', "790701"), late);
  EXPECT_EQ(d.verdict, PACK_REMOVED);
  EXPECT_EQ(d.reasons, "Last On 07-01-79");
  EXPECT_EQ(packdecision(user(10, 'N', "791231"), late).verdict, PACK_COPIED);

  // Only the expiry criterion is set: 231231 lies before 01-01-24 and gives a reason, while 000000
  // gives none.
  PackCriteria e;
  e.expiredbefore = datetodays("01-01-24");
  UserRecord r = user(10, 'N', "240701");
  std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, "231231", 6);
  EXPECT_EQ(packdecision(r, e).reasons, "Expired 12-31-23");
  std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, "000000", 6);
  EXPECT_EQ(packdecision(r, e).verdict, PACK_COPIED);
}

// today 06-15-24 and earliest 01-01-80 fix the bounds: no parameters leave the cutoff at earliest,
// and a SINC after today is held to today.
TEST(Pack, BatchParameters) {
  DayNum today = datetodays("06-15-24"), earliest = datetodays("01-01-80");
  PackCriteria c;
  ASSERT_EQ(packparams({}, today, earliest, &c), 0);
  EXPECT_EQ(c.cutoff, earliest);
  EXPECT_EQ(c.removedeleted, 0);
  EXPECT_EQ(c.keeplevel, 100);
  ASSERT_EQ(packparams({"DAYS:0"}, today, earliest, &c), 0);
  EXPECT_EQ(c.cutoff, today);
  ASSERT_EQ(packparams({"SINC:01-01-24", "DAYS:90", "REMO", "LOCK", "KEEP:50"}, today, earliest, &c), 0);
  EXPECT_EQ(c.cutoff, today - 90);
  EXPECT_EQ(c.keeplevel, 50);
  EXPECT_EQ(c.removedeleted + c.keeplocked, 2);
  ASSERT_EQ(packparams({"SINC:12-31-30"}, today, earliest, &c), 0);
  EXPECT_EQ(c.cutoff, today);
  // 9999 days is "no days criterion", as on the form: not a cut-off in 1997.
  ASSERT_EQ(packparams({"DAYS:9999"}, today, earliest, &c), 0);
  EXPECT_EQ(c.cutoff, earliest);
  ASSERT_EQ(packparams({"SINC:01-01-24", "DAYS:9999"}, today, earliest, &c), 0);
  EXPECT_EQ(c.cutoff, datetodays("01-01-24"));
  // 9998 days back still lies after earliest, so it is taken unclamped.
  ASSERT_EQ(packparams({"DAYS:9998"}, today, earliest, &c), 0);
  EXPECT_EQ(c.cutoff, today - 9998);
  // A value missing or not a number refuses the pack instead of meaning 0.
  for (const char* bad : {"DAYS", "DAYS:", "DAYS:9O", "KEEP:256", "SINC:13-45-24", "EXPD:NEVER"})
    EXPECT_EQ(packparams({bad}, today, earliest, &c), -1) << bad;
}

// Each readable date must survive a read and a write unchanged; 000000 reads as 0, and impossible
// days, blanks and punctuation read as -1.
TEST(RecordDates, ReadAndWrite) {
  UserRecord r;
  std::memset(r.raw, ' ', sizeof r.raw);
  // The window's last days too: past what a 16-bit day number holds.
  for (const char* text : {"991231", "050101", "790605", "790606", "791231", "800101"}) {
    std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, text, 6);
    long d = recorddate(r, U_REGEXPDATE);
    ASSERT_GT(d, 0) << text;
    setrecorddate(r, U_REGEXPDATE, static_cast<DayNum>(d));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.raw) + userfield(U_REGEXPDATE).offset, 6), text);
  }
  std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, "000000", 6);
  EXPECT_EQ(recorddate(r, U_REGEXPDATE), 0);
  for (const char* bad : {"991331", "990230", "      ", "99-1-1"}) {
    std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, bad, 6);
    EXPECT_EQ(recorddate(r, U_REGEXPDATE), -1) << bad;
  }
}

}  // namespace
