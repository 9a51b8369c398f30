// The users file record layout and the name index entries.
#include "config/userrecord.h"

#include <cstring>

namespace {

// One row per UserFieldId, in the same order: each offset is the previous offset plus its width,
// ending at 385 + 15 = 400, so resizing, adding or removing a row shifts every later offset and
// must keep the total at USERRECSIZE. lastmsgread's 160 bytes are 40 four-byte singles.
const UserField fields[USERFIELDS] = {
    {0, 25, UF_TEXT, "name", "Name"},
    {25, 24, UF_TEXT, "city", "City"},
    {49, 12, UF_TEXT, "password", "Password"},
    {61, 13, UF_TEXT, "busphone", "B/D Phone"},
    {74, 13, UF_TEXT, "homephone", "H/V Phone"},
    {87, 6, UF_DATE, "lastdateon", "Last Date On"},
    {93, 5, UF_TEXT, "lasttimeon", "Last Time On"},
    {98, 1, UF_CHAR, "expertmode", "Expert"},
    {99, 1, UF_CHAR, "protocol", "Protocol"},
    {100, 1, UF_RESERVED, "", ""},
    {101, 6, UF_DATE, "lastdirdate", "Last DIR Listing"},
    {107, 1, UF_BYTE, "security", "Security"},
    {108, 2, UF_WORD, "timeson", "Number Times On"},
    {110, 1, UF_BYTE, "pagelen", "Page Len"},
    {111, 2, UF_WORD, "uploads", "Number Uploads"},
    {113, 2, UF_WORD, "downloads", "Number Downloads"},
    {115, 8, UF_DOUBLE, "dailydnbytes", "Daily Download"},
    {123, 30, UF_TEXT, "comment1", "Comment1"},
    {153, 30, UF_TEXT, "comment2", "Comment2"},
    {183, 2, UF_WORD, "elapsedtime", "Elapsed Time On"},
    {185, 6, UF_DATE, "regexpdate", "Reg Ex Date"},
    {191, 1, UF_BYTE, "expiredsec", "Expired Sec"},
    {192, 1, UF_BYTE, "lastconf", "Last in Conf #"},
    {193, 5, UF_CONFSET, "regconfs", "Conferences"},
    {198, 5, UF_CONFSET, "expconfs", "Expired Cnf"},
    {203, 5, UF_CONFSET, "userscan", "User Scans"},
    {208, 8, UF_DOUBLE, "totaldnbytes", "Total Download"},
    {216, 8, UF_DOUBLE, "totalupbytes", "Total Upload"},
    {224, 1, UF_CHAR, "deleted", "Delete User"},
    {225, 160, UF_SINGLES, "lastmsgread", "Last Message Read in each Conference"},
    {385, 15, UF_RESERVED, "", ""},
};

}  // namespace

const UserField* userfields() { return fields; }

// A file of 1,000 bytes holds 2 records, the last 200 bytes being none; a size of 0 or below gives
// 0.
long userrecordcount(long filesize) { return filesize > 0 ? filesize / USERRECSIZE : 0; }

void getusertext(const UserRecord& rec, int id, char* dest) {
  // id indexes the table unchecked, here and in every accessor below that takes one: it must be
  // below USERFIELDS.
  const UserField& f = fields[id];
  memcpy(dest, rec.raw + f.offset, f.width);
  dest[f.width] = 0;
}

void setusertext(UserRecord& rec, int id, const char* text) {
  const UserField& f = fields[id];
  // strnlen stops at width, so a longer text is cut and the rest of the field filled with blanks.
  size_t n = strnlen(text, f.width);
  memcpy(rec.raw + f.offset, text, n);
  memset(rec.raw + f.offset + n, ' ', f.width - n);
}

