/// The working form of one user record, as the editor's screens and the
/// listings show it: texts, day numbers, plain integers and X/blank strings
/// for the conference sets. Packing writes back only the fields whose value
/// differs from what the record gave, so every byte nobody edited stays as
/// it came (unusual dates, lower-case letters, values a view cannot hold).
#pragma once
#include <cstdint>

#include "config/userrecord.h"
#include "lib/daynum.h"

struct UserView {
  char name[26];
  char city[25];
  char password[13];
  char busphone[14];
  char homephone[14];
  char lasttimeon[6];
  char comment1[31];
  char comment2[31];
  DayNum lastdateon;
  DayNum lastdirdate;
  DayNum regexpdate;
  uint16_t security;
  uint16_t pagelen;
  uint16_t expiredsec;
  uint16_t timeson;
  uint16_t uploads;
  uint16_t downloads;
  uint16_t elapsedtime;
  uint8_t lastconf;
  uint8_t expertmode;  // 1 "Y"
  uint8_t deleted;     // 1 "Y"
  char protocol;
  int32_t dailydnbytes;
  int32_t totaldnbytes;
  int32_t totalupbytes;
  int32_t lastmsgread[CONFSETCONFS];
  char regconfs[CONFSETCONFS + 1];
  char expconfs[CONFSETCONFS + 1];
  char userscan[CONFSETCONFS + 1];
};

// YYMMDD digits as a day number (0 for "000000" or no date).
DayNum yymmddtodays(const uint8_t* yymmdd);
// A day number as YYMMDD, "000000" for 0; out gets 6 bytes.
void daystoyymmdd(DayNum days, uint8_t* out);

void unpackuser(const UserRecord& rec, UserView* view);

struct PackResult {
  bool changed = false;      // some byte of the record differs
  bool namechanged = false;  // one of the first 25 bytes differs
  char oldletter = 0;        // first byte of the name before and after
  char newletter = 0;
};
// Writes into rec the fields whose value in view differs from base (the
// view rec was shown as); the other bytes stay. Tells what changed.
PackResult packuser(const UserView& view, const UserView& base, UserRecord* rec);

// The whole view into rec (every field written), for a new record.
void packnewuser(const UserView& view, UserRecord* rec);

// The view of a new user: everything empty or zero but the dates last on
// and last DIR listing (today), page length 23, time "00:00", and the three
// conference strings from the public conferences.
void newuserview(UserView* view, DayNum today, const char* publicconfs);

// Expiration state against today: 0 none, 1 later, 2 within 30 days,
// 3 expired (today or earlier).
int expirationstate(DayNum regexpdate, DayNum today);
