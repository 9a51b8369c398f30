// Sorting the users file on small keys, then copying the records over in
// the new order.
#include "sysmgr/usersort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/stagedindex.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/usersfile.h"

namespace {

// Records read and written at a time: large blocks, few calls.
constexpr long BUFRECORDS = 2560;
// The most records sorted in memory (100 MB); the index numbers only 65,535.
constexpr long MEMRECORDS = 262144;

// Indexed by the sort choice, so its order must match the choices: eight single fields, then eight
// numbers that fall back to the name. The entry for the current choice is printed as the "Sorting
// by" line.
const char* const SORTTEXTS[SORTCHOICES] = {
    "Name:", "Password:", "Business/Data Phone:", "Home/Voice Phone:", "Registration Expiration Date:",
    "Comment Number 1:", "Comment Number 2:", "User Location:", "Security Level, then by Name:",
    "Number of Times On, then by Name:", "Number of Files Downloaded, then by Name:",
    "Number of Files Uploaded, then by Name:", "Ratio of Files Upload:Download, then by Name:",
    "Number of Bytes Downloaded, then by Name:", "Number of Bytes Uploaded, then by Name:",
    "Ratio of Bytes Upload:Download, then by Name:"};

// Maps choices 0-7 to record fields. makesortkey copies that field's bytes into the key, and
// sortbefore compares that many bytes. The name, choice 0, uses the 26-byte surname-first key
// instead of its raw field.
const int TEXTFIELDS[8] = {U_NAME, U_PASSWORD, U_BUSPHONE, U_HOMEPHONE, U_REGEXPDATE, U_COMMENT1, U_COMMENT2, U_CITY};

// A plain byte compare, so order goes by byte value. The NUL padding from sortnamekey sorts before
// any letter, so "ZED" comes before "ZEDD".
int cmpbytes(const char* a, const char* b, size_t n) { return std::memcmp(a, b, n); }

// Three-way compare without subtraction, so 64-bit ratios and byte totals cannot overflow the
// result.
template <typename T>
int cmpnum(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

void sortnamekey(const UserRecord& rec, char* key) {
  std::string name = usertext(rec, U_NAME);
  size_t blank = name.find(' ');
  // Only the first blank splits the name: "JOHN A SMITH" gives "A SMITH,JOHN".
  if (blank != std::string::npos) name = name.substr(blank + 1) + "," + name.substr(0, blank);
  // Zeroing first gives the NUL padding. A name of 26 bytes or more fills the key with no
  // terminator, and anything past 26 is cut.
  std::memset(key, 0, 26);
  std::memcpy(key, name.data(), std::min<size_t>(name.size(), 26));
}

// Scaled by ten to keep one decimal place. Treating a zero divisor as 1 avoids division by zero:
// 20:0 gives 200, 5:10 gives -(100/5) = -20, and 0:3 gives -30.
int64_t userratio(int64_t a, int64_t b) {
  a = std::max<int64_t>(a, 0);
  b = std::max<int64_t>(b, 0);
  if (a > b) return 10 * a / std::max<int64_t>(b, 1);
  if (a == b) return 0;
  return -(10 * b / std::max<int64_t>(a, 1));
}

int64_t fileratio(const UserRecord& rec) { return userratio(getuserword(rec, U_UPLOADS), getuserword(rec, U_DOWNLOADS)); }
int64_t byteratio(const UserRecord& rec) {
  return userratio(getuserlong(rec, U_TOTALUPBYTES), getuserlong(rec, U_TOTALDNBYTES));
}

SortKey makesortkey(const UserRecord& rec, uint32_t recno, int choice) {
  // Zero-initialised, so for text choices the number stays 0 and only the text decides. The date
  // choice, 4, is the exception. A copied field must fit the key's 30 text bytes.
  SortKey k{};
  k.recno = recno;
  if (choice < 8) {
    const UserField& f = userfield(TEXTFIELDS[choice]);
    if (choice == 0) {
      sortnamekey(rec, k.text);
    } else {
      std::memcpy(k.text, rec.raw + f.offset, f.width);
    }
    // Expiration dates go by the date they mean ("000000" first, 1999 before
    // 2005); a date that is none sorts before them all.
    if (choice == 4) k.number = recorddate(rec, U_REGEXPDATE);
    return k;
  }
  // Choices 8-15 carry the name key as well, as the tie-break for equal numbers.
  sortnamekey(rec, k.text);
  switch (choice) {
    case 8: k.number = getuserbyte(rec, U_SECURITY); break;
    case 9: k.number = getuserword(rec, U_TIMESON); break;
    case 10: k.number = getuserword(rec, U_DOWNLOADS); break;
    case 11: k.number = getuserword(rec, U_UPLOADS); break;
    case 12: k.number = fileratio(rec); break;
    case 13: k.number = getuserlong(rec, U_TOTALDNBYTES); break;
    case 14: k.number = getuserlong(rec, U_TOTALUPBYTES); break;
    // Reached by choice 15, the byte ratio, and by any choice above it.
    default: k.number = byteratio(rec); break;
  }
  return k;
}

// For choices 0-7, reverse1 flips the whole comparison. For 8-15 it flips only the number, and
// reverse2 flips only the name. For example, choice 8 with reverse1 orders security 50, then the
// two 10s by name ascending, then 0.
bool sortbefore(const SortKey& a, const SortKey& b, const SortOptions& o) {
  int c;
  if (o.choice < 8) {
    c = cmpnum(a.number, b.number);
    if (c == 0) c = cmpbytes(a.text, b.text, o.choice == 0 ? 26 : userfield(TEXTFIELDS[o.choice]).width);
    if (o.reverse1) c = -c;
  } else {
    c = cmpnum(a.number, b.number);
    if (o.reverse1) c = -c;
    if (c == 0) {
      c = cmpbytes(a.text, b.text, 26);
      if (o.reverse2) c = -c;
    }
  }
  // Record number breaks every remaining tie, unaffected by either reverse flag. This makes the
  // comparison a strict order, so std::sort gives the same result each run.
  if (c == 0) return a.recno < b.recno;
  return c < 0;
}

int sortparams(const std::vector<std::string>& params, SortOptions* o) {
  *o = SortOptions{};
  for (const BatchParam& p : batchparams(params, SORTKEYWORDS)) {
    // Keyword positions count from 1: 1-16 select choice key-1, 17-18 (REVE, PRIR) set reverse1,
    // and 19 (SECR) sets reverse2. A later choice word overrides an earlier one, so "CITY NAME"
    // sorts by name.
    if (p.key <= SORTCHOICES)
      o->choice = p.key - 1;
    else if (p.key <= SORTCHOICES + 2)
      o->reverse1 = 1;
    else
      o->reverse2 = 1;
  }
  // Nothing in this loop refuses a parameter, so the result is always 0.
  return 0;
}

int sortusers(const SortOptions& o, long* moved) {
  if (moved) *moved = 0;
  long n = lockusers("Sort Users File");
  if (n < 0) return -1;
  char line[80];
  std::snprintf(line, sizeof line, "Sorting by %s", SORTTEXTS[o.choice]);
  printxy(3, 9, line, clr(13));
  printxy(3, 12, "Loading user records into memory...", clr(13));
  std::vector<SortKey> keys;
  // One key per record from 2 to n, since record 1 is never sorted. The max keeps an empty file (n
  // = 0) from asking for a negative size.
  keys.reserve(static_cast<size_t>(std::max<long>(n - 1, 0)));
  // Every record is kept from the one read when the file fits in memory (26
  // MB for 65,000 users): the new order is then written without reading a
  // record twice. A larger file is read again record by record.
  // Left unset until read: all of it is read before any of it is used.
  std::unique_ptr<UserRecord[]> all(n <= MEMRECORDS ? new UserRecord[static_cast<size_t>(n) + 1] : nullptr);
  std::vector<UserRecord> buf(all ? 0 : BUFRECORDS);
  // Records are read back to back from offset 0, record r at (r-1) * USERRECSIZE.
  int ok = dosseek(userslock.handle, 0, 0) >= 0;
  for (long r = 1; ok && r <= n;) {
    // The last block is shorter. With n = 6000, blocks of 2560, 2560 and 880 records are read.
    long part = std::min(BUFRECORDS, n - r + 1);
    // In memory, each block is read straight into place, so record r ends up at all[r-1].
    // Otherwise the one block buffer is reused and only the keys survive.
    UserRecord* at = all ? &all[static_cast<size_t>(r - 1)] : buf.data();
    unsigned bytes = static_cast<unsigned>(part * USERRECSIZE);
    // A short read counts as a failure, and the lock is released without rotating.
    if (readretry(userslock.handle, at->raw, bytes) != static_cast<int>(bytes)) {
      ok = 0;
      break;
    }
    for (long i = 0; i < part; i++)
      if (r + i >= 2) keys.push_back(makesortkey(at[i], static_cast<uint32_t>(r + i), o.choice));
    r += part;
    if (escpressed()) ok = 0;
  }
  if (!ok) {
    finishusers(0);
    return -1;
  }
  printxy(36, 12, "   Sorting...", clr(13));
  std::sort(keys.begin(), keys.end(), [&o](const SortKey& a, const SortKey& b) { return sortbefore(a, b, o); });
  long changed = 0;
  // The key at sorted position i becomes record i+2. If every key is already in place, nothing is
  // written and 1 is returned.
  for (size_t i = 0; i < keys.size(); i++) changed += keys[i].recno != i + 2;
  if (moved) *moved = changed;
  if (changed == 0) {
    finishusers(0);
    return 1;
  }
  printxy(47, 12, "   Writing...", clr(13));
  if (creatework(1) != 0) {
    finishusers(0);
    return -1;
  }
  // Record 1 first, then the others in their new order, a block at a time.
  std::vector<UserRecord> out(BUFRECORDS);
  long filled = 0;
  // Places record recno in the next free slot of the output block. From memory this is a copy;
  // otherwise it is one seek and read per record on the locked file.
  auto fetch = [&](uint32_t recno) {
    UserRecord* to = &out[static_cast<size_t>(filled)];
    if (all) {
      *to = all[recno - 1];
      return true;
    }
    return dosseek(userslock.handle, userrecordoffset(recno), 0) >= 0 &&
           readretry(userslock.handle, to->raw, USERRECSIZE) == USERRECSIZE;
  };
  // Resets filled even when the write fails. ESC is checked once per written block, as during
  // reading.
  auto flush = [&]() {
    unsigned bytes = static_cast<unsigned>(filled * USERRECSIZE);
    bool good = filled == 0 || writeretry(userslock.work, out[0].raw, bytes) == 0;
    filled = 0;
    return good && !escpressed();
  };
  StagedIndexes staged;
  staged.entries.reserve(keys.size() + 1);
  // Record 1 goes to the work file first and keeps index position 1.
  ok = fetch(1);
  if (ok) stageuser(&staged, 1, out[0]);
  if (ok) filled = 1;
  for (size_t i = 0; ok && i < keys.size(); i++) {
    if (!fetch(keys[i].recno)) {
      ok = 0;
    } else {
      // The staged index entry gets the record's new number i+2, not its old one.
      stageuser(&staged, static_cast<long>(i) + 2, out[static_cast<size_t>(filled)]);
      if (++filled == BUFRECORDS && !flush()) ok = 0;
    }
  }
  // Writes the last, partly filled block.
  if (ok && !flush()) ok = 0;
  // The indexes of the new order turn with the users file.
  return finishusers(ok, &staged) == 0 ? 0 : -1;
}

namespace {

// ESC at any question cancels before anything is locked. fieldexit is reset so the ESC does not
// reach the menu. For choices 8-15, the secondary question is asked only if the primary one was
// not escaped.
void sortinteractive(int choice) {
  SortOptions o;
  o.choice = choice;
  uint8_t saved[4000];
  savescreen(saved);
  uint8_t r1 = 0, r2 = 0;
  if (choice < 8) {
    openwindow(19, 18, 59, 22, clr(0), 1);
    inputnum(26, 20, 1, "Sort in Reverse Order", &r1, IN_FLAG, 66);
  } else {
    openwindow(17, 16, 61, 22, clr(0), 1);
    inputnum(19, 18, 1, "Sort PRIMARY Key in Reverse Order", &r1, IN_FLAG, 67);
    if (fieldexit != FE_ESC) inputnum(19, 20, 1, "Sort SECONDARY Key in Reverse Order", &r2, IN_FLAG, 67);
  }
  restorescreen(saved);
  if (fieldexit == FE_ESC) {
    fieldexit = FE_NONE;
    return;
  }
  o.reverse1 = r1;
  o.reverse2 = r2;
  BulkCounts counts;
  int result = sortusers(o, &counts.changed);
  bulkreport("Sort Users File", result, counts, "moved");
}

// One argument-free instance per choice, so the menu table can hold plain function pointers.
template <int C>
void item() {
  sortinteractive(C);
}

}  // namespace

void (*const sortitems[SORTCHOICES])() = {item<0>,  item<1>,  item<2>,  item<3>,  item<4>,  item<5>,
                                          item<6>,  item<7>,  item<8>,  item<9>,  item<10>, item<11>,
                                          item<12>, item<13>, item<14>, item<15>};

// Only a refused parameter list or a result of -1 is reported as a failure. Result 1, already in
// order, is not.
void sortbatch(const std::vector<std::string>& params) {
  SortOptions o;
  if (sortparams(params, &o) != 0) {
    smfailed();
    return;
  }
  BulkCounts counts;
  int result = sortusers(o, &counts.changed);
  if (result < 0) smfailed();
  bulkreport("Sort Users File", result, counts, "moved");
}
