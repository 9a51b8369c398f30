// The printed user forms and the listing.
#include "sysmgr/userprint.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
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
#include "platform/dosfs.h"
#include "sysmgr/sysmgr.h"

namespace {

// Records read per block by the listing.
constexpr long READRECORDS = 64;
long listed = 0;  // users the last listing printed

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 512-byte buffer; longer output is cut, and the string holds what fitted.
std::string format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

std::string date(DayNum days) { return daystodate(days); }

}  // namespace

// With include set the password comes back unchanged; otherwise one star per character up to the
// last non-blank, so "AB C  " gives four stars and an all-blank password gives none.
std::string printedpassword(const char* password, int include) {
  std::string p = password;
  if (include) return p;
  size_t n = p.find_last_not_of(' ');
  return std::string(n == std::string::npos ? 0 : n + 1, '*');
}

// Name and city are cut to 23 and 21 characters to keep the columns aligned; the phones are padded
// but not cut.
std::string shortformline(const UserView& v) {
  return format("%-23.23s %-21.21s %3d %-15s%-14s\r\n", v.name, v.city, v.security, v.busphone, v.homephone);
}

// State 2 adds the days left, state 3 adds EXPIRED, any other state only the date: an expiry 5
// days after today in state 2 ends "(  5 days)".
std::string expirationformline(const UserView& v, DayNum today) {
  std::string suffix;
  int state = expirationstate(v.regexpdate, today);
  if (state == 2) suffix = format("  (%2d days)", v.regexpdate - today);
  if (state == 3) suffix = "  (EXPIRED)";
  return format("%-23.23s %-15s%-15s%4d%10s%s\r\n", v.name, v.busphone, v.homephone, v.security,
                date(v.regexpdate).c_str(), suffix.c_str());
}

// Ten lines in print order; a protocol of 0 prints as a blank, and the conference header row lines
// up with the three conference strings below it.
std::vector<std::string> longformlines(const UserView& v, int passwords) {
  std::vector<std::string> l;
  l.push_back(format("Name: %-26sLoc: %-25sP/W: %-12s\r\n", v.name, v.city,
                     printedpassword(v.password, passwords).c_str()));
  l.push_back(format("B/D: %-15sH/V: %-15sSec:%4d  Exp: %c  Prot: %c  Pg Len:%3d\r\n", v.busphone, v.homephone,
                     v.security, v.expertmode ? 'Y' : 'N', v.protocol ? v.protocol : ' ', v.pagelen));
  l.push_back(format("Date Last DIR: %-10sLast On: %-9sat: %-7sMin:%4d Times On:%5d\r\n", date(v.lastdirdate).c_str(),
                     date(v.lastdateon).c_str(), v.lasttimeon, v.elapsedtime, v.timeson));
  l.push_back(format("Num UP:%5d  Num DN:%5d  Daily DN:%8ld  Tot UP:%8ld Tot DN:%8ld\r\n", v.uploads, v.downloads,
                     long(v.dailydnbytes), long(v.totalupbytes), long(v.totaldnbytes)));
  l.push_back(format("Last in Conf: %2d  Exp Date: %-9sExp Sec:%4d Deleted: %c\r\n", v.lastconf,
                     date(v.regexpdate).c_str(), v.expiredsec, v.deleted ? 'Y' : 'N'));
  l.push_back("Conferences  : M1234567890123456789012345678901234567890\r\n");
  l.push_back(format("Registered in: %s\r\n", v.regconfs));
  l.push_back(format("User Scans   : %s\r\n", v.userscan));
  l.push_back(format("Expired      : %s\r\n", v.expconfs));
  l.push_back(format("Cmnt 1: %-33sCmnt 2: %-30s\r\n", v.comment1, v.comment2));
  return l;
}

// Stops at the first line the printer refuses and returns -1.
int printlongform(const UserView& v, int paging, int passwords) {
  for (const std::string& line : longformlines(v, passwords))
    if (printline(line.c_str(), paging) != 0) return -1;
  return 0;
}

