// The users and index analysis.
#include "diag/userscan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/mainconfig.h"
#include "config/conference.h"
#include "config/listfileio.h"
#include "config/userindex.h"
#include "config/userrecord.h"
#include "diag/diagstate.h"
#include "diag/report.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/pathsearch.h"
#include "lib/screen.h"

namespace {

constexpr int MAXLEVELS = 256;

// Conferences 0 to 39 (all a 40-bit set can hold) whose message file exists.
uint64_t existingconferences() {
  uint64_t set = 0;
  for (int c = 0; c <= mainconfig.numconf && c < CONFSETCONFS; c++) {
    char name[sizeof mainconfig.conftable[c].msgsfile];
    std::snprintf(name, sizeof name, "%s", mainconfig.conftable[c].msgsfile);
    trimtrail(name, ' ');
    if (name[0] && findfile(name) >= 0) set |= uint64_t(1) << c;
  }
  return set;
}

// The conferences of a set that do not exist, as "3, 12"; "" when none.
std::string missingconferences(uint64_t set, uint64_t existing) {
  std::string list;
  uint64_t missing = set & ~existing;
  for (int c = 0; missing && c < CONFSETCONFS; c++) {
    if (!(missing >> c & 1)) continue;
    if (!list.empty()) list += ", ";
    list += std::to_string(c);
  }
  return list;
}

void showname(int col, const char* name25) {
  char text[USERNAMESIZE + 1];
  std::memcpy(text, name25, USERNAMESIZE);
  text[USERNAMESIZE] = 0;
  printxy(col, 20, text, clr(10));
}

// Opens the users file read-only and shared; 0 or -1.
int openusers(BufFile* file) {
  if (!mainconfig.usersfile[0]) return -1;
  return diagopen(mainconfig.usersfile, file);
}

// Records read at a time; the screen shows one name of each block, which
// is all a sysop could read while they pass.
constexpr int SCANBLOCK = 1024;

// Hands every whole record with its number (from 1) to check, a block of
// records at a time; stops at a read error. each(n) is told the first
// record of every block.
template <typename Check, typename Block>
void scanusers(BufFile* file, Check check, Block each) {
  std::vector<UserRecord> block(SCANBLOCK);
  int n = 1;
  for (;;) {
    int got = bread(block.data(), unsigned(SCANBLOCK * USERRECSIZE), file);
    if (got <= 0) break;
    int whole = got / USERRECSIZE;
    if (whole > 0) each(block[0]);
    for (int i = 0; i < whole; i++) check(block[size_t(i)], n++);
    if (got < SCANBLOCK * USERRECSIZE) break;
  }
}

const char* username(const UserRecord& rec) {
  return reinterpret_cast<const char*>(rec.raw + userfield(U_NAME).offset);
}

}  // namespace

std::vector<uint8_t> readpwrdlevels(const char* pwrdfile) {
  std::vector<uint8_t> levels;
  BufFile file = {};
  if (!pwrdfile[0] || openboardfile(pwrdfile, &file) != 0) return levels;
  std::string line;
  while (int(levels.size()) < MAXLEVELS && readwholeline(&file, &line) == 0) {
    const char* comma = std::strchr(line.c_str(), ',');
    if (!comma) continue;
    const char* p = comma + 1;
    while (*p == ' ') p++;
    if (*p < '0' || *p > '9') continue;
    levels.push_back(uint8_t(std::atoi(p)));
  }
  bclose(&file);
  return levels;
}

std::string combinedindex(const char* userindexdir, std::string* missing) {
  std::string all;
  for (char letter = 'A'; letter <= 'Z'; letter++) {
    std::string name = indexfilename(userindexdir, letter);
    BufFile file = {};
    if (openboardfile(name.c_str(), &file) != 0) {
      *missing += letter;
      continue;
    }
    char block[4096];
    int n;
    std::string one;
    while ((n = bread(block, sizeof block, &file)) > 0) one.append(block, size_t(n));
    bclose(&file);
    // A partial last entry is no entry.
    one.resize(one.size() / USERINDEXSIZE * USERINDEXSIZE);
    all += one;
  }
  return all;
}

int findinindex(const std::string& index, const char* name25) {
  return findinindex(reinterpret_cast<const uint8_t*>(index.data()), long(index.size() / USERINDEXSIZE), name25);
}

int findinindex(const uint8_t* entries, long count, const char* name25) {
  if (count == 0 || !indexletter(name25)) return -1;
  long at = findindexentry(entries, count, name25);
  if (at < 0) return -1;
  UserIndexEntry e;
  unpackindexentry(entries + at * USERINDEXSIZE, &e);
  return e.recno;
}

namespace {

uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// A hash of the 25 name bytes.
uint32_t namehash(const uint8_t* name) {
  uint64_t h = load8(name) * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 29) ^ load8(name + 8)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 31) ^ load8(name + 16)) * 0x94D049BB133111EBull;
  h ^= name[24];
  return uint32_t(h ^ (h >> 32));
}

const uint8_t* entryname(const uint8_t* entries, long i) { return entries + i * USERINDEXSIZE + 2; }

}  // namespace

