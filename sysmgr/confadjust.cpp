// Group conference insertion and removal, and moves between conferences.
#include "sysmgr/confadjust.h"

#include <cstdio>
#include <cstdlib>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/form.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/usersfile.h"

namespace {

// Read by groupone and moveone, which rewritechanged calls with only the record; each is set just
// before its rewrite, so it must not change while one runs.
GroupSettings group;
MoveSettings move;

// Both bounds are inclusive.
bool inrange(const UserRecord& rec, int low, int high) {
  int s = getuserbyte(rec, U_SECURITY);
  return s >= low && s <= high;
}

// Callbacks for rewritechanged; the second argument is not used.
int groupone(UserRecord* rec, long) {
  groupchange(rec, group);
  return 0;
}

int moveone(UserRecord* rec, long) {
  movechange(rec, move);
  return 0;
}

// The 255 bound is checked first, so low 300 and high 10 gives the range message, not the order
// one.
const char* rangecheck(int low, int high) {
  if (low > 255 || high > 255) return "Security levels go from 0 to 255";
  if (low > high) return "The lowest security level is above the highest";
  return nullptr;
}

// smfailed is called only for a failed rewrite, before the report.
void report(const char* what, int result, long changed) {
  BulkCounts counts;
  counts.changed = changed;
  if (result < 0) smfailed();
  bulkreport(what, result, counts);
}

}  // namespace

// The number of conferences is capped at 39, the highest number a record can hold.
int highestconference() { return mainconfig.numconf > 39 ? 39 : mainconfig.numconf; }

// Checks in this order and returns the first reason, nullptr when all pass. text is static, so a
// returned message stays valid after the call but is overwritten by the next one that needs it.
// Only a batch run refuses a command with no set chosen and no reset.
const char* groupcheck(const GroupSettings& g, int highest, bool batch) {
  static char text[100];
  if (g.first > g.last) return "The first conference is above the last";
  if (g.last >= CONFSETCONFS) return "Conferences go from 0 to 39";
  // Registrations in conferences the board no longer has can still be
  // cleared; only an insertion has to stay within the board.
  if (g.insert && g.last > highest) {
    std::snprintf(text, sizeof text, "Conference %d is above the board's highest, %d", g.last, highest);
    return text;
  }
  if (const char* why = rangecheck(g.low, g.high)) return why;
  if (batch && !g.main && !g.expired && !g.scan && !g.reset)
    return "No conference set (MAIN, EXPI, SCAN) chosen and no RESE: nothing to do";
  return nullptr;
}

const char* movecheck(const MoveSettings& m) {
  if (m.from == m.to) return "A move from a conference to itself does nothing";
  // Any conference a record can hold: users registered in one the board no
  // longer has can be moved out of it.
  if (m.from >= CONFSETCONFS || m.to >= CONFSETCONFS) return "Conferences go from 0 to 39";
  return rangecheck(m.low, m.high);
}

void groupchange(UserRecord* rec, const GroupSettings& g) {
  if (!inrange(*rec, g.low, g.high)) return;
  const int sets[3] = {U_REGCONFS, U_EXPCONFS, U_USERSCAN};
  const uint8_t chosen[3] = {g.main, g.expired, g.scan};
  // The bound on c also stops the loop if last was not checked against CONFSETCONFS.
  for (int c = g.first; c <= g.last && c < CONFSETCONFS; c++) {
    for (int s = 0; s < 3; s++)
      if (chosen[s]) setuserconf(*rec, sets[s], c, g.insert != 0);
    // The pointer reset does not depend on which sets are chosen.
    if (g.reset) setlastmsgread(*rec, c, 0);
  }
}

// For each chosen set a record changes only when it is registered in from: to is set before from
// is cleared, and the last-conference byte is set only for the first set, U_REGCONFS. The message
// pointer moves for every user in range, registered or not: it is copied to to first, then from is
// zeroed.
void movechange(UserRecord* rec, const MoveSettings& m) {
  if (!inrange(*rec, m.low, m.high)) return;
  const int sets[3] = {U_REGCONFS, U_EXPCONFS, U_USERSCAN};
  const uint8_t chosen[3] = {m.main, m.expired, m.scan};
  for (int s = 0; s < 3; s++) {
    if (!chosen[s] || !getuserconf(*rec, sets[s], m.from)) continue;
    setuserconf(*rec, sets[s], m.to, true);
    setuserconf(*rec, sets[s], m.from, false);
    if (sets[s] == U_REGCONFS && m.setlast) setuserbyte(*rec, U_LASTCONF, m.to);
  }
  if (m.movepointer) {
    setlastmsgread(*rec, m.to, getlastmsgread(*rec, m.from));
    setlastmsgread(*rec, m.from, 0);
  }
}

