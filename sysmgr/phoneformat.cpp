// Phone numbers into the board's one layout.
#include "sysmgr/phoneformat.h"

#include <cstdio>
#include <cstring>

#include "lib/colors.h"
#include "lib/field.h"
#include "lib/screen.h"
#include "sysmgr/bulkparams.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/usersfile.h"

namespace {

BulkCounts counts;

bool onefield(UserRecord* rec, int id) {
  char f[PHONEWIDTH + 1];
  getusertext(*rec, id, f);
  char before[PHONEWIDTH + 1];
  std::memcpy(before, f, sizeof f);
  if (!standardphone(f)) {
    if (sm.batchmode)
      std::printf("Left alone: %.25s %s \"%s\"\n", reinterpret_cast<const char*>(rec->raw),
                  id == U_BUSPHONE ? "B/D Phone" : "H/V Phone", before);
    return false;
  }
  setusertext(*rec, id, f);
  return true;
}

int change(UserRecord* rec, long) {
  bool a = onefield(rec, U_BUSPHONE);
  bool b = onefield(rec, U_HOMEPHONE);
  if (!a || !b) counts.leftalone++;
  return 0;
}

}  // namespace

bool standardphone(char* f) {
  char digits[PHONEWIDTH];
  int n = 0;
  for (int i = 0; i < PHONEWIDTH; i++) {
    char c = f[i];
    if (c >= '0' && c <= '9') {
      if (n == 11) return false;
      digits[n++] = c;
    } else if (c != ' ' && c != '-' && c != '(' && c != ')' && c != '.') {
      return false;
    }
  }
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
  if (!sm.batchmode && !smconfirm()) return;
  if (lockusers("Standardize Phone Number Format") < 0) {
    smfailed();
    return;
  }
  printxy(3, 9, "Standardizing Phone Numbers...", clr(13));
  counts = BulkCounts{};
  int result = rewritechanged(1, 0, change, &counts.changed);
  if (result < 0) smfailed();
  bulkreport("Standardize Phone Formats", result, counts);
}
