// Packing the users file: survivors into the work file, the removed ones
// reported and printed.
#include "sysmgr/userpack.h"

#include <cstdio>
#include <cstring>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/daynum.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/form.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/printer.h"
#include "lib/screen.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/stagedindex.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/userprint.h"
#include "sysmgr/usersfile.h"
#include "sysmgr/userview.h"

namespace {

// Sizes both buffers, so the records kept from one block always fit in out.
constexpr long BUFRECORDS = 2560;  // records read and written at a time

// Only 'Y' in the deleted byte counts; any other byte is a live record.
bool isdeleted(const UserRecord& rec) { return rec.raw[userfield(U_DELETED).offset] == 'Y'; }

}  // namespace

// Each matching criterion adds its text to reasons, and no reason means the user is copied. With a
// reason, a deleted user or one under keeplevel is removed, except that an undeleted locked-out
// user is kept when keeplocked is set; anyone else is kept for security. Example: security 150,
// keeplevel 100 and last on before the cutoff give PACK_KEPT_SECURITY.
PackDecision packdecision(const UserRecord& rec, const PackCriteria& c) {
  PackDecision d;
  int security = getuserbyte(rec, U_SECURITY);
  bool deleted = isdeleted(rec);
  bool locked = security == 0;
  auto add = [&d](const std::string& r) { d.reasons += (d.reasons.empty() ? "" : ", ") + r; };
  if (c.removedeleted && (deleted || locked)) add("Deleted or Locked Out");
  long last = recorddate(rec, U_LASTDATEON);
  // An unreadable last-on date (-1) is only flagged, never a reason; a stored 000000 reads as 0,
  // which lies before any nonzero cutoff and so becomes a last-on reason.
  if (last < 0) {
    d.baddate = 1;
  } else if (c.cutoff != 0 && last < c.cutoff) {
    add("Last On " + std::string(daystodate(static_cast<DayNum>(last))));
  }
  long exp = recorddate(rec, U_REGEXPDATE);
  // exp > 0 keeps a blank 000000 or unreadable expiry out of this test.
  if (c.expiredbefore != 0 && exp > 0 && exp < c.expiredbefore)
    add("Expired " + std::string(daystodate(static_cast<DayNum>(exp))));
  if (d.reasons.empty()) return d;
  if (security < c.keeplevel || deleted)
    d.verdict = locked && !deleted && c.keeplocked ? PACK_KEPT_LOCKED : PACK_REMOVED;
  else
    d.verdict = PACK_KEPT_SECURITY;
  return d;
}

// Starts from the defaults with the cutoff at earliest; the first refused value returns -1. DAYS
// is applied only after the loop, so it overrides SINC in any order: SINC:01-01-24 with DAYS:90
// gives today - 90.
int packparams(const std::vector<std::string>& params, DayNum today, DayNum earliest, PackCriteria* c) {
  *c = PackCriteria{};
  c->cutoff = earliest;
  long days = -1;
  for (const BatchParam& p : batchparams(params, PACKKEYWORDS)) {
    long v = 0;
    DayNum d = 0;
    // The keys follow REMO, DAYS, SINC, EXPD, KEEP, LOCK as the tests use them; any other key
    // turns printing on.
    switch (p.key) {
      case 1: c->removedeleted = 1; break;
      case 2:
        if (batchnumber(p, 9999, &v) != 0) return -1;
        days = v;
        break;
      case 3:
        if (batchdate(p, earliest, &d) != 0) return -1;
        // A date after today is held to today.
        c->cutoff = d > today ? today : d;
        break;
      case 4:
        if (batchdate(p, earliest, &d) != 0) return -1;
        c->expiredbefore = d;
        break;
      case 5:
        if (batchnumber(p, 255, &v) != 0) return -1;
        c->keeplevel = static_cast<uint16_t>(v);
        break;
      case 6: c->keeplocked = 1; break;
      default: c->print = 1; break;
    }
  }
  // The days go back from today and stop at the earliest date; 9999 days,
  // as on the form, means the days are not a criterion.
  if (days >= 0 && days != 9999) c->cutoff = static_cast<DayNum>(today - days < earliest ? earliest : today - days);
  return 0;
}

int printuserlong(const UserRecord& rec) {
  UserView v;
  unpackuser(rec, &v);
  return printlongform(v, 1, 0);
}

