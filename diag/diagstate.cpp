// The program's state and its file opening policy.
#include "diag/diagstate.h"

#include <cstdio>

DiagState diag;

int diagopen(const char* path, BufFile* file) {
  if (!diag.unattended) return bopenretry(path, OPEN_READ | SH_DENYNONE, file);
  if (bopen(path, OPEN_READ | SH_DENYNONE, file) == 0) return 0;
  if (fileerror.errcode != 2 && fileerror.errcode != 3) {
    std::fprintf(stderr, "qvxdiag: %s: %s\n", path, errortext(nullptr));
    diag.exitcode = 1;
  }
  return -1;
}
