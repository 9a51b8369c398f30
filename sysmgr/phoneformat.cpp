// Phone numbers into the board's one layout.
#include "sysmgr/phoneformat.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/colors.h"
#include "lib/field.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/usersfile.h"

namespace {

// Each user falls in one of three counts, so they add up to the users.
long seen = 0;
long unreadable = 0;  // not changed, a phone that is no number
std::vector<std::string> leftalone;  // "NAME: B/D Phone "..." (why)"

// Returns true whenever the field is written back, even if the text comes out the same. A field
// with a problem stays as typed and goes into leftalone as, for example, NAME: H/V Phone "..."
// (letters); in a batch run it is also logged at once.
bool onefield(UserRecord* rec, int id) {
  char f[PHONEWIDTH + 1];
  getusertext(*rec, id, f);
  const char* why = phoneproblem(f);
  if (!why) {
    standardphone(f);
    setusertext(*rec, id, f);
    return true;
  }
  char line[120];
  // A long name is cut to fit the 120-byte line.
  std::snprintf(line, sizeof line, "%s: %s \"%s\" (%s)", usertext(*rec, U_NAME).c_str(),
                id == U_BUSPHONE ? "B/D Phone" : "H/V Phone", f, why);
  leftalone.push_back(line);
  if (unattended()) batchnotef("Left alone: %s", line);
  return false;
}

int change(UserRecord* rec, long) {
  ++seen;
  UserRecord before = *rec;
  bool bus = onefield(rec, U_BUSPHONE);
  bool home = onefield(rec, U_HOMEPHONE);
  // A user counts as unreadable only when a field was left alone and nothing in the record
  // changed. With one field fixed and the other left alone, the record did change, so it does not
  // count here.
  if ((!bus || !home) && std::memcmp(before.raw, rec->raw, USERRECSIZE) == 0) ++unreadable;
  return 0;
}

// The names left alone are part of the result: on screen above the closing
// box, in a batch run already in the log.
void report(int result, long changed) {
  BulkCounts counts;
  counts.changed = changed;
  // A failed run reports only the failure, with no tally of the three counts.
  if (result < 0) {
    bulkreport("Standardize Phone Formats", result, counts);
    return;
  }
  // Whatever was neither changed nor unreadable was already in the layout: 10 seen, 6 changed and
  // 1 unreadable give 3.
  long already = seen - changed - unreadable;
  char tally[160];
  std::snprintf(tally, sizeof tally, "%ld user%s: %ld changed, %ld already in the layout, %ld left as they were", seen,
                seen == 1 ? "" : "s", changed, already, unreadable);
  if (!unattended() && !leftalone.empty()) {
    smscreen("Standardize Phone Number Format");
    printxy(3, 4, "Phone fields left as they were:", clr(13));
    const size_t rows = 8;  // the closing box starts below them
    for (size_t i = 0; i < leftalone.size() && i < rows; i++) {
      char more[40];
      const char* text = leftalone[i].c_str();
      // With more names than rows, the eighth row is replaced: 12 names show the first seven and
      // "... and 5 more".
      if (i == rows - 1 && leftalone.size() > rows) {
        std::snprintf(more, sizeof more, "... and %zu more", leftalone.size() - i);
        text = more;
      }
      printxy(5, 5 + static_cast<int>(i), text, clr(11));
    }
  }
  bulkreport("Standardize Phone Formats", result, counts, "changed", tally);
}

}  // namespace

const char* phoneproblem(const char* f) {
  int digits = 0;
  const char* why = nullptr;
  for (int i = 0; i < PHONEWIDTH; i++) {
    unsigned char c = static_cast<unsigned char>(f[i]);
    if (c >= '0' && c <= '9') ++digits;
    else if (std::isalpha(c)) why = "letters";
    else if ((c == 0 || std::strchr(PHONESEPARATORS, c) == nullptr) && !why) why = "other characters";
  }
  if (!why && digits > 11) why = "more than eleven digits";
  return why;
}

bool standardphone(char* f) {
  if (phoneproblem(f)) return false;
  char digits[PHONEWIDTH];
  int n = 0;
  for (int i = 0; i < PHONEWIDTH; i++)
    if (f[i] >= '0' && f[i] <= '9') digits[n++] = f[i];
  static const int places[11] = {12, 11, 10, 9, 7, 6, 5, 3, 2, 1, 0};
  char out[PHONEWIDTH];
  std::memset(out, ' ', sizeof out);
  for (int k = 0; k < n; k++) {
    out[places[k]] = digits[n - 1 - k];
    if (k == 3) out[8] = '-';
  }
  std::memcpy(f, out, PHONEWIDTH);
  return true;
}

void standardizephones() {
  if (!unattended() && !smconfirm()) return;
  if (lockusers("Standardize Phone Number Format") < 0) {
    smfailed();
    report(-1, 0);
    return;
  }
  printxy(3, 9, "Standardizing Phone Numbers...", clr(13));
  // The counts outlive each run, so they are cleared before the pass; leftalone is cleared again
  // after the report to drop the names.
  seen = 0;
  unreadable = 0;
  leftalone.clear();
  long changed = 0;
  int result = rewritechanged(0, 0, change, &changed);
  if (result < 0) smfailed();
  report(result, changed);
  leftalone.clear();
}
