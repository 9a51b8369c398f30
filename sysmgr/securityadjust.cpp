// Security-level adjustments and their tables.
#include "sysmgr/securityadjust.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "config/listfileio.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/form.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/usersfile.h"
#include "sysmgr/usersort.h"

namespace {

const char* const TABLEFILES[4] = {"QVXFRAT.TBL", "QVXBRAT.TBL", "QVXUPLD.TBL", "QVXDNLD.TBL"};

// The one job in progress. Each menu item resets it and fills it before runjob, and changeone
// reads it, because the rewrite callback gets only the record and a number.
SecurityJob job;

int changeone(UserRecord* rec, long) {
  securitychange(rec, job);
  return 0;
}

}  // namespace

const char* tablefilename(int kind) { return TABLEFILES[kind]; }

// Checked row by row: an empty table, a level outside 0-255, or a threshold not above the one
// before is refused. Thresholds -50, 0, 20 pass; -50, 0, 0 fail at the third row.
const char* tablecheck(const LevelTable& t) {
  if (t.count == 0) return "The table has no rows";
  for (int i = 0; i < t.count; i++) {
    if (t.level[i] < 0 || t.level[i] > 255) return "A security level goes from 0 to 255";
    if (i > 0 && t.threshold[i] <= t.threshold[i - 1]) return "The thresholds must rise from row to row";
  }
  return nullptr;
}

// *t is emptied first, so rows from an earlier table never mix in. Blank lines are skipped but
// still counted, so line numbers in messages match the file.
int loadtable(const char* path, LevelTable* t, std::string* why) {
  *t = LevelTable{};
  BufFile file = {};
  if (bopen(path, OPEN_READ | SH_DENYWRITE, &file) != 0) {
    *why = std::string(path) + " not found: create the table first";
    return -1;
  }
  std::string line;
  int lineno = 0;
  size_t seen = 0;
  // Ten short lines: anything much larger is no table.
  while (seen < 4096 && readwholeline(&file, &line) == 0) {
    // Each line adds its length plus one for its end; once the total reaches 4096, reading stops
    // and the rows read so far go on to tablecheck.
    seen += line.size() + 1;
    lineno++;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::istringstream words(line);
    long long threshold = 0;
    int level = 0;
    std::string rest;
    // A line must hold exactly two numbers, and an eleventh non-blank row fails even if it parses.
    // Levels are not range-checked here: "10 300" parses and tablecheck refuses it.
    if (!(words >> threshold >> level) || (words >> rest) || t->count == TABLEROWS) {
      *why = std::string(path) + " line " + std::to_string(lineno) +
             (t->count == TABLEROWS ? ": more than 10 rows" : ": not \"threshold level\"");
      bclose(&file);
      return -1;
    }
    t->threshold[t->count] = threshold;
    t->level[t->count] = level;
    t->count++;
  }
  bclose(&file);
  if (const char* bad = tablecheck(*t)) {
    *why = std::string(path) + ": " + bad;
    return -1;
  }
  return 0;
}

// Lines end in CR LF. A stale work file is removed first, and the old table keeps its name until
// replace, so a failed write leaves it as it was.
int savetable(const char* path, const LevelTable& t) {
  std::string text;
  for (int i = 0; i < t.count; i++)
    text += std::to_string(t.threshold[i]) + " " + std::to_string(t.level[i]) + "\r\n";
  std::string work = std::string(path) + "$";
  dos::remove(work.c_str());
  int h = dos::create(work.c_str(), 0);
  if (h < 0) return -1;
  bool ok = dos::write(h, text.data(), static_cast<unsigned>(text.size())) == static_cast<int>(text.size());
  // ok is carried along so that commit and close still run after a failed write.
  ok = dos::commit(h) == 0 && ok;
  ok = dos::close(h) == 0 && ok;
  if (!ok || dos::replace(work.c_str(), path) != 0) {
    dos::remove(work.c_str());
    return -1;
  }
  // The new table is only lasting once its folder is on disk.
  return dos::commitdir(path) == 0 ? 0 : -1;
}

