// The program's state and its file opening policy.
#include "diag/diagstate.h"

#include <cstdio>

#include "platform/dosfs.h"

DiagState diag;

int diagopen(const char* path, BufFile* file) {
  // Not even the retry dialogue for a pipe or device: its open would wait.
  if (dos::getattr(path) >= 0 && !dos::isfile(path)) {
    if (diag.unattended) {
      std::fprintf(stderr, "qvxdiag: %s is not a regular file; not read\n", path);
      diag.exitcode = 1;
    }
    return -1;
  }
  if (!diag.unattended) return bopenretry(path, OPEN_READ | SH_DENYNONE, file);
  if (bopen(path, OPEN_READ | SH_DENYNONE, file) == 0) return 0;
  if (fileerror.errcode != 2 && fileerror.errcode != 3) {
    std::fprintf(stderr, "qvxdiag: %s: %s\n", path, errortext(nullptr));
    diag.exitcode = 1;
  }
  return -1;
}
