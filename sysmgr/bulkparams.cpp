// Batch parameters and record dates of the bulk operations.
#include "sysmgr/bulkparams.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/daynum.h"
#include "lib/fileutil.h"
#include "lib/notice.h"
#include "platform/dosfs.h"
#include "sysmgr/sysmgr.h"

// Only parameters of four characters or more are looked up, by their first four; shorter ones and
// ones findkeyword gives 0 for are dropped silently. The value is what follows the first colon, so
// "DAYS:90" gives the value "90", and "DAYS:" gives hascolon with an empty value.
std::vector<BatchParam> batchparams(const std::vector<std::string>& params, const char* keys) {
  std::vector<BatchParam> out;
  for (const std::string& p : params) {
    if (p.size() < 4) continue;
    int key = findkeyword(keys, p.substr(0, 4).c_str());
    if (key == 0) continue;
    BatchParam b;
    b.key = key;
    b.text = p;
    size_t colon = p.find(':');
    if (colon != std::string::npos) {
      b.hascolon = 1;
      b.value = p.substr(colon + 1);
    }
    out.push_back(b);
  }
  return out;
}

// Digits are added left to right and checked against max after each one, so a long run of digits
// stops at "is too large" before n can overflow: with max 39, "400" stops at 40. On any error
// *value is left untouched.
int batchnumber(const BatchParam& p, long max, long* value) {
  const char* why = nullptr;
  long n = 0;
  if (!p.hascolon || p.value.empty()) {
    why = "needs a number after a colon";
  } else {
    for (char c : p.value) {
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        why = "needs a whole number";
        break;
      }
      n = n * 10 + (c - '0');
      if (n > max) {
        why = "is too large";
        break;
      }
    }
  }
  if (why) {
    batcherrorf("qvxsm: parameter %s %s (0 to %ld)", p.text.c_str(), why, max);
    return -1;
  }
  *value = n;
  return 0;
}

int batchdate(const BatchParam& p, DayNum earliest, DayNum* days) {
  if (!p.hascolon) {
    *days = earliest;
    return 0;
  }
  char text[16];
  // The value is cut to 15 characters so that it fits text.
  std::snprintf(text, sizeof text, "%s", p.value.c_str());
  DayNum d = datetodays(text);
  // What the date field would show must read back as the same date.
  char shown[16];
  std::snprintf(shown, sizeof shown, "%s", text);
  // The date is put the way the date field would show it; a text datetodays accepts but that does
  // not come back the same from daystodate is refused.
  fixdate(shown);
  if (d == 0 || std::strcmp(daystodate(d), shown) != 0) {
    batcherrorf("qvxsm: parameter %s needs a date MM-DD-YY", p.text.c_str());
    return -1;
  }
  *days = d < earliest ? earliest : d;
  return 0;
}

// The field holds YYMMDD and is rearranged as MM-DD-YY before datetodays: "951231" becomes
// "12-31-95". Any of the six bytes not a digit gives -1.
long recorddate(const UserRecord& rec, int id) {
  const UserField& f = userfield(id);
  const uint8_t* d = rec.raw + f.offset;
  if (std::memcmp(d, "000000", 6) == 0) return 0;
  for (int i = 0; i < 6; i++)
    if (!std::isdigit(d[i])) return -1;
  char text[9] = {static_cast<char>(d[2]), static_cast<char>(d[3]), '-', static_cast<char>(d[4]),
                  static_cast<char>(d[5]), '-', static_cast<char>(d[0]), static_cast<char>(d[1]), 0};
  DayNum days = datetodays(text);
  // Month 13 or the 30th of February are no dates: they do not read back.
  if (days == 0 || std::strcmp(daystodate(days), text) != 0) return -1;
  return days;
}

void setrecorddate(UserRecord& rec, int id, DayNum days) {
  uint8_t* d = rec.raw + userfield(id).offset;
  if (days == 0) {
    std::memcpy(d, "000000", 6);
    return;
  }
  // daystodate gives MM-DD-YY, so characters 6 and 7 are the year, 0 and 1 the month and 3 and 4
  // the day: "12-31-95" is stored as "951231", six bytes with no terminator.
  const char* t = daystodate(days);  // MM-DD-YY
  const char ymd[6] = {t[6], t[7], t[0], t[1], t[3], t[4]};
  std::memcpy(d, ymd, 6);
}

std::string shownpath(const std::string& host) {
  // Over 74 characters only the last 71 are kept behind "...", so the result is never longer than
  // 74.
  return host.size() > 74 ? "..." + host.substr(host.size() - 71) : host;
}

std::string usersplace() { return shownpath(dos::hostpath(mainconfig.usersname)); }

// result below 0 means the rewrite failed, above 0 that nothing was changed, and 0 that
// counts.changed users got done; only that last case gives the count.
void bulkreport(const char* what, int result, const BulkCounts& counts, const char* done, const char* note) {
  char line[160];
  if (result < 0) {
    std::snprintf(line, sizeof line, "%s: the users file was left as it was", what);
  } else if (result > 0) {
    std::snprintf(line, sizeof line, "%s: no user was changed; the users file and its backup were left as they were",
                  what);
  } else {
    std::snprintf(line, sizeof line, "%s: %ld user%s %s", what, counts.changed, counts.changed == 1 ? "" : "s", done);
  }
  char extra[160] = "";
  // Interactively nothing of the batch log is on the screen to point at.
  if (note)
    std::snprintf(extra, sizeof extra, "%s", note);
  else if (counts.leftalone > 0)
    std::snprintf(extra, sizeof extra, "%ld user%s left unchanged%s", counts.leftalone,
                  counts.leftalone == 1 ? "" : "s", unattended() ? " (see the log above)" : "");
  // In a batch run no box is shown: the lines go to standard error when result is negative and to
  // standard output otherwise.
  if (unattended()) {
    std::FILE* out = result < 0 ? stderr : stdout;
    std::fprintf(out, "%s\n", line);
    if (*extra) std::fprintf(out, "%s\n", extra);
    return;
  }
  std::string where = (result == 0 ? "Users file (old one kept for Undo): " : "Users file: ") + usersplace();
  // A failure with nothing else to say still gets a second line.
  if (result < 0 && !*extra) std::snprintf(extra, sizeof extra, "Stopped by ESC or by the error shown before");
  notice(Notice::error, {{14, line, clr(2)}, {16, *extra ? extra : nullptr, clr(10)}, {18, where.c_str(), clr(10)}});
}
