/// What the bulk operations on the users file share: the parameters of
/// their batch words, and the dates of a user record as day numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/userrecord.h"
#include "lib/daynum.h"

struct BatchParam {
  int key = 0;            // place in the word's keyword string, from 1
  int hascolon = 0;
  std::string value;      // what follows the first ":"
  std::string text;       // the parameter as given, for messages
};

// Each parameter's first four letters looked up in keys; unknown ones are
// left out.
std::vector<BatchParam> batchparams(const std::vector<std::string>& params, const char* keys);

// A whole number from 0 to max after the colon. 0, or -1 with the reason
// on standard error (no colon, no digits, other characters, too large).
int batchnumber(const BatchParam& p, long max, long* value);

// A date after the colon: no colon is 1-1-80 and an earlier date becomes
// 1-1-80. 0, or -1 with the reason on standard error (not a date).
int batchdate(const BatchParam& p, DayNum earliest, DayNum* days);

// A YYMMDD field as a day number: 0 for "000000", -1 when it is no date.
long recorddate(const UserRecord& rec, int id);
// Writes a day number as YYMMDD ("000000" for 0).
void setrecorddate(UserRecord& rec, int id, DayNum days);

// Counts of a bulk rewrite, for the closing line.
struct BulkCounts {
  long changed = 0;
  long leftalone = 0;  // could not be changed (logged)
};

// A host path cut from the front to fit a box line.
std::string shownpath(const std::string& host);
// The users file as the sysop finds it on the host.
std::string usersplace();

// Tells the sysop how a bulk rewrite ended: in a batch run one line on
// standard output, interactively a box. result is rewritechanged's. note,
// when given, is the second line in place of the count left alone.
void bulkreport(const char* what, int result, const BulkCounts& counts, const char* done = "changed",
                const char* note = nullptr);

