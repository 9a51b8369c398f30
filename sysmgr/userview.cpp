// Record to view and back, field by field through the record layout.
#include "sysmgr/userview.h"

#include <cstdio>
#include <cstring>

#include "lib/daynum.h"

namespace {

const uint8_t* at(const UserRecord& rec, int id) { return rec.raw + userfield(id).offset; }
uint8_t* at(UserRecord* rec, int id) { return rec->raw + userfield(id).offset; }

// One character per conference, 'X' when set and blank otherwise. The terminator is at
// CONFSETCONFS, so out needs CONFSETCONFS+1 bytes.
void confstring(const UserRecord& rec, int id, char* out) {
  for (int c = 0; c < CONFSETCONFS; c++) out[c] = getuserconf(rec, id, c) ? 'X' : ' ';
  out[CONFSETCONFS] = 0;
}

// Only 'X' sets a conference; any other character clears it. s must hold CONFSETCONFS characters.
void setconfstring(UserRecord* rec, int id, const char* s) {
  for (int c = 0; c < CONFSETCONFS; c++) setuserconf(*rec, id, c, s[c] == 'X');
}

// A text field of the view next to its record field: both blank-padded to
// the field's width, so "ABC" and "ABC  " are the same value.
bool sametext(const char* a, const char* b, int width) {
  char pa[64], pb[64];
  // "%-*.*s" both pads and cuts to the width. "ABC" at width 5 becomes "ABC  ", and characters
  // past the width are ignored. Widths must stay under the 64-byte buffers.
  std::snprintf(pa, sizeof pa, "%-*.*s", width, width, a);
  std::snprintf(pb, sizeof pb, "%-*.*s", width, width, b);
  return std::strcmp(pa, pb) == 0;
}

}  // namespace

DayNum yymmddtodays(const uint8_t* d) {
  // Record dates are YYMMDD, and datetodays takes MM-DD-YY: "991231" becomes "12-31-99".
  char text[9] = {char(d[2]), char(d[3]), '-', char(d[4]), char(d[5]), '-', char(d[0]), char(d[1]), 0};
  // "000000" means no date and maps to day 0, which is never passed to datetodays.
  if (std::memcmp(d, "000000", 6) == 0) return 0;
  return datetodays(text);
}

// The inverse of yymmddtodays. Day 0 writes "000000"; otherwise "12-31-99" from daystodate becomes
// "991231".
void daystoyymmdd(DayNum days, uint8_t* out) {
  if (days == 0) {
    std::memcpy(out, "000000", 6);
    return;
  }
  const char* t = daystodate(days);  // MM-DD-YY
  const char yymmdd[6] = {t[6], t[7], t[0], t[1], t[3], t[4]};
  std::memcpy(out, yymmdd, 6);
}

void unpackuser(const UserRecord& rec, UserView* v) {
  // Zeroing first leaves every string terminated and every field not read below at 0.
  std::memset(v, 0, sizeof *v);
  getusertext(rec, U_NAME, v->name);
  getusertext(rec, U_CITY, v->city);
  getusertext(rec, U_PASSWORD, v->password);
  getusertext(rec, U_BUSPHONE, v->busphone);
  getusertext(rec, U_HOMEPHONE, v->homephone);
  getusertext(rec, U_LASTTIMEON, v->lasttimeon);
  getusertext(rec, U_COMMENT1, v->comment1);
  getusertext(rec, U_COMMENT2, v->comment2);
  v->lastdateon = yymmddtodays(at(rec, U_LASTDATEON));
  v->lastdirdate = yymmddtodays(at(rec, U_LASTDIRDATE));
  v->regexpdate = yymmddtodays(at(rec, U_REGEXPDATE));
  v->security = uint16_t(getuserbyte(rec, U_SECURITY));
  v->pagelen = uint16_t(getuserbyte(rec, U_PAGELEN));
  v->expiredsec = uint16_t(getuserbyte(rec, U_EXPIREDSEC));
  v->lastconf = uint8_t(getuserbyte(rec, U_LASTCONF));
  v->timeson = uint16_t(getuserword(rec, U_TIMESON));
  v->uploads = uint16_t(getuserword(rec, U_UPLOADS));
  v->downloads = uint16_t(getuserword(rec, U_DOWNLOADS));
  v->elapsedtime = uint16_t(getuserword(rec, U_ELAPSEDTIME));
  // Only 'Y' reads as true; any other byte, blank included, is false.
  v->expertmode = *at(rec, U_EXPERTMODE) == 'Y';
  v->deleted = *at(rec, U_DELETED) == 'Y';
  // A control byte shows as the blank a field would read back from the
  // screen, so an untouched record does not count as changed.
  v->protocol = *at(rec, U_PROTOCOL) < 0x20 ? ' ' : char(*at(rec, U_PROTOCOL));
  v->dailydnbytes = getuserlong(rec, U_DAILYDNBYTES);
  v->totaldnbytes = getuserlong(rec, U_TOTALDNBYTES);
  v->totalupbytes = getuserlong(rec, U_TOTALUPBYTES);
  for (int c = 0; c < CONFSETCONFS; c++) v->lastmsgread[c] = getlastmsgread(rec, c);
  confstring(rec, U_REGCONFS, v->regconfs);
  confstring(rec, U_EXPCONFS, v->expconfs);
  confstring(rec, U_USERSCAN, v->userscan);
}