// Reads the users file in blocks, decides each record, and appends the kept ones to the work file
// while staging their index entries under their new record numbers. Record 1 is copied undecided;
// ESC is polled only between blocks.
int packusers(const PackCriteria& c, long* removed) {
  *removed = 0;
  long n = lockusers("Pack Users File");
  if (n < 0) return -1;
  openwindow(3, 9, 75, 20, clr(0), 1);
  // Every exit after the lock passes through finishusers, with 0 whenever nothing is to be
  // rewritten.
  if (creatework(0) != 0) {
    finishusers(0);
    return -1;
  }
  int ok = 1;
  if (c.print) {
    std::snprintf(printer.title, sizeof printer.title, "%s", "Deleted Users");
    if (pageheader(1) != 0) ok = 0;
  }
  std::vector<UserRecord> in(BUFRECORDS), out(BUFRECORDS);
  StagedIndexes staged;
  long written = 0;
  // r is the 1-based number of the block's first record; written numbers the records in the work
  // file from 1.
  long r = 1;
  // The batch log of a block goes out in one piece, not a call per user.
  std::string log;
  if (ok && dosseek(userslock.handle, 0, 0) < 0) ok = 0;
  while (ok && r <= n) {
    long part = std::min(BUFRECORDS, n - r + 1);
    unsigned bytes = static_cast<unsigned>(part * USERRECSIZE);
    if (readretry(userslock.handle, in[0].raw, bytes) != static_cast<int>(bytes)) {
      ok = 0;
      break;
    }
    long kept = 0;
    for (long i = 0; ok && i < part; i++) {
      const UserRecord& rec = in[static_cast<size_t>(i)];
      if (r + i == 1) {
        stageuser(&staged, ++written, rec);
        out[static_cast<size_t>(kept++)] = rec;
        continue;
      }
      char name[USERNAMESIZE + 1];
      getusertext(rec, U_NAME, name);
      printxy(5, 19, name, clr(13));
      PackDecision d = packdecision(rec, c);
      // Unattended runs log the kept record with its date's six characters as stored.
      if (d.baddate && unattended()) {
        char line[80];
        std::snprintf(line, sizeof line, "Kept, last-on date is no date: %s \"%.6s\"\n", name,
                      reinterpret_cast<const char*>(rec.raw + userfield(U_LASTDATEON).offset));
        log += line;
      }
      // A copied user's line at row 19 is overwritten by the next name; every other outcome
      // scrolls the window so its line stays visible.
      if (d.verdict == PACK_COPIED) {
        printxy(29, 19, "Copied.", clr(13));
      } else {
        if (d.verdict == PACK_REMOVED) {
          printxy(29, 19, "Deleted:", clr(2));
          // 36 characters from column 38 end at column 74, the scrolled area's right edge.
          printxy(38, 19, d.reasons.substr(0, 36).c_str(), clr(13));
          if (unattended()) log += std::string("Deleted: ") + name + " " + d.reasons + "\n";
        } else {
          printxy(29, 19, d.verdict == PACK_KEPT_LOCKED ? "Copied : Kept because user is Locked Out"
                                                        : "Copied : Kept because of security level",
                  clr(13));
        }
        scrollwindow(5, 10, 74, 19, clr(0));
      }
      if (d.verdict == PACK_REMOVED) {
        ++*removed;
        if (c.print) {
          std::string dashes(78, '-');
          // Each removed record prints after a dashed rule; a print failure stops the pack.
          if (printline((dashes + "\r\n").c_str(), 1) != 0 || printuserlong(rec) != 0) ok = 0;
        }
      } else {
        stageuser(&staged, ++written, rec);
        out[static_cast<size_t>(kept++)] = rec;
      }
    }
    if (!log.empty()) {
      log.pop_back();  // the log adds the last line end itself
      batchnote(log.c_str());
      log.clear();
    }
    // One write per block, of the kept records only; a block whose records were all removed writes
    // nothing.
    if (ok && kept > 0 && writeretry(userslock.work, out[0].raw, static_cast<unsigned>(kept * USERRECSIZE)) != 0)
      ok = 0;
    r += part;
    if (ok && escpressed()) ok = 0;
  }
  if (ok && c.print && (printtext("\f\r\n") != 0 || printflush() != 0)) ok = 0;
  if (!ok) {
    finishusers(0);
    return -1;
  }
  if (*removed == 0) {
    finishusers(0);
    return 1;
  }
  // The indexes of the packed file turn with the users file.
  return finishusers(1, &staged) == 0 ? 0 : -1;
}

