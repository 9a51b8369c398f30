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
std::string missingconferences(const UserRecord& rec, int id, uint64_t existing) {
  std::string list;
  for (int c = 0; c < CONFSETCONFS; c++) {
    if (!getuserconf(rec, id, c) || (existing >> c & 1)) continue;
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

// Hands every whole record to check; stops at a read error.
template <typename Check>
void scanusers(BufFile* file, Check check) {
  brewind(file);
  UserRecord rec;
  for (int n = 1;; n++) {
    if (bread(rec.raw, USERRECSIZE, file) != USERRECSIZE) break;
    check(rec, n);
  }
}

// A report line that holds a user's name: the name's bytes are the board's,
// so control bytes are shown as dots.
void writeline(const char* line) { rputclean(line, std::strlen(line)); }

std::string username(const UserRecord& rec) {
  return std::string(reinterpret_cast<const char*>(rec.raw + userfield(U_NAME).offset), USERNAMESIZE);
}

}  // namespace

std::vector<uint8_t> readpwrdlevels(const char* pwrdfile) {
  std::vector<uint8_t> levels;
  BufFile file = {};
  if (!pwrdfile[0] || openboardfile(pwrdfile, &file) != 0) return levels;
  char line[256];
  while (breadline(line, sizeof line, &file) == 0 && int(levels.size()) < MAXLEVELS) {
    const char* comma = std::strchr(line, ',');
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
  long count = long(index.size() / USERINDEXSIZE);
  if (count == 0 || !indexletter(name25)) return -1;
  const uint8_t* entries = reinterpret_cast<const uint8_t*>(index.data());
  long at = findindexentry(entries, count, name25);
  if (at < 0) return -1;
  UserIndexEntry e;
  unpackindexentry(entries + at * USERINDEXSIZE, &e);
  return e.recno;
}

void analyzeusers() {
  rputs("\r\n\r\nScanning Users File:\r\n");
  showprogress(14, "  Scanning Users...");
  std::vector<uint8_t> levels = readpwrdlevels(mainconfig.pwrdfile);
  uint64_t existing = existingconferences();

  BufFile users = {};
  if (openusers(&users) != 0) return;
  bool levelmissing = false, regwrong = false;
  scanusers(&users, [&](const UserRecord& rec, int) {
    std::string name = username(rec);
    showname(33, name.c_str());
    char line[300];
    int security = getuserbyte(rec, U_SECURITY);
    if (std::find(levels.begin(), levels.end(), uint8_t(security)) == levels.end()) {
      std::snprintf(line, sizeof line, "%-25s sec level %3d has no matching entry in PWRD file\r\n", name.c_str(),
                    security);
      writeline(line);
      levelmissing = true;
    }
    const struct {
      int id;
      const char* kind;
    } sets[] = {{U_REGCONFS, "regular"}, {U_EXPCONFS, "expired"}};
    for (const auto& set : sets) {
      std::string list = missingconferences(rec, set.id, existing);
      if (list.empty()) continue;
      std::snprintf(line, sizeof line, "%-25s (%s) reg. in a non-existent conf. (%s)\r\n", name.c_str(), set.kind,
                    list.c_str());
      writeline(line);
      regwrong = true;
    }
  });
  if (!levelmissing) rputs("\r\nNo un-matched PWRD/Security Level entries found\r\n");
  if (!regwrong) rputs("\r\nNo conference registrations found for non-existent conferences\r\n");

  rputs("\r\n\r\nChecking Indexes:\r\n");
  showprogress(31, "  Checking Indexes...");
  std::string missing;
  std::string index = combinedindex(mainconfig.userindexdir, &missing);
  if (!missing.empty()) {
    std::string letters;
    for (char l : missing) letters += std::string(letters.empty() ? "" : ", ") + l;
    rprintf("Index files not found (taken as empty): %s\r\n", letters.c_str());
  }
  bool outofstep = false;
  scanusers(&users, [&](const UserRecord& rec, int n) {
    std::string name = username(rec);
    showname(52, name.c_str());
    int found = findinindex(index, name.c_str());
    if (found != n) {
      char line[128];
      std::snprintf(line, sizeof line, "User record #%5d / index record #%5d (%-25s)\r\n", n, found, name.c_str());
      writeline(line);
      outofstep = true;
    }
  });
  if (outofstep)
    rputs("\r\nIndexes are out-of-synch.  To correct, select Users File Maint/Make Index.\r\n"
          "Also, check the names listed above for duplicate names in your users file.\r\n\r\n");
  else
    rputs("\r\nIndexes appear to be in working order\r\n\r\n");
  bclose(&users);
}