// v is the edited view and b the view as unpacked before editing. Only fields that differ between
// them are written. Record bytes the view does not hold, and fields left unchanged, keep their
// exact bytes. The result compares the whole record, and separately its first USERNAMESIZE bytes,
// before and after.
PackResult packuser(const UserView& v, const UserView& b, UserRecord* rec) {
  UserRecord before = *rec;
  struct Text {
    int id;
    const char* now;
    const char* was;
  } texts[] = {
      {U_NAME, v.name, b.name},           {U_CITY, v.city, b.city},
      {U_PASSWORD, v.password, b.password}, {U_BUSPHONE, v.busphone, b.busphone},
      {U_HOMEPHONE, v.homephone, b.homephone}, {U_LASTTIMEON, v.lasttimeon, b.lasttimeon},
      {U_COMMENT1, v.comment1, b.comment1}, {U_COMMENT2, v.comment2, b.comment2},
  };
  for (const Text& t : texts)
    if (!sametext(t.now, t.was, userfield(t.id).width)) setusertext(*rec, t.id, t.now);
  struct Date {
    int id;
    DayNum now, was;
  } dates[] = {{U_LASTDATEON, v.lastdateon, b.lastdateon},
               {U_LASTDIRDATE, v.lastdirdate, b.lastdirdate},
               {U_REGEXPDATE, v.regexpdate, b.regexpdate}};
  for (const Date& d : dates)
    if (d.now != d.was) daystoyymmdd(d.now, at(rec, d.id));
  struct Num {
    int id;
    long now, was;
    int kind;  // 1 byte, 2 word, 4 MBF double
  } nums[] = {
      {U_SECURITY, v.security, b.security, 1},     {U_PAGELEN, v.pagelen, b.pagelen, 1},
      {U_EXPIREDSEC, v.expiredsec, b.expiredsec, 1}, {U_LASTCONF, v.lastconf, b.lastconf, 1},
      {U_TIMESON, v.timeson, b.timeson, 2},         {U_UPLOADS, v.uploads, b.uploads, 2},
      {U_DOWNLOADS, v.downloads, b.downloads, 2},   {U_ELAPSEDTIME, v.elapsedtime, b.elapsedtime, 2},
      {U_DAILYDNBYTES, v.dailydnbytes, b.dailydnbytes, 4},
      {U_TOTALDNBYTES, v.totaldnbytes, b.totaldnbytes, 4},
      {U_TOTALUPBYTES, v.totalupbytes, b.totalupbytes, 4},
  };
  for (const Num& n : nums) {
    if (n.now == n.was) continue;
    if (n.kind == 1) setuserbyte(*rec, n.id, int(n.now));
    else if (n.kind == 2) setuserword(*rec, n.id, int(n.now));
    else setuserlong(*rec, n.id, int32_t(n.now));
  }
  if (v.expertmode != b.expertmode) *at(rec, U_EXPERTMODE) = v.expertmode ? 'Y' : 'N';
  if (v.deleted != b.deleted) *at(rec, U_DELETED) = v.deleted ? 'Y' : 'N';
  // A protocol of 0 is stored as a blank, the same value unpackuser shows for a control byte.
  if (v.protocol != b.protocol) *at(rec, U_PROTOCOL) = uint8_t(v.protocol ? v.protocol : ' ');
  for (int c = 0; c < CONFSETCONFS; c++)
    if (v.lastmsgread[c] != b.lastmsgread[c]) setlastmsgread(*rec, c, v.lastmsgread[c]);
  struct Set {
    int id;
    const char* now;
    const char* was;
  } sets[] = {{U_REGCONFS, v.regconfs, b.regconfs},
              {U_EXPCONFS, v.expconfs, b.expconfs},
              {U_USERSCAN, v.userscan, b.userscan}};
  for (const Set& s : sets)
    for (int c = 0; c < CONFSETCONFS; c++)
      if ((s.now[c] == 'X') != (s.was[c] == 'X')) setuserconf(*rec, s.id, c, s.now[c] == 'X');

  PackResult r;
  // Stays false when the edits wrote back the bytes already there.
  r.changed = std::memcmp(before.raw, rec->raw, USERRECSIZE) != 0;
  r.namechanged = std::memcmp(before.raw, rec->raw, USERNAMESIZE) != 0;
  r.oldletter = char(before.raw[0]);
  r.newletter = char(rec->raw[0]);
  return r;
}

