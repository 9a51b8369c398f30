/// Adjust Security Levels: bulk changes of users' security levels by
/// ranges, by tables over their transfer figures, by expiration, and the
/// resetting of their transfer counters. The four tables are small text
/// files in the current folder, one "threshold level" line per row, which
/// the sysop may also keep in an editor.
#pragma once
#include <cstdint>
#include <string>

#include "config/userrecord.h"
#include "lib/daynum.h"

constexpr int TABLEROWS = 10;

enum TableKind { TBL_FILERATIO = 0, TBL_BYTERATIO = 1, TBL_UPLOADS = 2, TBL_DOWNLOADS = 3 };

struct LevelTable {
  int count = 0;
  int64_t threshold[TABLEROWS] = {};
  int level[TABLEROWS] = {};
};

const char* tablefilename(int kind);  // "QVXFRAT.TBL" ...
// Why a table cannot be used (rows must rise, levels 0-255), or nullptr.
const char* tablecheck(const LevelTable& t);
// Reads a table file. 0, or -1 with the reason in *why.
int loadtable(const char* path, LevelTable* t, std::string* why);
// Writes it through a work file and one rename. 0 or -1.
int savetable(const char* path, const LevelTable& t);

// The figure a table is looked up by: the ratio as the sorts compute it,
// or the number of uploads or downloads.
int64_t tablemetric(const UserRecord& rec, int kind);
// The level of the last row whose threshold the figure reaches, or -1.
int tablelevel(const LevelTable& t, int64_t metric);

enum SecurityOp { SEC_RANGE, SEC_RANGEEXPIRED, SEC_TABLE, SEC_EXPIRE, SEC_COUNTERS };

struct SecurityJob {
  int op = SEC_RANGE;
  int kind = 0;          // SEC_TABLE: which table
  int low = 0, high = 0; // the users' security (expired security for SEC_RANGEEXPIRED)
  int newlevel = 0;
  LevelTable table;
  DayNum today = 0;
};
// The change to one record (never record 1); true when it changed.
bool securitychange(UserRecord* rec, const SecurityJob& job);

// The twelve menu items, in menu order.
extern void (*const securityitems[12])();
