// Setting or extending registration expiration dates.
#include "sysmgr/expiration.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/colors.h"
#include "lib/daynum.h"
#include "lib/field.h"
#include "lib/form.h"
#include "lib/notice.h"
#include "lib/printer.h"
#include "lib/screen.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/usersfile.h"

namespace {

constexpr int PAGEFULL = 64;  // lines on a page of this listing, header included

// rewritechanged takes a plain callback, so run places the settings and fresh counts here before
// the rewrite and changeone reads them.
ExpirySettings current;
BulkCounts counts;

// Called for each record. It returns -1 only when printing fails and 0 otherwise. The level shown
// is the one the selection used.
int changeone(UserRecord* rec, long) {
  std::string was, now;
  ExpiryOutcome o = expirychange(rec, current, &was, &now);
  char name[USERNAMESIZE + 1];
  getusertext(*rec, U_NAME, name);
  int level = getuserbyte(*rec, current.expiredlevel ? U_EXPIREDSEC : U_SECURITY);
  // A refused record was not written by expirychange. It is counted, and only a batch run notes
  // it; the screen does not show it.
  if (o == EXP_REFUSED) {
    counts.leftalone++;
    char text[120];
    std::snprintf(text, sizeof text, "Left alone: %s date %s (the result would be %s)", name, was.c_str(),
                  now.c_str());
    if (unattended()) batchnote(text);
    return 0;
  }
  // Unselected records and records with no date to extend pass silently.
  if (o != EXP_CHANGED) return 0;
  char text[80];
  std::snprintf(text, sizeof text, "Sec: %3d, Date was %s, now %s", level, was.c_str(), now.c_str());
  // The change is written on row 19, the last row of the region 10-19, and the region is then
  // scrolled.
  printxy(5, 19, name, clr(13));
  printxy(29, 19, text, clr(13));
  scrollwindow(5, 10, 74, 19, clr(0));
  if (current.print) {
    char line[120];
    std::snprintf(line, sizeof line, "%s %s\r\n", name, text);
    if (printline(line, 0) != 0) return -1;
    // Once a page reaches the full count, a new header starts the next page.
    if (printer.linecount >= PAGEFULL && pageheader(0) != 0) return -1;
  }
  return 0;
}

// The lock comes first, so a refused lock returns -1 before any window is opened. A failed page
// header releases the lock through finishusers before returning.
int run(const ExpirySettings& s, long* changed) {
  if (lockusers("") < 0) return -1;
  openwindow(3, 9, 75, 20, clr(0), 1);
  if (s.print) {
    std::snprintf(printer.title, sizeof printer.title, "%s", "Change Expiration Date");
    if (pageheader(1) != 0) {
      finishusers(0);
      return -1;
    }
  }
  current = s;
  counts = BulkCounts{};
  int result = rewritechanged(1, s.print, changeone, changed);
  return result;
}

// smfailed marks the run as failed, and the summary is shown in either case.
void report(int result) {
  if (result < 0) smfailed();
  bulkreport("Change Expiration Date", result, counts);
}

}  // namespace

// Selection comes first, so an unselected record is never read further. old of 0 means no date and
// below 0 an unreadable one, which *was shows as its raw six characters.
ExpiryOutcome expirychange(UserRecord* rec, const ExpirySettings& s, std::string* was, std::string* now) {
  int level = getuserbyte(*rec, s.expiredlevel ? U_EXPIREDSEC : U_SECURITY);
  if (level < s.low || level > s.high) return EXP_NOTSELECTED;
  long old = recorddate(*rec, U_REGEXPDATE);
  *was = old < 0 ? std::string(reinterpret_cast<const char*>(rec->raw + userfield(U_REGEXPDATE).offset), 6)
                 : daystodate(static_cast<DayNum>(old));
  long next;
  // A fixed date is written even over no date or an unreadable one, while an extension needs a
  // readable date. For example, 12-15-89 plus 30 days gives 01-14-90.
  if (s.newdate != 0) {
    next = s.newdate;
  } else {
    if (old == 0) return EXP_UNCHANGED;
    if (old < 0) {
      *now = "(no date)";
      return EXP_REFUSED;
    }
    next = old + s.days;
  }
  // Two-digit years stop at the end of 2079.
  if (next > LASTDAYNUM) {
    *now = "past 2079";
    return EXP_REFUSED;
  }
  *now = daystodate(static_cast<DayNum>(next));
  // The date is written only after every check has passed, so a refused record keeps its bytes.
  setrecorddate(*rec, U_REGEXPDATE, static_cast<DayNum>(next));
  return EXP_CHANGED;
}