IndexSearch::IndexSearch(const std::string& index)
    : entries_(reinterpret_cast<const uint8_t*>(index.data())), count_(long(index.size() / USERINDEXSIZE)) {
  // Only a sorted index lets a name's place stand for what the bisection
  // finds; any other is searched by the bisection itself.
  for (long i = 1; i < count_; i++)
    if (std::memcmp(entryname(entries_, i - 1), entryname(entries_, i), USERNAMESIZE) > 0) return;
  size_t size = 16;
  while (size < size_t(count_) * 2) size *= 2;
  slots_.assign(size, -1);
  mask_ = uint32_t(size - 1);
  for (long i = 0; i < count_; i++) {
    // The first entry of each run of equal names.
    if (i > 0 && std::memcmp(entryname(entries_, i - 1), entryname(entries_, i), USERNAMESIZE) == 0) continue;
    uint32_t at = namehash(entryname(entries_, i)) & mask_;
    while (slots_[at] >= 0) at = (at + 1) & mask_;
    slots_[at] = int32_t(i);
  }
}

int IndexSearch::find(const char* name25) const {
  if (slots_.empty()) return findinindex(entries_, count_, name25);
  if (count_ == 0 || !indexletter(name25)) return -1;
  const uint8_t* name = reinterpret_cast<const uint8_t*>(name25);
  for (uint32_t at = namehash(name) & mask_; slots_[at] >= 0; at = (at + 1) & mask_) {
    long i = slots_[at];
    if (std::memcmp(entryname(entries_, i), name, USERNAMESIZE) != 0) continue;
    // A name held more than once: the bisection decides which entry.
    if (i + 1 < count_ && std::memcmp(entryname(entries_, i + 1), name, USERNAMESIZE) == 0)
      return findinindex(entries_, count_, name25);
    UserIndexEntry e;
    unpackindexentry(entries_ + i * USERINDEXSIZE, &e);
    return e.recno;
  }
  return -1;
}

void analyzeusers() {
  rputs("\r\n\r\nScanning Users File:\r\n");
  showprogress(14, "  Scanning Users...");
  bool known[256] = {};
  for (uint8_t level : readpwrdlevels(mainconfig.pwrdfile)) known[level] = true;
  uint64_t existing = existingconferences();

  BufFile users = {};
  if (openusers(&users) != 0) return;
  // One pass over the users file with the indexes in memory: the index
  // findings wait in memory for their own part of the report.
  std::string missing;
  std::string index = combinedindex(mainconfig.userindexdir, &missing);
  const IndexSearch search(index);
  std::string scanned, indexed;
  bool levelmissing = false, regwrong = false, outofstep = false;
  const int nameat = userfield(U_NAME).offset;
  scanusers(
      &users,
      [&](const UserRecord& rec, int n) {
        char name[USERNAMESIZE + 1];
        std::memcpy(name, rec.raw + nameat, USERNAMESIZE);
        name[USERNAMESIZE] = 0;
        char line[300];
        int security = getuserbyte(rec, U_SECURITY);
        if (!known[security & 0xFF]) {
          std::snprintf(line, sizeof line, "%-25s sec level %3d has no matching entry in PWRD file\r\n", name,
                        security);
          scanned += line;
          levelmissing = true;
        }
        const struct {
          int id;
          const char* kind;
        } sets[] = {{U_REGCONFS, "regular"}, {U_EXPCONFS, "expired"}};
        for (const auto& set : sets) {
          uint64_t confs = getuserconfs(rec, set.id);
          if (!(confs & ~existing)) continue;
          std::string list = missingconferences(confs, existing);
          std::snprintf(line, sizeof line, "%-25s (%s) reg. in a non-existent conf. (%s)\r\n", name, set.kind,
                        list.c_str());
          scanned += line;
          regwrong = true;
        }
        int found = search.find(name);
        if (found != n) {
          std::snprintf(line, sizeof line, "User record #%5d / index record #%5d (%-25s)\r\n", n, found, name);
          indexed += line;
          outofstep = true;
        }
      },
      [&](const UserRecord& rec) { showname(33, username(rec)); });
  bclose(&users);

  // The lines hold the users' names, the board's bytes: control bytes show as dots.
  rputclean(scanned.data(), scanned.size());
  if (!levelmissing) rputs("\r\nNo un-matched PWRD/Security Level entries found\r\n");
  if (!regwrong) rputs("\r\nNo conference registrations found for non-existent conferences\r\n");

  rputs("\r\n\r\nChecking Indexes:\r\n");
  showprogress(31, "  Checking Indexes...");
  if (!missing.empty()) {
    std::string letters;
    for (char l : missing) letters += std::string(letters.empty() ? "" : ", ") + l;
    rprintf("Index files not found (taken as empty): %s\r\n", letters.c_str());
  }
  rputclean(indexed.data(), indexed.size());
  if (outofstep)
    rputs("\r\nIndexes are out-of-synch.  To correct, select Users File Maint/Make Index.\r\n"
          "Also, check the names listed above for duplicate names in your users file.\r\n\r\n");
  else
    rputs("\r\nIndexes appear to be in working order\r\n\r\n");
}
