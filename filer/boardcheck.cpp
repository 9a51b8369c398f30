// Files that are no regular files where a listing or list belongs.
#include "lib/notice.h"
#include "filer/boardcheck.h"

#include <cstdio>

#include "filer/filer.h"

std::string skippednotregular(const char* path) {
  std::string text = std::string("Not a regular file, skipped: ") + path;
  if (unattended()) {
    batcherrorf("qvxfiler: %s", text.c_str());
    filer.exitcode = 1;
  }
  return text;
}