// Any kind past the first three is looked up by the download count.
int64_t tablemetric(const UserRecord& rec, int kind) {
  switch (kind) {
    case TBL_FILERATIO: return fileratio(rec);
    case TBL_BYTERATIO: return byteratio(rec);
    case TBL_UPLOADS: return getuserword(rec, U_UPLOADS);
    default: return getuserword(rec, U_DOWNLOADS);
  }
}

// Every row is scanned and the last one reached wins, which with rising thresholds is the highest.
// With thresholds -50, 0, 20 and levels 5, 20, 40, a figure of 19 reaches two rows and gets 20; a
// figure of -100 reaches none and gets -1.
int tablelevel(const LevelTable& t, int64_t metric) {
  int level = -1;
  for (int i = 0; i < t.count; i++)
    if (metric >= t.threshold[i]) level = t.level[i];
  return level;
}

// The result compares the record with a copy taken first, so setting a field to the value it
// already had reports no change.
bool securitychange(UserRecord* rec, const SecurityJob& j) {
  UserRecord before = *rec;
  int security = getuserbyte(*rec, U_SECURITY);
  bool inrange = security >= j.low && security <= j.high;
  switch (j.op) {
    case SEC_RANGE:
      if (inrange) setuserbyte(*rec, U_SECURITY, j.newlevel);
      break;
    case SEC_RANGEEXPIRED: {
      // This op selects by the expired level, not the security, and rewrites only the expired
      // level.
      int e = getuserbyte(*rec, U_EXPIREDSEC);
      if (e >= j.low && e <= j.high) setuserbyte(*rec, U_EXPIREDSEC, j.newlevel);
      break;
    }
    case SEC_TABLE:
      if (inrange) {
        int level = tablelevel(j.table, tablemetric(*rec, j.kind));
        // A figure below the first threshold leaves the security as it was.
        if (level >= 0) setuserbyte(*rec, U_SECURITY, level);
      }
      break;
    case SEC_EXPIRE: {
      long d = recorddate(*rec, U_REGEXPDATE);
      // The range plays no part here. A date of 0 never expires, and a date equal to today is not
      // before it.
      if (d > 0 && d < j.today) setuserbyte(*rec, U_SECURITY, getuserbyte(*rec, U_EXPIREDSEC));
      break;
    }
    // Every op past SEC_EXPIRE, SEC_COUNTERS among them, clears the transfer counts and byte
    // totals; other fields, such as the daily byte figures, are not touched.
    default:
      if (inrange) {
        setuserword(*rec, U_UPLOADS, 0);
        setuserword(*rec, U_DOWNLOADS, 0);
        setuserlong(*rec, U_TOTALUPBYTES, 0);
        setuserlong(*rec, U_TOTALDNBYTES, 0);
      }
      break;
  }
  return std::memcmp(before.raw, rec->raw, USERRECSIZE) != 0;
}