// The settings go back to their defaults first. Keys are places in GROUPKEYWORDS: 1 and 2 choose
// insertion or removal, 3 and 4 set first and last up to 39, 5 to 7 choose the sets, 8 and 9 set
// the security levels up to 255, and any other known key sets reset. A later parameter overrides
// an earlier one; the first bad number returns -1 with *g partly filled.
int groupparams(const std::vector<std::string>& params, GroupSettings* g) {
  *g = GroupSettings{};
  for (const BatchParam& p : batchparams(params, GROUPKEYWORDS)) {
    long v = 0;
    switch (p.key) {
      case 1: g->insert = 1; break;
      case 2: g->insert = 0; break;
      case 3:
      case 4:
        if (batchnumber(p, 39, &v) != 0) return -1;
        (p.key == 3 ? g->first : g->last) = static_cast<uint16_t>(v);
        break;
      case 5: g->main = 1; break;
      case 6: g->expired = 1; break;
      case 7: g->scan = 1; break;
      case 8:
      case 9:
        if (batchnumber(p, 255, &v) != 0) return -1;
        (p.key == 8 ? g->low : g->high) = static_cast<uint16_t>(v);
        break;
      default: g->reset = 1; break;
    }
  }
  return 0;
}

namespace {

// A failed lock returns -1 before anything is shown or changed; otherwise the result is
// rewritechanged's.
int rungroup(const GroupSettings& g, long* changed) {
  if (lockusers("") < 0) return -1;
  char line[100];
  std::snprintf(line, sizeof line, "%s [%d-%d] %s conference registrations...", g.insert ? "Insert" : "Remove",
                g.first, g.last, g.insert ? "into" : "from");
  printxy(3, 9, line, clr(13));
  group = g;
  return rewritechanged(0, 0, groupone, changed);
}

// The form starts with all three sets chosen and the highest security level at 110; it comes back,
// with the values kept, after each refused check, and ends only on ESC or a valid command.
void groupmenu(int insert) {
  GroupSettings g;
  g.insert = static_cast<uint8_t>(insert);
  g.main = g.expired = g.scan = 1;
  g.high = 110;
  char subtitle[40];
  std::snprintf(subtitle, sizeof subtitle, "%s Group Conference", insert ? "Insert" : "Remove");
  char p1[100], p2[100];
  std::snprintf(p1, sizeof p1, "First number of Conferences to be %s registrations", insert ? "inserted in " : "removed from");
  std::snprintf(p2, sizeof p2, "Last  number of Conferences to be %s registrations", insert ? "inserted in " : "removed from");
  for (;;) {
    smscreen(subtitle);
    printxy(19, 22, " Press PGDN to continue or ESC to abort ", clr(14));
    Question q[9];
    addquest(q, 0, Q_WORD, 90, cs_numeric, 3, 11, 2, p1, &g.first, 1, nullptr);
    addquest(q, 1, Q_WORD, 90, cs_numeric, 3, 12, 2, p2, &g.last, 1, nullptr);
    addquest(q, 2, Q_FLAG, 91, cs_yesno, 3, 13, 1, "Adjust Conferences User is Allowed In (at all times)        ", &g.main, 1, nullptr);
    addquest(q, 3, Q_FLAG, 92, cs_yesno, 3, 14, 1, "Adjust Conferences User is Allowed In (expired subscription)", &g.expired, 1, nullptr);
    addquest(q, 4, Q_FLAG, 93, cs_yesno, 3, 15, 1, "Adjust Conferences User-Scan Preference List                ", &g.scan, 1, nullptr);
    addquest(q, 5, Q_WORD, 94, cs_numeric, 3, 17, 3, "Adjust Users with a Security Level greater than or equal to ", &g.low, 1, nullptr);
    addquest(q, 6, Q_WORD, 94, cs_numeric, 37, 18, 3, "and less than or equal to ", &g.high, 1, nullptr);
    addquest(q, 7, Q_FLAG, 95, cs_yesno, 3, 20, 1, "Reset user's last message read pointer in these conferences ", &g.reset, 1, nullptr);
    // Any exit but ESC or PGDN shows the form again.
    do {
      runform(q, 7, 0, SMTITLE, subtitle, 1, 0);
    } while (fieldexit != FE_ESC && fieldexit != FE_PGDN);
    bool go = fieldexit == FE_PGDN;
    fieldexit = FE_NONE;
    // Only the eight questions added have buffers freed.
    for (int i = 0; i < 8; i++) std::free(q[i].buffer);
    if (!go) return;
    // As an interactive run, no set chosen is let through.
    const char* why = groupcheck(g, highestconference(), false);
    if (!why) break;
    notice(Notice::error, {{16, why, clr(2)}, {18, "Nothing was changed", clr(10)}});
  }
  long changed = 0;
  int result = rungroup(g, &changed);
  report(subtitle, result, changed);
}

}  // namespace

