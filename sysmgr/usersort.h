/// Sort Users File: the users in the order of one text field, or of a
/// number with the name as second key. The sysop's record 1 stays first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/userrecord.h"

constexpr int SORTCHOICES = 16;  // 0-7 single fields, 8-15 a number then the name

// The batch parameters of SORT: the 16 choices, then REVE, PRIR, SECR.
constexpr char SORTKEYWORDS[] = "NAMEPASSDATAHOMEEXPDUSERSYSOCITYSECUTIMEDLFIUPFIFRATDLBYUPBYBRATREVEPRIRSECR";

struct SortOptions {
  int choice = 0;
  int reverse1 = 0;  // the primary key (the only one of choices 0-7)
  int reverse2 = 0;  // the name after a number
};

// The name as surname first: "JOHN SMITH" gives "SMITH,JOHN"; a single word
// is itself. NUL-padded to 26 bytes.
void sortnamekey(const UserRecord& rec, char* key26);

// Upload:download ratios as the sort and the security tables use them, in
// 64 bits: 10 * a / b when a > b (b at least 1), 0 when equal, and
// -(10 * b / a) when a < b (a at least 1). Negative counts count as 0.
int64_t userratio(int64_t a, int64_t b);
int64_t fileratio(const UserRecord& rec);
int64_t byteratio(const UserRecord& rec);

// The order of records 2 to N: true when a belongs before b. Equal keys keep
// their file order, so a sort is reproducible.
struct SortKey {
  uint32_t recno;
  int64_t number;
  char text[30];
};
SortKey makesortkey(const UserRecord& rec, uint32_t recno, int choice);
bool sortbefore(const SortKey& a, const SortKey& b, const SortOptions& options);

// The batch word SORT with its parameters; -1 refuses them.
int sortparams(const std::vector<std::string>& params, SortOptions* options);

// Locks, sorts and rotates, then writes the indexes anew. 0 sorted, 1 the
// order was already right (nothing rewritten), -1 failed or ESC.
// *moved counts the users that changed place.
int sortusers(const SortOptions& options, long* moved = nullptr);

// The menu items: sortitems[c] asks the reverse questions of choice c.
extern void (*const sortitems[SORTCHOICES])();
// The batch word.
void sortbatch(const std::vector<std::string>& params);