std::string usertext(const UserRecord& rec, int id) {
  const UserField& f = fields[id];
  std::string s(reinterpret_cast<const char*>(rec.raw + f.offset), f.width);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int getuserbyte(const UserRecord& rec, int id) { return rec.raw[fields[id].offset]; }

void setuserbyte(UserRecord& rec, int id, int value) {
  rec.raw[fields[id].offset] = static_cast<uint8_t>(value);
}

int getuserword(const UserRecord& rec, int id) {
  const uint8_t* p = rec.raw + fields[id].offset;
  // Low byte first: bytes 0x2C 0x01 read as 300.
  return p[0] | (p[1] << 8);
}

void setuserword(UserRecord& rec, int id, int value) {
  uint8_t* p = rec.raw + fields[id].offset;
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

int32_t mbftolong(const uint8_t* mbf, int bytes) {
  const int mbytes = bytes - 1;
  const int mbits = mbytes * 8;
  // The last byte is the exponent, 0 meaning zero; the bytes before it are a little-endian
  // mantissa whose top bit holds the sign in place of the leading 1, which is put back before
  // shifting.
  int exponent = mbf[mbytes];
  if (exponent == 0) return 0;
  uint64_t mant = 0;
  for (int i = mbytes - 1; i >= 0; i--) mant = (mant << 8) | mbf[i];
  const uint64_t top = uint64_t{1} << (mbits - 1);
  bool negative = (mant & top) != 0;
  mant |= top;
  // Exponent 128 or less means no bits before the point, so values below 1 truncate to 0. A single
  // holding 300 has exponent 137: intbits 9, and the 24-bit mantissa shifts right by 15.
  int intbits = exponent - 128;  // bits before the binary point
  if (intbits <= 0) return 0;
  uint64_t magnitude;
  if (intbits > 32) {
    magnitude = uint64_t{1} << 32;  // saturates below
  } else if (intbits <= mbits) {
    magnitude = mant >> (mbits - intbits);
  } else {
    magnitude = mant << (intbits - mbits);
  }
  // A negative magnitude of 2^31 or more gives INT32_MIN, a positive one above INT32_MAX gives
  // INT32_MAX.
  if (negative) return magnitude >= (uint64_t{1} << 31) ? INT32_MIN : -static_cast<int32_t>(magnitude);
  return magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
}

void longtombf(int32_t value, uint8_t* mbf, int bytes) {
  const int mbytes = bytes - 1;
  const int mbits = mbytes * 8;
  memset(mbf, 0, static_cast<size_t>(bytes));
  // Zero is stored as all-zero bytes, exponent included.
  if (value == 0) return;
  bool negative = value < 0;
  // Negating in 64 bits turns INT32_MIN into 2^31 without overflow.
  uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(value))
                                : static_cast<uint64_t>(value);
  magnitude &= 0xFFFFFFFFu;
  // magnitude is not zero here, as __builtin_clzll requires. The top set bit moves to the
  // mantissa's top position and is then replaced by the sign; the exponent is 129 + high, so 1 is
  // mantissa 0 with exponent 129.
  int high = 63 - __builtin_clzll(magnitude);
  // In a single's 24 mantissa bits, a value of 2^24 or more is shifted right and loses its low
  // bits.
  uint64_t mant = high <= mbits - 1 ? magnitude << (mbits - 1 - high) : magnitude >> (high - (mbits - 1));
  const uint64_t top = uint64_t{1} << (mbits - 1);
  mant &= ~top;
  if (negative) mant |= top;
  for (int i = 0; i < mbytes; i++) mbf[i] = static_cast<uint8_t>(mant >> (8 * i));
  mbf[mbytes] = static_cast<uint8_t>(129 + high);
}

int32_t getuserlong(const UserRecord& rec, int id) { return mbftolong(rec.raw + fields[id].offset, 8); }

void setuserlong(UserRecord& rec, int id, int32_t value) { longtombf(value, rec.raw + fields[id].offset, 8); }

int32_t getlastmsgread(const UserRecord& rec, int conf) {
  if (conf < 0 || conf >= CONFSETCONFS) return 0;
  // Entry conf is the 4-byte single at 4 * conf into lastmsgread; conferences outside 0 to 39 read
  // 0 and are not written.
  return mbftolong(rec.raw + fields[U_LASTMSGREAD].offset + 4 * conf, 4);
}

void setlastmsgread(UserRecord& rec, int conf, int32_t value) {
  if (conf < 0 || conf >= CONFSETCONFS) return;
  longtombf(value, rec.raw + fields[U_LASTMSGREAD].offset + 4 * conf, 4);
}

bool getuserconf(const UserRecord& rec, int id, int conf) {
  if (conf < 0 || conf >= CONFSETCONFS) return false;
  // Conference 13 is bit 5 of byte 1.
  return (rec.raw[fields[id].offset + conf / 8] >> (conf % 8)) & 1;
}

uint64_t getuserconfs(const UserRecord& rec, int id) {
  uint64_t set = 0;
  // The 5 bytes become bits 0 to 39, low byte first.
  for (int b = 0; b < CONFSETCONFS / 8; b++) set |= uint64_t(rec.raw[fields[id].offset + b]) << (8 * b);
  return set;
}

void setuserconf(UserRecord& rec, int id, int conf, bool on) {
  if (conf < 0 || conf >= CONFSETCONFS) return;  // conferences 40 and up cannot be recorded
  uint8_t& b = rec.raw[fields[id].offset + conf / 8];
  uint8_t bit = static_cast<uint8_t>(1u << (conf % 8));
  b = on ? (b | bit) : (b & ~bit);
}

void packindexentry(const UserIndexEntry& e, uint8_t* raw27) {
  // Record number low byte first, then the 25 name bytes unchanged.
  raw27[0] = static_cast<uint8_t>(e.recno);
  raw27[1] = static_cast<uint8_t>(e.recno >> 8);
  memcpy(raw27 + 2, e.name, USERNAMESIZE);
}

void unpackindexentry(const uint8_t* raw27, UserIndexEntry* e) {
  e->recno = static_cast<uint16_t>(raw27[0] | (raw27[1] << 8));
  memcpy(e->name, raw27 + 2, USERNAMESIZE);
}

// memcmp compares unsigned bytes, so lower case sorts after every upper-case letter and bytes
// above 127 after both.
int compareindexnames(const char* a25, const char* b25) { return memcmp(a25, b25, USERNAMESIZE); }

std::string indexfilename(const char* userindexdir, char letter) {
  // The directory is joined as given, so it must end with its separator, as "D:\\" does.
  return std::string(userindexdir) + "qvxndx." + letter;
}

char indexletter(const char* name) {
  // Only A to Z count: a lower-case, digit or empty name gives 0.
  char c = name[0];
  return c >= 'A' && c <= 'Z' ? c : 0;
}
