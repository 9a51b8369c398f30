/*
 * Tests the conference adjustments on records built in memory. groupchange is checked inserting or
 * clearing a run of conferences only for users whose security lies in the range. groupcheck,
 * movecheck and groupparams are checked refusing settings that cannot be carried out. movechange
 * is checked shifting registration, the last conference and read pointers from one conference to
 * another. Each case starts from a zeroed record with only its security set, applies one change
 * and reads back the first twelve conference bits as a picture string.
 */
#include "sysmgr/confadjust.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// All bytes are zero, so every conference bit and read pointer starts clear and only the security
// byte differs between test users.
UserRecord user(int security) {
  UserRecord r;
  std::memset(r.raw, 0, sizeof r.raw);
  setuserbyte(r, U_SECURITY, security);
  return r;
}

// Conferences 0-11 of one set, 'X' for set and '.' for clear: ".....XXX...." means 5, 6 and 7 are
// set.
std::string confs(const UserRecord& r, int id) {
  std::string s;
  for (int c = 0; c < 12; c++) s += getuserconf(r, id, c) ? 'X' : '.';
  return s;
}

TEST(GroupConference, InsertRemoveAndRange) {
  GroupSettings g;
  g.insert = 1;
  g.first = 5;
  g.last = 7;
  g.main = 1;
  g.low = 10;
  g.high = 20;
  // Levels 10 and 20 are the range's ends and are included, while 9 and 21 just outside get
  // nothing. Only the main set was chosen, so the expired set stays clear for all four.
  for (int level : {10, 20, 21, 9}) {
    UserRecord r = user(level);
    groupchange(&r, g);
    EXPECT_EQ(confs(r, U_REGCONFS), level >= 10 && level <= 20 ? ".....XXX...." : "............") << level;
    EXPECT_EQ(confs(r, U_EXPCONFS), "............");
  }
  // A removal with the scan set and reset chosen: conference 6 lies in 5-7, so its scan bit is
  // cleared and its pointer of 1234 goes to 0.
  UserRecord r = user(15);
  setuserconf(r, U_USERSCAN, 6, true);
  setlastmsgread(r, 6, 1234);
  g.insert = 0;
  g.main = 0;
  g.scan = 1;
  g.reset = 1;
  groupchange(&r, g);
  EXPECT_EQ(confs(r, U_USERSCAN), "............");
  EXPECT_EQ(getlastmsgread(r, 6), 0);
}

TEST(GroupConference, RefusedSettings) {
  GroupSettings g;
  g.main = 1;
  g.high = 100;
  // Removing conference 0 from the main set for levels 0-100 is accepted.
  EXPECT_EQ(groupcheck(g, 9, true), nullptr);
  GroupSettings bad = g;
  bad.first = 3;
  bad.last = 1;
  EXPECT_NE(groupcheck(bad, 9, true), nullptr);
  // Above the board's highest conference: an insertion is refused, a
  // removal clears what records still hold there; 40 is beyond any record.
  bad = g;
  bad.last = 10;
  EXPECT_EQ(groupcheck(bad, 9, true), nullptr);
  bad.insert = 1;
  // Conference 10 lies above the highest of 9, which only an insertion refuses.
  EXPECT_STREQ(groupcheck(bad, 9, true), "Conference 10 is above the board's highest, 9");
  bad.first = 39;
  bad.last = 39;
  bad.insert = 0;
  EXPECT_EQ(groupcheck(bad, 9, true), nullptr);
  bad.last = 40;
  EXPECT_NE(groupcheck(bad, 9, true), nullptr);
  bad = g;
  bad.low = 50;
  bad.high = 40;
  EXPECT_NE(groupcheck(bad, 9, true), nullptr);
  bad = g;
  bad.main = 0;
  // With no set chosen the settings are refused in batch but accepted when batch is false.
  EXPECT_NE(groupcheck(bad, 9, true), nullptr);
  EXPECT_EQ(groupcheck(bad, 9, false), nullptr);

  GroupSettings p;
  ASSERT_EQ(groupparams({"INSE", "MAIN", "LAST:2"}, &p), 0);
  EXPECT_EQ(p.insert, 1);
  EXPECT_EQ(p.last, 2);
  EXPECT_EQ(p.low, 0);
  EXPECT_EQ(p.high, 0);  // the batch range is 0-0 unless given
  // FIRS without a value, a conference past 39, a level past 255 and a level that is not a number
  // are each refused.
  for (const char* v : {"FIRS", "LAST:40", "HIGH:256", "LOWS:x"}) EXPECT_EQ(groupparams({v}, &p), -1) << v;
}

// User in is registered in conference 2 and user out is not. Scan is left unchosen, so the scan
// bit at 2 must stay where it is.
TEST(MoveConference, OnlyRegisteredUsersAndPointers) {
  MoveSettings m;
  m.from = 2;
  m.to = 9;
  m.setlast = 1;
  m.movepointer = 1;
  m.scan = 0;
  UserRecord in = user(50), out = user(50);
  setuserconf(in, U_REGCONFS, 2, true);
  setuserconf(in, U_USERSCAN, 2, true);
  setlastmsgread(in, 2, 77);
  setlastmsgread(out, 2, 5);
  movechange(&in, m);
  movechange(&out, m);
  EXPECT_EQ(confs(in, U_REGCONFS), ".........X..");
  EXPECT_EQ(confs(in, U_USERSCAN), "..X.........");  // the scan set was not chosen
  EXPECT_EQ(getuserbyte(in, U_LASTCONF), 9);
  // setlast applies only to a registered user, so out keeps last conference 0.
  EXPECT_EQ(getuserbyte(out, U_LASTCONF), 0);
  EXPECT_EQ(getlastmsgread(in, 9), 77);
  // The pointer of 77 went to 9 and the one left at 2 was cleared.
  EXPECT_EQ(getlastmsgread(in, 2), 0);
  EXPECT_EQ(getlastmsgread(out, 9), 5);  // pointers move whether registered or not

  MoveSettings self = m;
  self.to = 2;
  EXPECT_NE(movecheck(self), nullptr);
  EXPECT_EQ(movecheck(m), nullptr);
  MoveSettings gone = m;  // out of a conference the board no longer has
  gone.from = 39;
  // movecheck takes no highest conference, so any 0-39 is accepted, and 40 is refused as either
  // end.
  EXPECT_EQ(movecheck(gone), nullptr);
  gone.from = 40;
  EXPECT_NE(movecheck(gone), nullptr);
  gone.from = 2;
  gone.to = 40;
  EXPECT_NE(movecheck(gone), nullptr);
}

}  // namespace
