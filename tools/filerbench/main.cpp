// qvx-filerbench DIRFILE [MAXLINES]: reads a DIR file into the line store as
// an edit cycle does (activity indicator on) and reports the lines read and
// the milliseconds taken.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "filer/activity.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "lib/screen.h"
#include "lib/virtual.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qvx-filerbench DIRFILE [MAXLINES]\n");
    return 2;
  }
  uint32_t maxlines = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1000000u;
  videoinit();
  vopen(maxlines, sizeof(DirLine));
  setcursor(50, 20);
  activitystart('.', 1, 32);
  auto start = std::chrono::steady_clock::now();
  int rc = readdirfile(argv[1], 1, 1, 1);
  auto end = std::chrono::steady_clock::now();
  uint32_t lines = filer.linecount;
  vclose(lines);
  long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
  std::printf("%u lines in %ld ms\n", lines, ms);
  return rc == 0 ? 0 : 1;
}