void packnewuser(const UserView& v, UserRecord* rec) {
  // Built from nothing, unlike packuser: every view field is written unconditionally over this
  // base.
  std::memset(rec->raw, ' ', USERRECSIZE);
  // Numbers and reals start at zero, the rest of the record blank.
  for (int id = 0; id < USERFIELDS; id++) {
    int k = userfield(id).kind;
    // Text, character, reserved and date fields stay blank, and every other kind is zeroed. The
    // dates are then overwritten by daystoyymmdd below.
    if (k != UF_TEXT && k != UF_CHAR && k != UF_RESERVED && k != UF_DATE)
      std::memset(rec->raw + userfield(id).offset, 0, userfield(id).width);
  }
  setusertext(*rec, U_NAME, v.name);
  setusertext(*rec, U_CITY, v.city);
  setusertext(*rec, U_PASSWORD, v.password);
  setusertext(*rec, U_BUSPHONE, v.busphone);
  setusertext(*rec, U_HOMEPHONE, v.homephone);
  setusertext(*rec, U_LASTTIMEON, v.lasttimeon);
  setusertext(*rec, U_COMMENT1, v.comment1);
  setusertext(*rec, U_COMMENT2, v.comment2);
  daystoyymmdd(v.lastdateon, at(rec, U_LASTDATEON));
  daystoyymmdd(v.lastdirdate, at(rec, U_LASTDIRDATE));
  daystoyymmdd(v.regexpdate, at(rec, U_REGEXPDATE));
  setuserbyte(*rec, U_SECURITY, v.security);
  setuserbyte(*rec, U_PAGELEN, v.pagelen);
  setuserbyte(*rec, U_EXPIREDSEC, v.expiredsec);
  setuserbyte(*rec, U_LASTCONF, v.lastconf);
  setuserword(*rec, U_TIMESON, v.timeson);
  setuserword(*rec, U_UPLOADS, v.uploads);
  setuserword(*rec, U_DOWNLOADS, v.downloads);
  setuserword(*rec, U_ELAPSEDTIME, v.elapsedtime);
  *at(rec, U_EXPERTMODE) = v.expertmode ? 'Y' : 'N';
  *at(rec, U_DELETED) = v.deleted ? 'Y' : 'N';
  *at(rec, U_PROTOCOL) = uint8_t(v.protocol ? v.protocol : ' ');
  setuserlong(*rec, U_DAILYDNBYTES, v.dailydnbytes);
  setuserlong(*rec, U_TOTALDNBYTES, v.totaldnbytes);
  setuserlong(*rec, U_TOTALUPBYTES, v.totalupbytes);
  for (int c = 0; c < CONFSETCONFS; c++) setlastmsgread(*rec, c, v.lastmsgread[c]);
  setconfstring(rec, U_REGCONFS, v.regconfs);
  setconfstring(rec, U_EXPCONFS, v.expconfs);
  setconfstring(rec, U_USERSCAN, v.userscan);
}

void newuserview(UserView* v, DayNum today, const char* publicconfs) {
  std::memset(v, 0, sizeof *v);
  // A new user starts with time "00:00", both dates set to today, 23-line pages and a blank
  // protocol.
  std::snprintf(v->lasttimeon, sizeof v->lasttimeon, "00:00");
  v->lastdateon = today;
  v->lastdirdate = today;
  v->pagelen = 23;
  v->protocol = ' ';
  char confs[CONFSETCONFS + 1];
  // A null list gives all blanks, meaning no conference. Otherwise the list is padded or cut to 40
  // characters and copied, terminator included, into all three sets.
  std::snprintf(confs, sizeof confs, "%-40.40s", publicconfs ? publicconfs : "");
  std::memcpy(v->regconfs, confs, sizeof confs);
  std::memcpy(v->expconfs, confs, sizeof confs);
  std::memcpy(v->userscan, confs, sizeof confs);
}

// 0 means no date, 3 expired on or before today, 2 due within 30 days, and 1 later. With today at
// 1000, day 1000 gives 3, day 1030 gives 2, and day 1031 gives 1.
int expirationstate(DayNum regexpdate, DayNum today) {
  if (regexpdate == 0) return 0;
  if (regexpdate <= today) return 3;
  if (regexpdate > today + 30) return 1;
  return 2;
}
