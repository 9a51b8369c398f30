/*
 * Tests pin the user view's editing rules against an odd record. Unpacking and packing back an
 * unedited view leaves every byte as it was. Editing one field rewrites only that field's byte
 * range. A name edit reports the old and new first letters. Dates convert both ways, a new user's
 * defaults land in the record, and expiration states change at 0, 30 and 31 days. A pack that
 * rewrote an untouched field would show up here as a changed byte.
 */
#include "sysmgr/userview.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lib/daynum.h"

namespace {

// A record as a node might leave it: lower-case letters, an odd date, bytes
// in the unused areas and NULs in a comment.
UserRecord oddrecord() {
  // Every byte first gets the pattern i*7+3 (byte 2 holds 17), so a byte a pack rewrites without
  // cause no longer matches the copy taken in each test.
  UserRecord r;
  for (int i = 0; i < USERRECSIZE; i++) r.raw[i] = uint8_t(i * 7 + 3);
  setusertext(r, U_NAME, "SMITH JOHN");
  setusertext(r, U_CITY, "Springfield");
  // Base and edited view both unpack this date to the same value, so packuser sees no difference
  // and leaves the impossible month in place.
  std::memcpy(r.raw + userfield(U_LASTDATEON).offset, "991332", 6);  // no such day
  std::memcpy(r.raw + userfield(U_REGEXPDATE).offset, "000000", 6);
  std::memcpy(r.raw + userfield(U_LASTDIRDATE).offset, "250102", 6);
  std::memset(r.raw + userfield(U_COMMENT1).offset + 3, 0, 4);
  r.raw[userfield(U_EXPERTMODE).offset] = 'x';
  setuserbyte(r, U_SECURITY, 20);
  return r;
}

TEST(UserView, UntouchedViewWritesNothing) {
  UserRecord r = oddrecord(), before = r;
  UserView v, base;
  unpackuser(r, &base);
  // The edited view starts as a copy of base; packuser compares the two field by field, so only
  // what the edit touched reaches the record.
  v = base;
  PackResult p = packuser(v, base, &r);
  EXPECT_FALSE(p.changed);
  EXPECT_EQ(std::memcmp(r.raw, before.raw, USERRECSIZE), 0);
}

TEST(UserView, OnlyTheChangedFieldsBytesChange) {
  struct Case {
    const char* what;
    void (*edit)(UserView*);
    int id;
  } cases[] = {
      {"security", [](UserView* v) { v->security = 100; }, U_SECURITY},
      {"city", [](UserView* v) { std::strcpy(v->city, "BOSTON"); }, U_CITY},
      {"expiry", [](UserView* v) { v->regexpdate = datetodays("01-02-27"); }, U_REGEXPDATE},
      {"uploads", [](UserView* v) { v->uploads = 65535; }, U_UPLOADS},
      {"total", [](UserView* v) { v->totalupbytes = 1234567; }, U_TOTALUPBYTES},
      {"pointer", [](UserView* v) { v->lastmsgread[39] = 77; }, U_LASTMSGREAD},
      {"scan", [](UserView* v) { v->userscan[9] = v->userscan[9] == 'X' ? ' ' : 'X'; }, U_USERSCAN},
      {"deleted", [](UserView* v) { v->deleted = !v->deleted; }, U_DELETED},
  };
  for (const Case& c : cases) {
    UserRecord r = oddrecord(), before = r;
    UserView v, base;
    unpackuser(r, &base);
    v = base;
    c.edit(&v);
    PackResult p = packuser(v, base, &r);
    EXPECT_TRUE(p.changed) << c.what;
    EXPECT_FALSE(p.namechanged) << c.what;
    const UserField& f = userfield(c.id);
    for (int i = 0; i < USERRECSIZE; i++)
      if (i < f.offset || i >= f.offset + f.width) {
        // Every byte outside offset..offset+width must equal the original; ASSERT ends this case
        // at the first stray byte, naming the case and the byte.
        ASSERT_EQ(r.raw[i], before.raw[i]) << c.what << " byte " << i;
      }
    // Read back, the record holds the edited value.
    UserView again;
    // The record is unpacked again and packed against the edited view; no change means the written
    // bytes read back as exactly the edited value.
    unpackuser(r, &again);
    UserRecord copy = r;
    EXPECT_FALSE(packuser(again, v, &copy).changed) << c.what;
  }
}

TEST(UserView, NameChangeTellsBothLetters) {
  UserRecord r = oddrecord();
  UserView v, base;
  unpackuser(r, &base);
  v = base;
  std::strcpy(v.name, "JONES JOHN");
  PackResult p = packuser(v, base, &r);
  EXPECT_TRUE(p.namechanged);
  // 'S' and 'J' are the first bytes of "SMITH JOHN" and "JONES JOHN".
  EXPECT_EQ(p.oldletter, 'S');
  EXPECT_EQ(p.newletter, 'J');
  EXPECT_EQ(usertext(r, U_NAME), "JONES JOHN");
}

TEST(UserView, DatesAndNewUsers) {
  uint8_t d[6];
  daystoyymmdd(0, d);
  EXPECT_EQ(std::memcmp(d, "000000", 6), 0);
  DayNum day = datetodays("12-25-88");
  daystoyymmdd(day, d);
  // 12-25-88 is written year, month, day: "881225", and reading it back gives the same day number.
  EXPECT_EQ(std::memcmp(d, "881225", 6), 0);
  EXPECT_EQ(yymmddtodays(d), day);

  UserView v;
  DayNum today = datetodays("03-04-26");
  // "XX  X" marks conferences 0, 1 and 4; the loop below expects those set and conference 2 clear
  // in all three conference sets.
  newuserview(&v, today, "XX  X");
  UserRecord r;
  packnewuser(v, &r);
  // Today, 03-04-26, is stored as "260304", and the empty expiry as "000000".
  EXPECT_EQ(std::memcmp(r.raw + userfield(U_LASTDATEON).offset, "260304", 6), 0);
  EXPECT_EQ(std::memcmp(r.raw + userfield(U_REGEXPDATE).offset, "000000", 6), 0);
  EXPECT_EQ(getuserbyte(r, U_PAGELEN), 23);
  EXPECT_EQ(usertext(r, U_LASTTIMEON), "00:00");
  for (int id : {U_REGCONFS, U_EXPCONFS, U_USERSCAN}) {
    EXPECT_TRUE(getuserconf(r, id, 0) && getuserconf(r, id, 1) && getuserconf(r, id, 4));
    EXPECT_FALSE(getuserconf(r, id, 2));
  }
  EXPECT_EQ(r.raw[userfield(U_DELETED).offset], 'N');
  EXPECT_EQ(getuserlong(r, U_TOTALDNBYTES), 0);
}

TEST(UserView, ExpirationStates) {
  DayNum today = datetodays("06-15-26");
  EXPECT_EQ(expirationstate(0, today), 0);
  // An expiry on today already counts as expired (3); 30 days ahead is still "within 30 days" (2)
  // and 31 ahead is "later" (1).
  EXPECT_EQ(expirationstate(today, today), 3);
  EXPECT_EQ(expirationstate(today - 1, today), 3);
  EXPECT_EQ(expirationstate(today + 12, today), 2);
  EXPECT_EQ(expirationstate(today + 30, today), 2);
  EXPECT_EQ(expirationstate(today + 31, today), 1);
}

}  // namespace
