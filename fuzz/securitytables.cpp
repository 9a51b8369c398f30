// A security level table (QVXFRAT.TBL and its kin), which the sysop may keep
// in an editor: read, looked up, and once accepted written and read back to
// the same rows.
#include <string>

#include "fuzz/fuzzing.h"
#include "sysmgr/securityadjust.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  fuzzing::writefile("QVXFRAT.TBL", data, size);
  LevelTable t;
  std::string why;
  if (loadtable("QVXFRAT.TBL", &t, &why) != 0) return 0;
  for (int64_t m : {int64_t(-1), int64_t(0), int64_t(1), int64_t(100), INT64_MAX, INT64_MIN}) tablelevel(t, m);
  for (int r = 0; r < t.count; r++) tablelevel(t, t.threshold[r]);
  if (savetable("QVXFRAT.TBL", t) != 0) std::abort();
  LevelTable again;
  if (loadtable("QVXFRAT.TBL", &again, &why) != 0 || again.count != t.count) std::abort();
  for (int r = 0; r < t.count; r++)
    if (again.threshold[r] != t.threshold[r] || again.level[r] != t.level[r]) std::abort();
  return 0;
}
