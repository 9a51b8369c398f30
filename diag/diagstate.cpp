// The program's state and its file opening policy.
#include "lib/notice.h"
#include "diag/diagstate.h"

#include <cstdio>

#include "platform/dosfs.h"

DiagState diag;

int diagopen(const char* path, BufFile* file) {
  // Not even the retry dialogue for a pipe or device: its open would wait.
  if (dos::getattr(path) >= 0 && !dos::isfile(path)) {
    if (unattended()) {
      batcherrorf("qvxdiag: %s is not a regular file; not read", path);
      diag.exitcode = 1;
    }
    return -1;
  }
  if (!unattended()) return bopenretry(path, OPEN_READ | SH_DENYNONE, file);
  if (bopen(path, OPEN_READ | SH_DENYNONE, file) == 0) return 0;
  if (fileerror.errcode != 2 && fileerror.errcode != 3) {
    batcherrorf("qvxdiag: %s: %s", path, errortext(nullptr));
    diag.exitcode = 1;
  }
  return -1;
}