namespace {

// The form: the days and the date are two views of one cut-off date.
struct PackForm {
  uint8_t remove = 1;
  // 9999 days is the form's no-days value, which leaves the date alone.
  uint16_t days = 9999;
  DayNum since = 0;
  DayNum expd = 0;
  uint16_t keep = 100;
  uint8_t keeplocked = 1;
  uint8_t print = 0;
} form;
// Points at packmenu's question array while the form runs, so the checks can refresh the other
// fields' buffers.
Question* questions = nullptr;

// After the days field, a value other than 9999 moves the date to today minus the days, held at
// earliest: 30 days on a today of day 9000 gives 8970.
int checkdays(int before) {
  if (before) return 0;
  if (form.days != 9999) {
    long d = static_cast<long>(sm.today) - form.days;
    form.since = static_cast<DayNum>(d < sm.earliest ? sm.earliest : d);
    initvar(Q_DATE, &form.since, 8, questions[2].buffer);
    return 1;
  }
  return 0;
}

int checksince(int before) {
  if (before) return 0;
  DayNum d = form.since;
  // A date outside earliest to today is clamped, with a beep.
  if (d < sm.earliest || d > sm.today) {
    form.since = d < sm.earliest ? sm.earliest : sm.today;
    beep();
  }
  // The date stays the cut-off; a date further back than four digits of
  // days can say shows 9999 (no days), never a shorter cut-off.
  long days = static_cast<long>(sm.today) - form.since;
  // Example: a date 12000 days back shows 9999; 9998 days stays 9998.
  form.days = static_cast<uint16_t>(days > 9998 ? 9999 : days);
  initvar(Q_WORD, &form.days, 4, questions[1].buffer);
  initvar(Q_DATE, &form.since, 8, questions[2].buffer);
  return 1;
}

}  // namespace

void packmenu() {
  form = PackForm{};
  form.since = sm.earliest;
  smscreen("Pack Users File");
  printxy(3, 5, "Criteria for User Record Removal", clr(13));
  printxy(3, 6, std::string(32, '\xC4').c_str(), clr(13));
  printxy(3, 13, "Criteria for Keeping User Record", clr(13));
  printxy(3, 14, std::string(32, '\xC4').c_str(), clr(13));
  printcenter(22, " Press PGDN to begin, or press ESC to abort ", clr(14));
  Question q[7];
  questions = q;
  addquest(q, 0, Q_FLAG, 104, cs_yesno, 3, 7, 1, "Remove Users that are Deleted or `LOCKED OUT'    ", &form.remove, 1,
           nullptr);
  addquest(q, 1, Q_WORD, 105, cs_numeric, 3, 8, 4, "Remove Users who have not been on for XXXX days  ", &form.days, 1,
           checkdays);
  addquest(q, 2, Q_DATE, 106, cs_numeric, 3, 9, 8, "Remove Users who have not been on since          ", &form.since,
           1, checksince);
  addquest(q, 3, Q_DATE, 107, cs_numeric, 3, 10, 8, "Remove Users whose Reg. Exp. Date is older than  ", &form.expd, 1,
           nullptr);
  addquest(q, 4, Q_WORD, 108, cs_numeric, 3, 15, 3, "Keep Users with security greater than or equal to", &form.keep, 1,
           nullptr);
  addquest(q, 5, Q_FLAG, 109, cs_yesno, 3, 16, 1, "Keep Users that are `LOCKED OUT'                 ", &form.keeplocked,
           1, nullptr);
  addquest(q, 6, Q_FLAG, 110, cs_yesno, 3, 19, 1, "Print Deleted User Records on the Printer        ", &form.print, 1,
           nullptr);
  do {
    runform(q, 6, 0, SMTITLE, "Pack Users File", 1, 0);
  } while (fieldexit != FE_ESC && fieldexit != FE_PGDN);
  bool go = fieldexit == FE_PGDN;
  // Reset so the next form does not start with this exit.
  fieldexit = FE_NONE;
  for (Question& one : q) std::free(one.buffer);
  questions = nullptr;
  if (!go) return;
  PackCriteria c;
  c.removedeleted = form.remove;
  c.cutoff = form.since;
  c.expiredbefore = form.expd;
  // Anything over 255 becomes 256, still above every level the batch KEEP word allows.
  c.keeplevel = form.keep > 255 ? 256 : form.keep;
  c.keeplocked = form.keeplocked;
  c.print = form.print;
  BulkCounts counts;
  int result = packusers(c, &counts.changed);
  bulkreport("Pack Users File", result, counts, "removed");
}

void packbatch(const std::vector<std::string>& params) {
  PackCriteria c;
  if (packparams(params, sm.today, sm.earliest, &c) != 0) {
    batcherror("qvxsm: /PACK refused; the users file was not touched");
    smfailed();
    return;
  }
  BulkCounts counts;
  int result = packusers(c, &counts.changed);
  // A pack with nobody removed returns 1 and is not marked failed.
  if (result < 0) smfailed();
  bulkreport("Pack Users File", result, counts, "removed");
}