void groupinsertmenu() { groupmenu(1); }
void groupremovemenu() { groupmenu(0); }

void movemenu() {
  MoveSettings m;
  for (;;) {
    smscreen("Move User(s) Between Conferences");
    printxy(19, 22, " Press PGDN to continue or ESC to abort ", clr(14));
    Question q[9];
    addquest(q, 0, Q_WORD, 96, cs_numeric, 3, 11, 2, "REMOVE user(s) from which conference", &m.from, 1, nullptr);
    addquest(q, 1, Q_WORD, 96, cs_numeric, 48, 11, 2, "ADD to which conference", &m.to, 1, nullptr);
    addquest(q, 2, Q_FLAG, 91, cs_yesno, 3, 13, 1, "Adjust conferences user is allowed in (at all times)        ", &m.main, 1, nullptr);
    addquest(q, 3, Q_FLAG, 92, cs_yesno, 3, 14, 1, "Adjust conferences user is allowed in (expired subscription)", &m.expired, 1, nullptr);
    addquest(q, 4, Q_FLAG, 93, cs_yesno, 3, 15, 1, "Adjust conferences user-scan preference list                ", &m.scan, 1, nullptr);
    addquest(q, 5, Q_FLAG, 97, cs_yesno, 3, 16, 1, "Set the 'Last Conference In' flag                           ", &m.setlast, 1, nullptr);
    addquest(q, 6, Q_FLAG, 98, cs_yesno, 3, 17, 1, "Move the 'Last Message Read' pointer to the new conference  ", &m.movepointer, 1, nullptr);
    addquest(q, 7, Q_WORD, 99, cs_numeric, 3, 19, 3, "Include users with security levels GREATER THAN or EQUAL TO ", &m.low, 1, nullptr);
    addquest(q, 8, Q_WORD, 100, cs_numeric, 3, 20, 3, "Include users with security levels  LESS THAN   or EQUAL TO ", &m.high, 1, nullptr);
    do {
      runform(q, 8, 0, SMTITLE, "Move User(s) Between Conferences", 1, 0);
    } while (fieldexit != FE_ESC && fieldexit != FE_PGDN);
    bool go = fieldexit == FE_PGDN;
    fieldexit = FE_NONE;
    for (Question& one : q) std::free(one.buffer);
    if (!go) return;
    const char* why = movecheck(m);
    if (!why) break;
    notice(Notice::error, {{16, why, clr(2)}, {18, "Nothing was changed", clr(10)}});
  }
  long changed = 0;
  // Stays -1 when the lock fails, so the report shows the file as untouched.
  int result = -1;
  if (lockusers("") >= 0) {
    char line[100];
    std::snprintf(line, sizeof line, "Moving Users from Conference [%d] to [%d]...", m.from, m.to);
    printxy(3, 9, line, clr(13));
    move = m;
    result = rewritechanged(0, 0, moveone, &changed);
  }
  report("Move Users BETWEEN Conferences", result, changed);
}

// A refused parameter or check writes one message, calls smfailed and leaves the users file as it
// was; otherwise the run goes through the same rungroup and report as the menu.
void groupbatch(const std::vector<std::string>& params) {
  GroupSettings g;
  const char* why = nullptr;
  if (groupparams(params, &g) != 0) why = "the parameters were refused";
  else why = groupcheck(g, highestconference(), true);
  if (why) {
    batcherrorf("qvxsm: /GROU: %s; the users file was not touched", why);
    smfailed();
    return;
  }
  smscreen(g.insert ? "Insert Group Conference" : "Remove Group Conference");
  long changed = 0;
  int result = rungroup(g, &changed);
  report(g.insert ? "Insert Group Conference" : "Remove Group Conference", result, changed);
}
