/*
 * Tests the user-record helpers on raw bytes. It checks that the field layout tiles the record,
 * and the record count and offset arithmetic. It converts between 32-bit integers and the 4- and
 * 8-byte mbf forms both ways, reads and writes text, word, byte and long fields, and handles
 * conference bit sets and last-read entries. It packs index entries and checks index file names,
 * letters and name order.
 */
#include "config/userrecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(UserRecord, LayoutCoversTheRecordWithoutGaps) {
  // Each field must start where the previous one ended, so the widths added in id order must come
  // to USERRECSIZE.
  int at = 0;
  for (int id = 0; id < USERFIELDS; id++) {
    EXPECT_EQ(userfield(id).offset, at) << userfield(id).name;
    at += userfield(id).width;
  }
  EXPECT_EQ(at, USERRECSIZE);
  EXPECT_EQ(userrecordcount(1000), 2);
  // Only whole records count: 399 bytes hold none.
  EXPECT_EQ(userrecordcount(399), 0);
  EXPECT_EQ(userrecordoffset(3), 800);
}

TEST(UserRecord, MbfValues) {
  struct Case {
    uint8_t bytes[4];
    int32_t value;
  } singles[] = {
      {{0, 0, 0, 0x81}, 1}, {{0, 0, 0, 0}, 0}, {{0, 0, 0x80, 0x81}, -1},
      {{0, 0, 0x20, 0x84}, 10}, {{0, 0x40, 0x1C, 0x8E}, 10000},
  };
  // Each case is checked both ways: bytes to value, then value back to the same four bytes.
  for (const Case& c : singles) {
    EXPECT_EQ(mbftolong(c.bytes, 4), c.value);
    uint8_t out[4];
    longtombf(c.value, out, 4);
    EXPECT_EQ(memcmp(out, c.bytes, 4), 0) << c.value;
  }
  // Doubles hold every 32-bit value; singles keep the top 24 bits.
  for (int32_t v : {1, -1, 2, 255, 65536, 1000000, 123456789, INT32_MAX, INT32_MIN}) {
    uint8_t d[8];
    longtombf(v, d, 8);
    EXPECT_EQ(mbftolong(d, 8), v);
  }
  uint8_t s[4];
  // 16777217 needs 25 bits, so the 4-byte form loses the lowest one and reads back as 16777216.
  longtombf(16777217, s, 4);
  EXPECT_EQ(mbftolong(s, 4), 16777216);
  // Fractions truncate; exponents beyond 32 bits saturate.
  uint8_t half[4] = {0, 0, 0, 0x80}, huge[4] = {0, 0, 0, 0xF0}, hugeneg[4] = {0, 0, 0x80, 0xF0};
  EXPECT_EQ(mbftolong(half, 4), 0);
  EXPECT_EQ(mbftolong(huge, 4), INT32_MAX);
  EXPECT_EQ(mbftolong(hugeneg, 4), INT32_MIN);
}

TEST(UserRecord, FieldsAndConferenceSets) {
  UserRecord u;
  memset(u.raw, 0, sizeof u.raw);
  setusertext(u, U_NAME, "A NAME MUCH LONGER THAN TWENTY-FIVE");
  // Text longer than the field is cut to the field's 25 bytes, and the setter leaves the byte at
  // 25 untouched.
  EXPECT_EQ(usertext(u, U_NAME), "A NAME MUCH LONGER THAN T");
  EXPECT_EQ(u.raw[25], 0);
  setusertext(u, U_CITY, "DALLAS");
  char city[25];
  getusertext(u, U_CITY, city);
  // The getter returns the field padded with blanks to fill the buffer, less its terminator.
  EXPECT_STREQ(city, "DALLAS                  ");
  setuserword(u, U_TIMESON, 0x1234);
  // Words are stored low byte first.
  EXPECT_EQ(u.raw[108], 0x34);
  EXPECT_EQ(u.raw[109], 0x12);
  setuserbyte(u, U_SECURITY, 300);
  // A byte field keeps only the low 8 bits: 300 - 256 = 44.
  EXPECT_EQ(getuserbyte(u, U_SECURITY), 44);

  setuserconf(u, U_REGCONFS, 0, true);
  setuserconf(u, U_REGCONFS, 9, true);
  setuserconf(u, U_REGCONFS, 40, true);  // cannot be recorded
  const uint8_t want[5] = {0x01, 0x02, 0, 0, 0};
  // Conference n sets bit n%8 of byte n/8. For 0 that is 0x01 in the first byte, and for 9 it is
  // 0x02 in the second. 40 is past the five bytes and changes nothing, not even byte 198.
  EXPECT_EQ(memcmp(u.raw + 193, want, 5), 0);
  EXPECT_EQ(u.raw[198], 0);
  EXPECT_TRUE(getuserconf(u, U_REGCONFS, 9));
  EXPECT_FALSE(getuserconf(u, U_REGCONFS, 8));
  setuserconf(u, U_REGCONFS, 39, true);
  // 39 is the highest conference the set holds, and getuserconfs returns the set as one 64-bit
  // mask.
  EXPECT_EQ(getuserconfs(u, U_REGCONFS), (uint64_t(1) << 39) | (1u << 9) | 1u);

  setlastmsgread(u, 39, 1);
  // Each conference has a 4-byte last-read entry from byte 225, and its top byte 0x81 matches the
  // 4-byte form of 1 tested above.
  EXPECT_EQ(u.raw[225 + 39 * 4 + 3], 0x81);
  EXPECT_EQ(getlastmsgread(u, 39), 1);
  setuserlong(u, U_TOTALUPBYTES, -1);
  EXPECT_EQ(getuserlong(u, U_TOTALUPBYTES), -1);
}

TEST(UserRecord, IndexEntries) {
  UserIndexEntry e;
  e.recno = 0x0102;
  memcpy(e.name, "SMITH JOHN               ", USERNAMESIZE);
  uint8_t raw[USERINDEXSIZE];
  packindexentry(e, raw);
  // The record number is packed low byte first.
  EXPECT_EQ(raw[0], 0x02);
  EXPECT_EQ(raw[1], 0x01);
  UserIndexEntry back;
  unpackindexentry(raw, &back);
  EXPECT_EQ(back.recno, 0x0102);
  EXPECT_EQ(memcmp(back.name, e.name, USERNAMESIZE), 0);
  EXPECT_EQ(indexfilename("C:\\QVX\\", 'S'), "C:\\QVX\\qvxndx.S");
  EXPECT_EQ(indexletter("SMITH"), 'S');
  // Only an upper-case first letter picks an index file; a digit or lower case gives 0.
  EXPECT_EQ(indexletter("2ND"), 0);
  EXPECT_EQ(indexletter("smith"), 0);
  // Bytes above 127 sort after letters, as unsigned bytes do.
  char a[25], b[25];
  memset(a, ' ', 25);
  memset(b, ' ', 25);
  a[0] = 'Z';
  b[0] = static_cast<char>(0x80);
  EXPECT_LT(compareindexnames(a, b), 0);
}

}  // namespace
