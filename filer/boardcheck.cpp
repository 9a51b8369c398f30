// Files that are no regular files where a listing or list belongs.
#include "filer/boardcheck.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/datafile.h"
#include "filer/filer.h"
#include "platform/dosfs.h"
#include "platform/drives.h"

bool notregular(const char* path) { return path && path[0] && dos::getattr(path) >= 0 && !dos::isfile(path); }

std::string skippednotregular(const char* path) {
  std::string text = std::string("Not a regular file, skipped: ") + path;
  if (filer.batchmode) {
    std::fprintf(stderr, "qvxfiler: %s\n", text.c_str());
    filer.exitcode = 1;
  }
  return text;
}