// *s is reset first so that no earlier call's values remain. p.key is the 1-based position of the
// four-letter word in EXPIKEYWORDS: NORM 1, EXPI 2, LOWS 3, HIGH 4, DATE 5, DAYS 6, and PRIN under
// default.
int expiryparams(const std::vector<std::string>& params, DayNum earliest, ExpirySettings* s) {
  *s = ExpirySettings{};
  for (const BatchParam& p : batchparams(params, EXPIKEYWORDS)) {
    long v = 0;
    switch (p.key) {
      case 1: s->expiredlevel = 0; break;
      case 2: s->expiredlevel = 1; break;
      case 3:
      case 4:
        // Levels are capped at 255 here, and DAYS at 9999 below, so the batch path needs no
        // further range check.
        if (batchnumber(p, 255, &v) != 0) return -1;
        (p.key == 3 ? s->low : s->high) = static_cast<uint16_t>(v);
        break;
      case 5:
        if (batchdate(p, earliest, &s->newdate) != 0) return -1;
        // 1-1-80 stands for no new date.
        if (s->newdate == earliest) s->newdate = 0;
        break;
      case 6:
        if (batchnumber(p, 9999, &v) != 0) return -1;
        s->days = static_cast<uint16_t>(v);
        break;
      default: s->print = 1; break;
    }
  }
  return 0;
}

void expirymenu() {
  ExpirySettings s;
  uint8_t base = 'N';
  DayNum date = sm.earliest;
  smscreen("Change Expiration Date");
  printxy(3, 5, "Security Level Range", clr(13));
  printxy(3, 6, std::string(20, '\xC4').c_str(), clr(13));
  printxy(3, 13, "Change Expiration Date To:", clr(13));
  printxy(3, 14, std::string(26, '\xC4').c_str(), clr(13));
  printcenter(22, " Press PGDN to begin, or press ESC to abort ", clr(14));
  static const CharSet ne[] = {4, 'N', 'E', 'n', 'e'};
  Question q[6];
  addquest(q, 0, Q_CHAR, 100, ne, 3, 7, 1, "Base Security Level Criteria on NORMAL or EXPIRED Level (N/E)", &base, 1, nullptr);
  addquest(q, 1, Q_WORD, 101, cs_numeric, 3, 8, 3, "Adjust Expiration Date if level is Greater than or equal to  ", &s.low, 1, nullptr);
  addquest(q, 2, Q_WORD, 101, cs_numeric, 3, 9, 3, "Adjust Expiration Date if level is Less than or equal to     ", &s.high, 1, nullptr);
  addquest(q, 3, Q_DATE, 102, cs_numeric, 3, 15, 8, "New Expiration Date (01/01/80 is ignored)", &date, 1, nullptr);
  addquest(q, 4, Q_WORD, 103, cs_numeric, 3, 16, 4, "Current Date in record plus XXXX days    ", &s.days, 1, nullptr);
  addquest(q, 5, Q_FLAG, 85, cs_yesno, 3, 19, 1, "Print Changed User Records on the Printer", &s.print, 1, nullptr);
  // Any form exit other than ESC or PGDN shows the form again.
  do {
    runform(q, 5, 0, SMTITLE, "Change Expiration Date", 1, 0);
  } while (fieldexit != FE_ESC && fieldexit != FE_PGDN);
  bool go = fieldexit == FE_PGDN;
  fieldexit = FE_NONE;
  // The form buffers are freed on both paths, before the ESC return.
  for (Question& one : q) std::free(one.buffer);
  if (!go) return;
  s.expiredlevel = base == 'E' || base == 'e';
  // The earliest date stands for no fixed date, as the prompt says.
  s.newdate = date == sm.earliest ? 0 : date;
  if (s.newdate == 0 && s.days == 0) return;
  // The form's word fields can hold more than 255, so the range is checked here before the users
  // file is locked.
  if (s.low > 255 || s.high > 255 || s.low > s.high) {
    notice(Notice::error,
           {{16, "The security level range is not one from 0 to 255", clr(2)}, {18, "Nothing was changed", clr(10)}});
    return;
  }
  long changed = 0;
  int result = run(s, &changed);
  // run resets counts at its start, so the changed total is filled in only after it returns.
  counts.changed = changed;
  report(result);
}

// Any refusal is reported and ends the run before the screen or the users file is touched.
void expirybatch(const std::vector<std::string>& params) {
  ExpirySettings s;
  const char* why = nullptr;
  if (expiryparams(params, sm.earliest, &s) != 0) why = "the parameters were refused";
  else if (s.newdate == 0 && s.days == 0) why = "neither DATE nor DAYS given: nothing to do";
  else if (s.low > s.high) why = "LOWS is above HIGH";
  if (why) {
    batcherrorf("qvxsm: /EXPI: %s; the users file was not touched", why);
    smfailed();
    return;
  }
  smscreen("Change Expiration Date");
  long changed = 0;
  int result = run(s, &changed);
  counts.changed = changed;
  report(result);
}
