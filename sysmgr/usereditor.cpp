// The users file editor. Nodes may read and write the users file meanwhile:
// a record is read again before it is written, a new one goes at the end
// the file has at that moment, and only the bytes of edited fields change.
#include "sysmgr/usereditor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "config/mainconfig.h"
#include "config/userindex.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileutil.h"
#include "lib/fileio.h"
#include "lib/form.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/printer.h"
#include "lib/scale.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/signalhold.h"
#include "platform/textutil.h"
#include "sysmgr/makeindex.h"
#include "sysmgr/stagedindex.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/userprint.h"
#include "sysmgr/userview.h"

namespace {

enum : int {
  K_ADD = FE_PROGRAM, K_FIND, K_TEXT, K_LEVEL, K_EXPLEVEL, K_DELETED, K_REPEAT, K_JUMP, K_TOP, K_BOTTOM,
  K_PRINT, K_DELETE, K_VIEW,
};

const char* const HOTKEYS[] = {
    "Alt-A  Add a new user",          "Alt-F  Find a user name",          "Alt-S  Search for any text",
    "Alt-L  Locate Security Level",   "Alt-E  Locate Exp. Sec Level",     "Alt-O  Locate Deleted Users",
    "Alt-R  Repeat last search",      "ALT-J  Jump to Record Number",     "Alt-T  Jump to the Top record",
    "Alt-B  Jump to the Bottom record", "Alt-P  Print the current record", "Alt-D  Delete the current record",
};
const char HOTLETTERS[] = "AFSLEORJTBPD";

const CharSet cs_digits[] = {3, 0, '0', '9'};
const CharSet cs_phone[] = {9, ' ', '-', '(', ')', 0, '0', '9'};
const CharSet cs_date[] = {5, '-', '/', 0, '0', '9'};
const CharSet cs_time[] = {4, ':', 0, '0', '9'};
const CharSet cs_confs[] = {2, ' ', 'X'};
const CharSet cs_protocol[] = {4, ' ', 0, 'A', 'Z'};

constexpr long READRECORDS = 64;

// A number shown in a text field, checked when the form ends: a value out
// of range keeps the old one instead of wrapping into the field's width.
struct NumField {
  int question;
  void* var;
  int bits;  // 8, 16 or 32
  long max;
  char text[12];
};

struct View {
  Question* q = nullptr;
  int last = -1;
  const char* title = "";
  int field = 0;  // where the view was left
  std::vector<NumField> nums;
};

struct DeletedLevel {
  uint8_t name[USERNAMESIZE];
  int level;
};

struct Editor {
  int h = -1;
  long count = 0;
  long cur = 0;
  UserRecord raw{};   // the record as read (or as written)
  UserView view{};    // what the forms edit
  UserView base{};    // the view raw gave
  View views[3];
  int viewno = 0;
  bool adding = false;
  char searchkind = 0;
  char searchtext[26] = "";
  long searchlevel = 0;
  bool rebuild = false;
  RegenFlags regen;
  // The levels records had before this run deleted them: the record keeps
  // no copy (a delete leaves security 0), so only an undelete in the same
  // run can give a level back.
  std::map<long, DeletedLevel> deletedlevels;
};
Editor ed;

long numvalue(const NumField& n) {
  switch (n.bits) {
    case 8: return *static_cast<uint8_t*>(n.var);
    case 16: return *static_cast<uint16_t*>(n.var);
    default: return *static_cast<int32_t*>(n.var);
  }
}

void setnum(NumField& n, long v) {
  switch (n.bits) {
    case 8: *static_cast<uint8_t*>(n.var) = uint8_t(v); break;
    case 16: *static_cast<uint16_t*>(n.var) = uint16_t(v); break;
    default: *static_cast<int32_t*>(n.var) = int32_t(v); break;
  }
}

void addnum(View& v, int index, int help, int col, int row, int width, const char* prompt, void* var, int bits,
            long max) {
  v.nums.push_back(NumField{index, var, bits, max, {}});
  addquest(v.q, index, Q_TEXT, help, cs_digits, col, row, width, prompt, nullptr, 1, nullptr);
}

// Number questions get their text buffers once the table stops growing.
void bindnums(View& v) {
  for (NumField& n : v.nums) v.q[n.question].variable = n.text;
}

void buildviews() {
  UserView& u = ed.view;
  long maxconf = mainconfig.numconf;
  // Long form.
  View& l = ed.views[1];
  l.title = "Edit User Record (Long Form)";
  l.q = static_cast<Question*>(std::calloc(28, sizeof(Question)));
  l.last = 27;
  int i = 0;
  addquest(l.q, i++, Q_UPPER, 32, cs_any, 3, 3, 25, "Name       ", u.name, 1, nullptr);
  addquest(l.q, i++, Q_UPPER, 33, cs_any, 3, 4, 24, "City       ", u.city, 1, nullptr);
  addquest(l.q, i++, Q_UPPER, 34, cs_phone, 3, 5, 13, "B/D Phone  ", u.busphone, 1, nullptr);
  addquest(l.q, i++, Q_UPPER, 35, cs_phone, 3, 6, 13, "H/V Phone  ", u.homephone, 1, nullptr);
  addquest(l.q, i++, Q_UPPER, 36, cs_any, 3, 7, 12, "Password   ", u.password, 1, nullptr);
  addnum(l, i++, 37, 3, 8, 3, "Security   ", &u.security, 16, 255);
  addquest(l.q, i++, Q_FLAG, 38, cs_yesno, 3, 9, 1, "Expert     ", &u.expertmode, 1, nullptr);
  addquest(l.q, i++, Q_CHAR, 39, cs_protocol, 3, 10, 1, "Protocol   ", &u.protocol, 1, nullptr);
  addnum(l, i++, 40, 3, 11, 2, "Page Len   ", &u.pagelen, 16, 255);
  addquest(l.q, i++, Q_DATE, 41, cs_date, 3, 12, 8, "Reg Ex Date", &u.regexpdate, 1, nullptr);
  addnum(l, i++, 42, 3, 13, 3, "Expired Sec", &u.expiredsec, 16, 255);
  addquest(l.q, i++, Q_UPPER, 43, cs_confs, 3, 17, 40, "Conferences", u.regconfs, 0, nullptr);
  addquest(l.q, i++, Q_UPPER, 44, cs_confs, 3, 18, 40, "User Scans ", u.userscan, 0, nullptr);
  addquest(l.q, i++, Q_UPPER, 45, cs_confs, 3, 19, 40, "Expired Cnf", u.expconfs, 0, nullptr);
  addquest(l.q, i++, Q_UPPER, 46, cs_any, 3, 20, 30, "Comment1   ", u.comment1, 1, nullptr);
  addquest(l.q, i++, Q_UPPER, 47, cs_any, 3, 21, 30, "Comment2   ", u.comment2, 1, nullptr);
  addquest(l.q, i++, Q_DATE, 48, cs_date, 45, 3, 8, "Last DIR Listing", &u.lastdirdate, 1, nullptr);
  addquest(l.q, i++, Q_DATE, 49, cs_date, 45, 4, 8, "Last Date On    ", &u.lastdateon, 1, nullptr);
  addquest(l.q, i++, Q_TEXT, 50, cs_time, 45, 5, 5, "Last Time On    ", u.lasttimeon, 1, nullptr);
  addnum(l, i++, 51, 45, 6, 8, "Elapsed Time On ", &u.elapsedtime, 16, 65535);
  addnum(l, i++, 52, 45, 7, 8, "Number Times On ", &u.timeson, 16, 65535);
  addnum(l, i++, 53, 45, 8, 8, "Number Uploads  ", &u.uploads, 16, 65535);
  addnum(l, i++, 54, 45, 9, 8, "Number Downloads", &u.downloads, 16, 65535);
  addnum(l, i++, 55, 45, 10, 8, "Daily Download  ", &u.dailydnbytes, 32, 99999999);
  addnum(l, i++, 56, 45, 11, 8, "Total Upload    ", &u.totalupbytes, 32, 99999999);
  addnum(l, i++, 57, 45, 12, 8, "Total Download  ", &u.totaldnbytes, 32, 99999999);
  addnum(l, i++, 58, 45, 13, 2, "Last in Conf #  ", &u.lastconf, 8, maxconf);
  addquest(l.q, i++, Q_FLAG, 59, cs_yesno, 45, 14, 1, "Delete User     ", &u.deleted, 1, nullptr);
  bindnums(l);

  // Short form.
  View& s = ed.views[0];
  s.title = "Edit User Record (Short Form)";
  s.q = static_cast<Question*>(std::calloc(9, sizeof(Question)));
  s.last = 8;
  i = 0;
  addnum(s, i++, 37, 3, 5, 3, "Security   ", &u.security, 16, 255);
  addquest(s.q, i++, Q_DATE, 41, cs_date, 3, 7, 8, "Reg Ex Date", &u.regexpdate, 1, nullptr);
  addnum(s, i++, 42, 3, 8, 3, "Expired Sec", &u.expiredsec, 16, 255);
  addquest(s.q, i++, Q_FLAG, 59, cs_yesno, 3, 10, 1, "Delete User", &u.deleted, 1, nullptr);
  addquest(s.q, i++, Q_UPPER, 46, cs_any, 3, 12, 30, "Comment1", u.comment1, 1, nullptr);
  addquest(s.q, i++, Q_UPPER, 47, cs_any, 3, 13, 30, "Comment2", u.comment2, 1, nullptr);
  addquest(s.q, i++, Q_UPPER, 43, cs_confs, 3, 17, 40, "Conferences", u.regconfs, 0, nullptr);
  addquest(s.q, i++, Q_UPPER, 44, cs_confs, 3, 18, 40, "User Scans ", u.userscan, 0, nullptr);
  addquest(s.q, i++, Q_UPPER, 45, cs_confs, 3, 19, 40, "Expired Cnf", u.expconfs, 0, nullptr);
  bindnums(s);

  // Message pointers.
  View& m = ed.views[2];
  m.title = "Edit User Record (Msg Pointers)";
  m.q = static_cast<Question*>(std::calloc(40, sizeof(Question)));
  m.last = 39;
  static char labels[40][4];
  for (int c = 0; c < 40; c++) {
    std::snprintf(labels[c], sizeof labels[c], "#%d", c);
    addnum(m, c, 60, 3 + 20 * (c / 10), 12 + c % 10, 8, labels[c], &u.lastmsgread[c], 32, 99999999);
  }
  bindnums(m);
}

void freeviews() {
  for (View& v : ed.views) {
    freeform(v.q, v.last);
    v = View{};
  }
}

// The field's value right-aligned in its width, as the form shows it. A
// value wider than its field (a total past 99,999,999 bytes) fills it with
// "*": cutting it would show another number and read back as an edit.
void numtext(const View& v, const NumField& n, char (&out)[sizeof NumField::text]) {
  char text[32];
  int width = v.q[n.question].width;
  width = width < 1 ? 1 : (width > 11 ? 11 : width);
  int len = std::snprintf(text, sizeof text, "%*ld", width, numvalue(n));
  if (len > width) {
    std::memset(text, '*', size_t(width));
    text[width] = 0;
  }
  copystring(out, sizeof out, text);
}

void numstotext(View& v) {
  for (NumField& n : v.nums) numtext(v, n, n.text);
}

// ---- the users file ----

long recount() {
  long size = dos::filelength(ed.h);
  ed.count = size < 0 ? ed.count : userrecordcount(size);
  return ed.count;
}

int readrecord(long n, UserRecord* rec) {
  if (n < 1 || dosseek(ed.h, userrecordoffset(n), 0) < 0) return -1;
  return readretry(ed.h, rec->raw, USERRECSIZE) == USERRECSIZE ? 0 : -1;
}

int writerecord(long n, const UserRecord& rec) {
  if (n < 1 || dosseek(ed.h, userrecordoffset(n), 0) < 0) return -1;
  return writeretry(ed.h, rec.raw, USERRECSIZE);
}

// Holds record n's bytes against every other writer while it is read
// again, changed and written, so that no node's write falls between.
template <class Change>
int updaterecord(long n, Change change) {
  uint32_t at = uint32_t(userrecordoffset(n));
  if (retryingdos(mainconfig.usersname, "Locking", [&] { return dos::lock(ed.h, at, USERRECSIZE); }) != 0)
    return -1;
  UserRecord rec;
  int result = readrecord(n, &rec);
  if (result == 0) {
    change(rec);
    result = writerecord(n, rec);
  }
  dos::unlock(ed.h, at, USERRECSIZE);
  return result;
}

// Appends at the end the file has now: the new record's bytes are locked
// and the size taken again under the lock, so a caller a node added
// meanwhile is never overwritten. A node holding those bytes is waited for
// as every held record is, through the retry policy. The record number, or 0.
long appendrecord(const UserRecord& rec) {
  long n = 0;
  uint32_t at = 0;
  auto lockend = [&] {
    for (int tries = 0;; tries++) {
      long size = dos::filelength(ed.h);
      // A node in the middle of writing its record: give it a moment.
      if (size >= 0 && size % USERRECSIZE != 0 && tries < 10) {
        delayhs(10);
        continue;
      }
      if (size < 0) return -1;
      n = userrecordcount(size);
      at = uint32_t(userrecordoffset(n + 1));
      if (dos::lock(ed.h, at, USERRECSIZE) != 0) return -1;
      if (userrecordcount(dos::filelength(ed.h)) == n) return 0;
      dos::unlock(ed.h, at, USERRECSIZE);  // a node appended meanwhile: lock the new end
    }
  };
  if (retryingdos(mainconfig.usersname, "Locking", lockend) != 0) return 0;
  int ok = writerecord(n + 1, rec) == 0;
  dos::unlock(ed.h, at, USERRECSIZE);
  return ok ? n + 1 : 0;
}

// Walks the records from `from` on; the first for which match is true, or 0.
template <class Match>
long scanfrom(long from, Match match) {
  recount();
  if (from < 1) from = 1;
  if (from > ed.count || dosseek(ed.h, userrecordoffset(from), 0) < 0) return 0;
  std::vector<UserRecord> buf(READRECORDS);
  for (long n = from; n <= ed.count;) {
    long part = std::min(READRECORDS, ed.count - n + 1);
    unsigned bytes = unsigned(part * USERRECSIZE);
    if (readretry(ed.h, buf[0].raw, bytes) != int(bytes)) return 0;
    for (long i = 0; i < part; i++)
      if (match(buf[size_t(i)])) return n + i;
    n += part;
  }
  return 0;
}

// A user of this name other than record `except`, or 0. The index answers
// unless its letter waits for a rebuild or it names a record that no longer
// holds the name; then the users file itself is read.
long findname(const char* name, long except) {
  char name25[USERNAMESIZE + 1];
  indexname(name, name25);
  auto same = [&](long n, const UserRecord& r) {
    return n != except && std::memcmp(r.raw, name25, USERNAMESIZE) == 0;
  };
  char letter = indexletter(name25);
  if (letter && !ed.regen.letter[letter - 'A']) {
    uint16_t recno = 0;
    if (userlookup(mainconfig.userindexdir, name25, &recno) != 0) return 0;
    UserRecord r;
    if (readrecord(recno, &r) == 0 && same(recno, r)) return recno;
  }
  long n = 0;
  return scanfrom(1, [&](const UserRecord& r) {
    ++n;
    return same(n, r);
  });
}

// ---- the screen ----

void drawview() {
  View& v = ed.views[ed.viewno];
  numstotext(v);
  drawform(v.q, v.last, SMTITLE, v.title, 1);
  const UserView& u = ed.view;
  if (ed.viewno != 1) {
    printxy(3, 3, "Name", clr(10));
    printxy(15, 3, ":", clr(13));
    printxy(17, 3, u.name, clr(11));
  }
  if (ed.viewno == 0)
    for (int k = 0; k < 12; k++) printxy(46, 3 + k, HOTKEYS[k], clr(10));
  if (ed.viewno != 2) {
    printxy(17, 16, "M123456789012345678901234567890123456789", clr(10));
    printxy(16, 21 + (ed.viewno == 1), " Press  F2  to rotate between different views ", clr(14));
  } else {
    printxy(17, 6, "M123456789012345678901234567890123456789", clr(10));
    printxy(3, 7, "Conferences :", clr(10));
    printxy(17, 7, u.regconfs, clr(11));
    printxy(22, 10, "Last Message Read in each Conference", clr(10));
    printxy(22, 11, "------------------------------------", clr(10));
  }
  char counter[40];
  if (ed.adding) {
    printxy(60, 1, "Adding a New Record", clr(13));
    printcenter(23, "press PGDN to save or ESC to exit", clr(7));
  } else {
    std::snprintf(counter, sizeof counter, "Record %4ld of %4ld", ed.cur, ed.count);
    printxy(60, 1, counter, clr(13));
    printxy(1, 23, "  ESC=Exit    PgDn=Forw    PgUp=Back    Ctrl-PgDn=Forw20    Ctrl-PgUp=Back20  ", clr(7));
    showscale(ed.cur - 1, ed.count > 1 ? ed.count - 1 : 1);
  }
}

// Runs the current view until a key leaves it with every number in range;
// a number out of range beeps, keeps its old value and is asked again.
void runview() {
  View& v = ed.views[ed.viewno];
  for (;;) {
    drawview();
    v.field = runform(v.q, v.last, v.field, SMTITLE, v.title, 1, 0);
    int key = fieldexit;
    bool bad = false;
    for (NumField& n : v.nums) {
      long value = 0;
      char was[sizeof n.text];
      numtext(v, n, was);
      if (trimmed(n.text) == trimmed(was)) continue;
      if (parsefieldnumber(n.text, n.max, &value) != 0) {
        if (!bad) v.field = n.question;
        bad = true;
        continue;
      }
      setnum(n, value);
    }
    if (!bad) {
      fieldexit = key;
      return;
    }
    beep();
  }
}

void status(const char* text) {
  clearwindow(1, 23, 78, 23, clr(0));
  printcenter(23, text, clr(2));
}

// The search box over the screen: a text or number question. Returns
// false when it was left with ESC.
bool asktext(const char* prompt, int help, char* result26) {
  uint8_t saved[4000];
  savescreen(saved);
  openwindow(3, 18, 75, 22, clr(0), 1);
  char buf[26] = "";
  askfield(5, 20, 25, prompt, "", buf, cs_any, 1, 1, help);
  restorescreen(saved);
  if (fieldexit == FE_ESC) return false;
  std::snprintf(result26, 26, "%s", trimmed(buf).c_str());
  return true;
}

bool asknumber(int left, int right, const char* prompt, int width, long* value, int help) {
  uint8_t saved[4000];
  savescreen(saved);
  openwindow(left, 18, right, 22, clr(0), 1);
  char buf[12] = "";
  askfield(left + 2, 20, width, prompt, "", buf, cs_digits, 0, 1, help);
  restorescreen(saved);
  if (fieldexit == FE_ESC || trimmed(buf).empty()) return false;
  return parsefieldnumber(buf, 99999, value) == 0;
}

// ---- saving ----

enum SaveResult { SAVED, NOTSAVED, RELOAD, STAY };

// The record's fields the sysop changed are written, after reading the
// record again: when a node changed it meanwhile, the sysop overwrites (the
// node's other fields stay) or reloads the node's version.
SaveResult saverecord() {
  UserRecord packed = ed.raw;
  PackResult r = packuser(ed.view, ed.base, &packed);
  if (!r.changed) return NOTSAVED;
  if (r.namechanged) {
    std::string name = trimmed(ed.view.name);
    if (!name.empty() && findname(name.c_str(), ed.cur) != 0) {
      beep();
      notice(Notice::error,
             {{16, "ERROR!  Name already exists in the index", clr(2)}, {18, "The record was not saved", clr(13)}});
      return STAY;
    }
  }
  char note[120] = "";
  if (r.namechanged) {
    char o = r.oldletter, n = r.newletter;
    if (o == n)
      std::snprintf(note, sizeof note, "NOTE: the name changed, the %c index must be regenerated", o);
    else
      std::snprintf(note, sizeof note, "NOTE: the name changed, both the %c and %c indexes must be regenerated", o, n);
  }
  if (ask({{16, "The information for this record has changed.", clr(13)}, {17, r.namechanged ? note : nullptr, clr(2)}},
          19, "Save Record to Disk", 'Y', cs_yesno) != 'Y')
    return NOTSAVED;
  UserRecord now;
  if (readrecord(ed.cur, &now) != 0) return NOTSAVED;
  if (std::memcmp(now.raw, ed.raw.raw, USERRECSIZE) != 0) {
    static const CharSet cs_or[] = {2, 'O', 'R'};
    char c = ask({{15, "A node changed this record since it was shown.", clr(2)},
                  {16, "O = write your changes over it (the node's other fields stay)", clr(13)},
                  {17, "R = drop your changes and show the node's record", clr(13)}},
                 19, "Overwrite or Reload", 'R', cs_or);
    if (c != 'O') return RELOAD;
  }
  // A new name: both letters' indexes are held from before the record
  // changes until they agree with it, so that no node is sent by the old
  // name to the renamed record; a kill meanwhile leaves staging files that
  // make the next start rebuild them.
  StagedIndexes idx;
  RegenFlags letters;
  if (r.namechanged) {
    letters.mark(r.oldletter);
    letters.mark(r.newletter);
    if (holdletters(&idx, letters) != 0) return NOTSAVED;
  }
  proc::SignalHold hold;
  // The sysop's fields go over the record as it is under the lock: a
  // node's write to the other fields stays.
  int written = updaterecord(ed.cur, [&](UserRecord& rec) {
    packed = rec;
    packuser(ed.view, ed.base, &packed);
    rec = packed;
  });
  if (r.namechanged) {
    if (written == 0) {
      idx.keep = true;
      if (loadusers(&idx, ed.h) != 0 || writestaged(&idx) != 0 || placestaged(&idx) != 0) {
        ed.regen.mark(r.oldletter);
        ed.regen.mark(r.newletter);
        ed.rebuild = true;
      }
    }
    dropletters(&idx);
  }
  if (written != 0) return NOTSAVED;
  ed.raw = packed;
  unpackuser(ed.raw, &ed.base);
  return SAVED;
}

// Add mode has ended with a key other than F2. True when the key is still
// to be carried out.
bool finishadd(int key) {
  if (key == FE_ESC) {
    ed.adding = false;
    return ed.count == 0;  // nothing to go back to: ESC leaves
  }
  std::string name = trimmed(ed.view.name);
  if (name.empty()) {
    ed.adding = false;
    return false;
  }
  if (findname(name.c_str(), 0) != 0) {
    beep();
    notice(Notice::error, {{16, "ERROR!  Name already exists in the index", clr(2)}});
    return false;  // the entered data stays for correction
  }
  if (ask({{16, "", clr(13)}}, 19, "Add Record to Disk", 'Y', cs_yesno) != 'Y') {
    ed.adding = false;
    return false;
  }
  std::snprintf(ed.view.name, sizeof ed.view.name, "%s", name.c_str());
  UserRecord rec;
  packnewuser(ed.view, &rec);
  long n = appendrecord(rec);
  if (n == 0) return false;  // still adding, nothing lost from the form
  if (n > INDEXMAXRECORDS || userinsert(mainconfig.userindexdir, name.c_str(), uint16_t(n)) != 0) {
    ed.regen.mark(indexletter(name.c_str()));
    ed.rebuild = true;
  }
  ed.adding = false;
  ed.cur = n;
  recount();
  // Movement keys that saved the add leave the new record on screen.
  return key > FE_CTRLPGDN;
}

// ---- searches ----

long searchnext(long from) {
  switch (ed.searchkind) {
    case 'S': {
      std::string want = ed.searchtext;
      return scanfrom(from, [&](const UserRecord& r) { return usersearchtext(r).find(want) != std::string::npos; });
    }
    case 'L': return scanfrom(from, [](const UserRecord& r) { return getuserbyte(r, U_SECURITY) == ed.searchlevel; });
    case 'E':
      return scanfrom(from, [](const UserRecord& r) { return getuserbyte(r, U_EXPIREDSEC) == ed.searchlevel; });
    case 'O': return scanfrom(from, [](const UserRecord& r) { return r.raw[userfield(U_DELETED).offset] == 'Y'; });
    default: return 0;
  }
}

void findbyname(bool ask_for_it) {
  if (ask_for_it) {
    char name[26];
    if (!asktext("User Name to Find", 114, name) || !name[0]) return;
    ed.searchkind = 'F';
    std::snprintf(ed.searchtext, sizeof ed.searchtext, "%s", name);
  }
  long n = findname(ed.searchtext, 0);
  if (n) {
    ed.cur = n;
    return;
  }
  if (!ask_for_it) {
    beep();
    return;
  }
  uint8_t saved[4000];
  savescreen(saved);
  openwindow(3, 17, 75, 22, clr(0), 1);
  printcenter(18, ed.searchtext, clr(11));
  uint8_t yes = 1;
  inputnum(5, 20, 1, "Name not found... continue with a `sound alike' search", &yes, IN_FLAG, 114);
  long position = 0;
  while (fieldexit != FE_ESC && yes) {
    uint16_t recno = 0;
    std::string found;
    if (soundalike(mainconfig.userindexdir, ed.searchtext, &position, &recno, &found) != 0) {
      beep();
      break;
    }
    ed.cur = recno;
    clearwindow(4, 18, 74, 21, clr(0));
    printcenter(18, found.c_str(), clr(11));
    yes = 0;
    inputnum(5, 20, 1, "Found a sound alike name -- continue with search", &yes, IN_FLAG, 114);
  }
  restorescreen(saved);
  fieldexit = FE_NONE;
}

void search(int key) {
  char kind = key == K_TEXT ? 'S' : key == K_LEVEL ? 'L' : key == K_EXPLEVEL ? 'E' : 'O';
  if (kind == 'S') {
    char text[26];
    if (!asktext("ASCII Data to Find", 115, text) || !text[0]) return;
    std::snprintf(ed.searchtext, sizeof ed.searchtext, "%s", text);
  } else if (kind != 'O') {
    long level = 0;
    if (!asknumber(3, 75, kind == 'L' ? "Security Level to Find" : "Expired Security Level to Find", 3, &level, 86))
      return;
    if (level > 255) {
      beep();
      return;
    }
    ed.searchlevel = level;
  } else {
    status("Searching for Deleted Users...");
  }
  ed.searchkind = kind;
  long n = searchnext(1);
  if (n) ed.cur = n;
  else beep();
}

// ---- the other keys ----

void deleterecord() {
  UserRecord now;
  if (readrecord(ed.cur, &now) != 0) return;
  bool isdeleted = now.raw[userfield(U_DELETED).offset] == 'Y';
  uint8_t saved[4000];
  savescreen(saved);
  openwindow(23, 18, 54, 22, clr(0), 1);
  uint8_t yes = 1;
  inputnum(25, 20, 1, isdeleted ? "Undelete this Record" : "Delete this Record", &yes, IN_FLAG, 113);
  restorescreen(saved);
  if (fieldexit == FE_ESC || !yes) return;
  // Only these bytes change, in the record as it is on disk now.
  bool levelback = false;
  int written = updaterecord(ed.cur, [&](UserRecord& rec) {
    if (isdeleted) {
      rec.raw[userfield(U_DELETED).offset] = 'N';
      auto kept = ed.deletedlevels.find(ed.cur);
      // The same user, still locked out: the level from before the delete.
      if (kept != ed.deletedlevels.end() && std::memcmp(kept->second.name, rec.raw, USERNAMESIZE) == 0 &&
          getuserbyte(rec, U_SECURITY) == 0) {
        setuserbyte(rec, U_SECURITY, kept->second.level);
        levelback = true;
      }
    } else {
      DeletedLevel kept;
      std::memcpy(kept.name, rec.raw, USERNAMESIZE);
      kept.level = getuserbyte(rec, U_SECURITY);
      ed.deletedlevels[ed.cur] = kept;
      setuserbyte(rec, U_SECURITY, 0);
      rec.raw[userfield(U_DELETED).offset] = 'Y';
    }
    now = rec;
  });
  if (written != 0) return;
  if (isdeleted && levelback) ed.deletedlevels.erase(ed.cur);
  if (isdeleted && !levelback && getuserbyte(now, U_SECURITY) == 0)
  {
    beep();
    notice(Notice::error, {{16, "Undeleted: the level it had before its delete was not kept", clr(2)},
                           {18, "The user stays locked out (level 0) until you set a level", clr(13)}});
  }
}

void printrecord() {
  uint8_t saved[4000];
  savescreen(saved);
  openwindow(19, 18, 58, 22, clr(0), 1);
  uint8_t passwords = 0;
  inputnum(21, 20, 1, "Include passwords", &passwords, IN_FLAG, 111);
  restorescreen(saved);
  if (fieldexit == FE_ESC) return;
  UserView v;
  unpackuser(ed.raw, &v);
  if (printlongform(v, 0, passwords) != 0 || printflush() != 0) beep();
}

void jump() {
  long n = 0;
  if (!asknumber(19, 58, "Jump to which Record Number", 5, &n, 87)) return;
  recount();
  if (n >= 1 && n <= ed.count) ed.cur = n;
}

void sethotkeys() {
  clearexitkeys();
  for (int k = 0; k < 12; k++) setexitkey(keys::altscan(HOTLETTERS[k]), K_ADD + k);
  setexitkey(keys::K_F2, K_VIEW);
}

// Carries out the key that ended the form. False: leave the editor.
bool act(int key) {
  long count = recount();
  switch (key) {
    case FE_ESC: return false;
    case FE_PGDN: ed.cur = ed.cur >= count ? 1 : ed.cur + 1; break;
    case FE_PGUP: ed.cur = ed.cur <= 1 ? count : ed.cur - 1; break;
    case FE_CTRLPGDN: ed.cur = std::min(count, ed.cur + 20); break;
    case FE_CTRLPGUP: ed.cur = std::max(1L, ed.cur - 20); break;
    case K_TOP: ed.cur = 1; break;
    case K_BOTTOM: ed.cur = count; break;
    case K_VIEW:
      ed.viewno = (ed.viewno + 1) % 3;
      break;
    case K_ADD:
      if (!ed.adding) {
        ed.adding = true;
        newuserview(&ed.view, sm.today, mainconfig.publicconfs);
        ed.viewno = 1;
        ed.views[1].field = 0;
      }
      break;
    case K_FIND: findbyname(true); break;
    case K_REPEAT:
      if (ed.searchkind == 'F') {
        findbyname(false);
      } else if (long n = searchnext(ed.cur + 1)) {
        ed.cur = n;
      } else {
        beep();
      }
      break;
    case K_TEXT:
    case K_LEVEL:
    case K_EXPLEVEL:
    case K_DELETED: search(key); break;
    case K_JUMP: jump(); break;
    case K_DELETE: deleterecord(); break;
    case K_PRINT: printrecord(); break;
    default: break;
  }
  if (ed.cur > count) ed.cur = count;
  if (ed.cur < 1 && count > 0) ed.cur = 1;
  return true;
}

void leave() {
  clearexitkeys();
  dosclose(ed.h);
  ed.h = -1;
  freeviews();
  if (ed.rebuild) rebuildindexes(ed.regen);
}

}  // namespace