// Opens the users file for shared reading, clamps the range to the file, and reads it in
// READRECORDS blocks, printing each user in the chosen format; with exponly only states 2 and 3
// print. A first below 1 becomes 1 and a last of 0 or past the end becomes the count, so first 5,
// last 0 on a 40-record file prints 5 to 40. ESC is polled per user only when attended.
int printlisting(const ListingRequest& req, DayNum today) {
  int h = openretry(mainconfig.usersname, OPEN_READ | SH_DENYNONE);
  if (h < 0) return -1;
  std::snprintf(printer.title, sizeof printer.title, "Users File Listing");
  if (pageheader(1) != 0) {
    dosclose(h);
    return -1;
  }
  listed = 0;
  long count = userrecordcount(dos::filelength(h));
  long first = req.first < 1 ? 1 : req.first;
  long last = req.last <= 0 || req.last > count ? count : req.last;
  int ok = 1;
  // An empty range skips the seek and the loop but still ends the page.
  if (first <= last && dosseek(h, userrecordoffset(first), 0) < 0) ok = 0;
  std::vector<UserRecord> buf(READRECORDS);
  for (long n = first; ok && n <= last;) {
    long part = std::min(READRECORDS, last - n + 1);
    unsigned bytes = unsigned(part * USERRECSIZE);
    if (readretry(h, buf[0].raw, bytes) != int(bytes)) {
      ok = 0;
      break;
    }
    for (long i = 0; ok && i < part; i++) {
      UserView v;
      unpackuser(buf[size_t(i)], &v);
      int state = expirationstate(v.regexpdate, today);
      if (!req.exponly || state == 2 || state == 3) {
        switch (req.format) {
          case 'B':
            if (printline((std::string(77, '-') + "\r\n").c_str(), 1) != 0 || printlongform(v, 1, req.passwords) != 0)
              ok = 0;
            break;
          case 'C': ok = printline(expirationformline(v, today).c_str(), 1) == 0; break;
          default: ok = printline(shortformline(v).c_str(), 1) == 0; break;
        }
        // listed counts printed users only, and printusers reads it afterwards.
        if (ok) ++listed;
      }
      if (ok && !unattended() && escpressed()) ok = 0;
    }
    n += part;
  }
  dosclose(h);
  // The page is ended whatever stopped the listing, while the printer works.
  int printed = printtext("\f\r\n") == 0 && printflush() == 0;
  return ok && printed ? 0 : -1;
}

// Collects the range, filter, passwords and format on a form, prints the listing and reports the
// count or the failure; ESC on the form returns without printing.
void printusers() {
  // The count for the default ending record; the listing takes it again.
  int h = openretry(mainconfig.usersname, OPEN_READ | SH_DENYNONE);
  if (h < 0) return;
  long count = userrecordcount(dos::filelength(h));
  dosclose(h);

  int32_t first = 1, last = int32_t(count);
  uint8_t exponly = 0, passwords = 0;
  uint8_t fmt = 'A';
  static const CharSet formats[] = {3, 0, 'A', 'C'};
  static const CharSet digits[] = {3, 0, '0', '9'};
  // calloc zeroes the five questions before addquest fills them.
  Question* q = static_cast<Question*>(std::calloc(5, sizeof(Question)));
  addquest(q, 0, Q_LONG, 111, digits, 3, 6, 8, "Starting Record", &first, 1, nullptr);
  addquest(q, 1, Q_LONG, 111, digits, 3, 7, 8, "Ending   Record", &last, 1, nullptr);
  addquest(q, 2, Q_FLAG, 111, cs_yesno, 3, 8, 1, "Exp. Users Only", &exponly, 1, nullptr);
  addquest(q, 3, Q_FLAG, 111, cs_yesno, 3, 9, 1, "Include Passwords", &passwords, 1, nullptr);
  addquest(q, 4, Q_CHAR, 111, formats, 3, 15, 1, "Printing Format", &fmt, 1, nullptr);
  smscreen("Print Users Listing");
  printxy(3, 11, "A) Print Short Form (single line: name,city,security,phone)", clr(10));
  printxy(3, 12, "B) Print Long  Form (multiple lines: full user record)", clr(10));
  printxy(3, 13, "C) Print Reg. Expiration Form (single line: name,phone,exp. date)", clr(10));
  printcenter(22, " Press PGDN to Begin or ESC to Exit ", clr(7));
  int at = 0;
  // runform resumes at the field it returned, until ESC or PGDN ends the form.
  do {
    at = runform(q, 4, at, SMTITLE, "Print Users Listing", 1, 0);
  } while (fieldexit != FE_ESC && fieldexit != FE_PGDN);
  int go = fieldexit == FE_PGDN;
  freeform(q, 4);
  fieldexit = FE_NONE;
  if (!go) return;
  ListingRequest req;
  req.first = first;
  req.last = last;
  req.exponly = exponly;
  req.passwords = passwords;
  // Any other character falls back to the short form.
  req.format = fmt == 'B' || fmt == 'C' ? char(fmt) : 'A';
  printxy(3, 20, "Printing, please wait (pressing ESC will abort the listing)...", clr(13));
  int result = printlisting(req, sm.today);
  // A failed or aborted listing marks the run failed.
  if (result != 0) smfailed();
  char line[80];
  if (result == 0)
    std::snprintf(line, sizeof line, "Users listing printed: %ld user%s", listed, listed == 1 ? "" : "s");
  else
    std::snprintf(line, sizeof line, "Users listing did not finish (ESC or the error shown)");
  std::string where = printerplace();
  // The "To: " prefix is added only when the line still fits in 74 columns.
  std::string to = where.size() + 4 <= 74 ? "To: " + where : where;
  notice(result == 0 ? Notice::info : Notice::error,
         {{16, line, clr(result == 0 ? 13 : 2)}, {18, to.c_str(), clr(10)}});
}