namespace {

// These are in menu order, and byrange, bytable and createtable index them by kind, so the table
// items must follow TableKind.
const char* const ITEMS[12] = {
    "Adjust by Ranges", "Adjust by Ranges (Expired)", "Adjust by Up/Dn File Ratio", "Adjust by Up/Dn Byte Ratio",
    "Adjust by Number of Uploads", "Adjust by Number of Downloads", "Create Up/Dn File Ratio Table",
    "Create Up/Dn Byte Ratio Table", "Create Upload Table", "Create Download Table",
    "Change Security to Expired Level", "Initialize Upld/Dnld Counters"};

// The range (and the new level) form; false on ESC.
bool askrange(const char* title, const char* levelname, bool newlevel, int help) {
  // These live outside the loop, so after a refused entry the form comes back with what was typed.
  // Being unsigned, they cannot be negative, so only upper bounds need checking.
  uint16_t low = 0, high = 255, level = 0;
  for (;;) {
    smscreen(title);
    printcenter(22, " Press PGDN to begin, or press ESC to abort ", clr(14));
    char p1[80], p2[80];
    std::snprintf(p1, sizeof p1, "Adjust users whose %s is greater than or equal to", levelname);
    std::snprintf(p2, sizeof p2, "Adjust users whose %s is less than or equal to   ", levelname);
    Question q[3];
    addquest(q, 0, Q_WORD, help, cs_numeric, 3, 8, 3, p1, &low, 1, nullptr);
    addquest(q, 1, Q_WORD, help, cs_numeric, 3, 9, 3, p2, &high, 1, nullptr);
    int last = 1;
    if (newlevel) {
      addquest(q, 2, Q_WORD, help, cs_numeric, 3, 11, 3, "New security level for these users", &level, 1, nullptr);
      last = 2;
    }
    do {
      runform(q, last, 0, SMTITLE, title, 1, 0);
    } while (fieldexit != FE_ESC && fieldexit != FE_PGDN);
    bool go = fieldexit == FE_PGDN;
    // fieldexit is shared, and resetting it keeps the next form from seeing this exit. A new form
    // is built on each loop, so its buffers are freed each time.
    fieldexit = FE_NONE;
    for (int i = 0; i <= last; i++) std::free(q[i].buffer);
    if (!go) return false;
    if (low <= high && high <= 255 && level <= 255) break;
    notice(Notice::error, {{16, "Levels go from 0 to 255, the lowest not above the highest", clr(2)},
                           {18, "Nothing was changed", clr(10)}});
  }
  // Only the range and level are set here; the caller has already reset job and chosen its op.
  job.low = low;
  job.high = high;
  job.newlevel = level;
  return true;
}

void runjob(const char* title) {
  if (!smconfirm()) return;
  long changed = 0;
  int result = -1;
  // If the lock fails, result stays -1 and the run is reported as failed.
  if (lockusers(title) >= 0) {
    printxy(3, 9, "Adjusting security levels...", clr(13));
    result = rewritechanged(1, 0, changeone, &changed);
  }
  if (result < 0) smfailed();
  BulkCounts counts;
  counts.changed = changed;
  bulkreport(title, result, counts);
}

void byrange(int expired) {
  job = SecurityJob{};
  job.op = expired ? SEC_RANGEEXPIRED : SEC_RANGE;
  const char* title = ITEMS[expired ? 1 : 0];
  if (askrange(title, expired ? "expired level" : "security level", true, 20 + (expired ? 1 : 0))) runjob(title);
}

void bytable(int kind) {
  job = SecurityJob{};
  job.op = SEC_TABLE;
  job.kind = kind;
  std::string why;
  // The table is read before the range is asked for, so a missing or damaged file stops the item
  // before any form appears.
  if (loadtable(TABLEFILES[kind], &job.table, &why) != 0) {
    notice(Notice::error, {{16, why.c_str(), clr(2)}, {18, "Nothing was changed", clr(10)}});
    return;
  }
  const char* title = ITEMS[2 + kind];
  if (askrange(title, "security level", false, 22 + kind)) runjob(title);
}

void createtable(int kind) {
  LevelTable t;
  std::string why;
  // A missing or bad table only starts the form empty, and its reason is not shown.
  if (loadtable(TABLEFILES[kind], &t, &why) != 0) t = LevelTable{};
  char thr[TABLEROWS][12], lev[TABLEROWS][6];
  for (int i = 0; i < TABLEROWS; i++) {
    std::snprintf(thr[i], sizeof thr[i], "%s", i < t.count ? std::to_string(t.threshold[i]).c_str() : "");
    std::snprintf(lev[i], sizeof lev[i], "%s", i < t.count ? std::to_string(t.level[i]).c_str() : "");
  }
  const char* title = ITEMS[6 + kind];
  const char* unit = kind == 0   ? "the file ratio x10 (20 is 2:1, -20 is 1:2)"
                     : kind == 1 ? "the byte ratio x10 (20 is 2:1, -20 is 1:2)"
                     : kind == 2 ? "the number of files uploaded"
                                 : "the number of files downloaded";
  // thr and lev live outside the loop, so after a refused table the form shows the rows as typed.
  for (;;) {
    smscreen(title);
    char head[100];
    printxy(3, 4, "A user gets the level of the last row whose threshold he reaches.", clr(13));
    std::snprintf(head, sizeof head, "The figure: %s.", unit);
    printxy(3, 5, head, clr(13));
    std::snprintf(head, sizeof head, "Thresholds must rise. Saved as %s in the current folder.", TABLEFILES[kind]);
    printxy(3, 19, head, clr(13));
    printcenter(22, " Press PGDN to save, or press ESC to abort ", clr(14));
    Question q[2 * TABLEROWS];
    char rowtext[TABLEROWS][12];
    for (int i = 0; i < TABLEROWS; i++) {
      std::snprintf(rowtext[i], sizeof rowtext[i], "%2d at least", i + 1);
      addquest(q, 2 * i, Q_TEXT, 26 + kind, cs_numeric, 3, 7 + i, 7, rowtext[i], thr[i], 1, nullptr);
      addquest(q, 2 * i + 1, Q_TEXT, 26 + kind, cs_numeric, 29, 7 + i, 3, "level", lev[i], 1, nullptr);
    }
    do {
      runform(q, 2 * TABLEROWS - 1, 0, SMTITLE, title, 1, 0);
    } while (fieldexit != FE_ESC && fieldexit != FE_PGDN);
    bool go = fieldexit == FE_PGDN;
    fieldexit = FE_NONE;
    for (Question& one : q) std::free(one.buffer);
    if (!go) return;
    // Rows with both fields empty are left out; the others must be whole.
    LevelTable n;
    const char* bad = nullptr;
    for (int i = 0; i < TABLEROWS && !bad; i++) {
      std::string a = thr[i], b = lev[i];
      auto trim = [](std::string s) {
        size_t f = s.find_first_not_of(' '), l = s.find_last_not_of(' ');
        return f == std::string::npos ? std::string() : s.substr(f, l - f + 1);
      };
      a = trim(a);
      b = trim(b);
      // Rows are compacted, so filling rows 1 and 4 gives a two-row table. With every row empty,
      // the save ends at tablecheck's "no rows".
      if (a.empty() && b.empty()) continue;
      char* end = nullptr;
      long long tv = std::strtoll(a.c_str(), &end, 10);
      // end must reach the terminator, so "-20" is whole but "2x" and "1.5" are not.
      bool tok = !a.empty() && *end == 0;
      long lv = std::strtol(b.c_str(), &end, 10);
      bool lok = !b.empty() && *end == 0;
      if (!tok || !lok) {
        bad = "Each row needs a whole threshold and a level";
        break;
      }
      n.threshold[n.count] = tv;
      n.level[n.count] = static_cast<int>(lv);
      n.count++;
    }
    if (!bad) bad = tablecheck(n);
    if (bad) {
      notice(Notice::error, {{16, bad, clr(2)}, {18, "The table was not saved", clr(10)}});
      // A refused table goes back to the form; a failed save returns from the item.
      continue;
    }
    if (savetable(TABLEFILES[kind], n) != 0) {
      notice(Notice::error, {{16, "The table file could not be written", clr(2)}, {18, TABLEFILES[kind], clr(10)}});
      return;
    }
    return;
  }
}

void expirelevel() {
  job = SecurityJob{};
  job.op = SEC_EXPIRE;
  // Only the date matters for this op, so no range is asked for; runjob still asks for
  // confirmation.
  job.today = sm.today;
  smscreen(ITEMS[10]);
  printxy(3, 8, "Users whose registration expired before today get their expired security level.", clr(13));
  runjob(ITEMS[10]);
}

void counters() {
  job = SecurityJob{};
  job.op = SEC_COUNTERS;
  if (askrange(ITEMS[11], "security level", false, 31)) runjob(ITEMS[11]);
}

}  // namespace

// Lambdas without captures convert to plain function pointers. Each slot matches the same index in
// ITEMS.
void (*const securityitems[12])() = {
    [] { byrange(0); },     [] { byrange(1); },     [] { bytable(0); },     [] { bytable(1); },
    [] { bytable(2); },     [] { bytable(3); },     [] { createtable(0); }, [] { createtable(1); },
    [] { createtable(2); }, [] { createtable(3); }, expirelevel,            counters};