int parsefieldnumber(const char* text, long max, long* value) {
  std::string t = trimmed(text);
  long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
    if (v > max) return -1;
  }
  *value = v;
  return 0;
}

std::string usersearchtext(const UserRecord& rec) {
  std::string s;
  for (int id : {U_NAME, U_CITY, U_PASSWORD, U_BUSPHONE, U_HOMEPHONE, U_LASTDATEON, U_LASTTIMEON, U_COMMENT1,
                 U_COMMENT2})
    s.append(reinterpret_cast<const char*>(rec.raw + userfield(id).offset), userfield(id).width);
  return s;
}

void editusers() {
  ed = Editor{};
  ed.h = openretry(mainconfig.usersname, OPEN_RDWR | SH_DENYNONE);
  if (ed.h < 0) return;
  buildviews();
  sethotkeys();
  initscale(19, 0xB0, 3);
  recount();
  ed.cur = ed.count > 0 ? 1 : 0;
  if (ed.count == 0) {
    ed.adding = true;
    newuserview(&ed.view, sm.today, mainconfig.publicconfs);
    ed.viewno = 1;
  }
  bool reread = true;
  for (;;) {
    if (reread && !ed.adding) {
      if (readrecord(ed.cur, &ed.raw) != 0) break;
      unpackuser(ed.raw, &ed.base);
      ed.view = ed.base;
    }
    runview();
    int key = fieldexit;
    reread = true;
    if (key == K_VIEW) {
      act(key);
      reread = false;
      continue;
    }
    if (ed.adding) {
      if (!finishadd(key)) {
        if (!ed.adding && ed.count == 0) break;  // nothing to edit
        reread = !ed.adding;
        continue;
      }
    } else {
      SaveResult s = saverecord();
      if (s == STAY) {
        reread = false;
        continue;
      }
      if (s == RELOAD) continue;
    }
    if (!act(key)) break;
    if (ed.count == 0 && !ed.adding) break;
  }
  leave();
  fieldexit = FE_NONE;
}
