/// The users file and its name indexes, byte for byte as the board keeps
/// them: 400-byte user records with blank-padded texts, YYMMDD dates, 40-bit
/// conference sets and Microsoft Binary Format reals, and 27-byte index
/// entries in one file per initial letter. The record layout is described
/// once, as a table of offsets, and every access goes through it.
#pragma once
#include <cstdint>
#include <string>

constexpr int USERRECSIZE = 400;
constexpr int USERINDEXSIZE = 27;
constexpr int USERNAMESIZE = 25;
constexpr int CONFSETSIZE = 5;
constexpr int CONFSETCONFS = 40;

enum UserFieldKind : uint8_t {
  UF_TEXT,      // blank-padded text
  UF_DATE,      // YYMMDD digits, "000000" for none
  UF_CHAR,      // one character (Y/N flags, protocol letter)
  UF_BYTE,      // 8-bit unsigned
  UF_WORD,      // 16-bit little-endian
  UF_DOUBLE,    // MBF double, 8 bytes
  UF_CONFSET,   // 40-bit conference set, 5 bytes
  UF_SINGLES,   // 40 MBF singles, one per conference
  UF_RESERVED,  // not ours: copied unchanged
};

// Field numbers: rows of userfields() in record order.
enum UserFieldId {
  U_NAME, U_CITY, U_PASSWORD, U_BUSPHONE, U_HOMEPHONE, U_LASTDATEON, U_LASTTIMEON,
  U_EXPERTMODE, U_PROTOCOL, U_RESERVED1, U_LASTDIRDATE, U_SECURITY, U_TIMESON, U_PAGELEN,
  U_UPLOADS, U_DOWNLOADS, U_DAILYDNBYTES, U_COMMENT1, U_COMMENT2, U_ELAPSEDTIME, U_REGEXPDATE,
  U_EXPIREDSEC, U_LASTCONF, U_REGCONFS, U_EXPCONFS, U_USERSCAN, U_TOTALDNBYTES, U_TOTALUPBYTES,
  U_DELETED, U_LASTMSGREAD, U_RESERVED2,
  USERFIELDS
};

struct UserField {
  uint16_t offset;
  uint16_t width;
  uint8_t kind;
  const char* name;
  const char* label;  // the users file editor's label ("" for the unused areas)
};

const UserField* userfields();
inline const UserField& userfield(int id) { return userfields()[id]; }

// One record exactly as on disk.
struct UserRecord {
  uint8_t raw[USERRECSIZE];
};

// Record n (from 1) starts at (n - 1) * 400; a trailing partial record is none.
long userrecordcount(long filesize);
inline long userrecordoffset(long n) { return (n - 1) * USERRECSIZE; }

// Text fields: dest gets width characters, trailing blanks kept, NUL-terminated
// (room for width + 1). set pads with blanks and cuts a longer text.
void getusertext(const UserRecord& rec, int id, char* dest);
void setusertext(UserRecord& rec, int id, const char* text);
std::string usertext(const UserRecord& rec, int id);  // trailing blanks cut

int getuserbyte(const UserRecord& rec, int id);
void setuserbyte(UserRecord& rec, int id, int value);  // keeps the low 8 bits
int getuserword(const UserRecord& rec, int id);
void setuserword(UserRecord& rec, int id, int value);  // keeps the low 16 bits

// MBF reals of UF_DOUBLE fields, and entry c of lastmsgread.
int32_t getuserlong(const UserRecord& rec, int id);
void setuserlong(UserRecord& rec, int id, int32_t value);
int32_t getlastmsgread(const UserRecord& rec, int conf);
void setlastmsgread(UserRecord& rec, int conf, int32_t value);

// Conference sets: conference c is bit (c mod 8) of byte (c div 8).
bool getuserconf(const UserRecord& rec, int id, int conf);
// The whole set, conference c as bit c.
uint64_t getuserconfs(const UserRecord& rec, int id);
void setuserconf(UserRecord& rec, int id, int conf, bool on);

// Microsoft Binary Format: bytes is 4 (single) or 8 (double). Whole numbers,
// truncated on the way in; values beyond 32 bits saturate.
int32_t mbftolong(const uint8_t* mbf, int bytes);
void longtombf(int32_t value, uint8_t* mbf, int bytes);

// A name index entry: record number (from 1) and the 25 name bytes.
struct UserIndexEntry {
  uint16_t recno;
  char name[USERNAMESIZE];  // blank-padded, no terminator
};
void packindexentry(const UserIndexEntry& e, uint8_t* raw27);
void unpackindexentry(const uint8_t* raw27, UserIndexEntry* e);
// Index order: the 25 name bytes compared as unsigned bytes.
int compareindexnames(const char* a25, const char* b25);

// The index file of an initial letter: userindexdir + "qvxndx." + letter.
std::string indexfilename(const char* userindexdir, char letter);
// The letter a name is indexed under, or 0 when it is in no index.
char indexletter(const char* name);
