// DIR counts come from the directory entry's size, so a DIR.LST held open by
// a running node is counted without opening it.
#include "filer/dircount.h"

#include "config/datafile.h"
#include "config/listfiles.h"
#include "filer/filer.h"
#include "lib/pathsearch.h"

uint16_t countdirlist(int conf) {
  if (conf < 0 || conf > mainconfig.numconf || !mainconfig.conftable) return 0;
  const char* path = mainconfig.conftable[conf].dirlist;
  if (!path[0] || findfile(path) < 0 || (findrecord.attrib & 0x10)) return 0;
  long n = listrecordcount(long(findrecord.size), DIRLISTRECSIZE);
  return n > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(n);
}

void recountdirs(int conf) {
  if (conf < 0) return;
  if (filer.dircount.size() <= size_t(conf)) filer.dircount.resize(size_t(conf) + 1, 0);
  filer.dircount[size_t(conf)] = countdirlist(conf);
}

void countalldirs() {
  filer.dircount.assign(size_t(mainconfig.numconf) + 1, 0);
  for (int c = 0; c <= mainconfig.numconf; c++) recountdirs(c);
}
