// The editor's speed on a long DIR file, run by bench/filer_editor.bench.sh
// (disabled in the test run): it writes a DIR file of 100,000 lines, reads
// it into the line store, runs the editor on the keys of QVX_KEYS and prints
// the CPU time the reading and the editor took. The script compares runs
// with and without the keystrokes.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/datafile.h"
#include "filer/defaults.h"
#include "filer/direditor.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include <gtest/gtest.h>

namespace {

double cpums() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

TEST(DirEditorBench, DISABLED_KeystrokesOnALongFile) {
  const char* count = getenv("QVX_BENCH_LINES");
  uint32_t lines = count ? uint32_t(atol(count)) : 100000;
  char dir[] = "/tmp/qvx-edbench.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  videoinit();
  memcpy(colors.table, defaultset1, NUMROLES);
  static ConferenceEntry conferences[2];
  mainconfig.numconf = 1;
  mainconfig.conftable = conferences;
  filer.dircount = {3, 3};
  memset(&defaults.work, 0, sizeof defaults.work);

  FILE* out = fopen("DIR1", "wb");
  ASSERT_NE(out, nullptr);
  for (uint32_t i = 0; i < lines; i++) {
    if (i % 10 == 4)
      fprintf(out, "                               | more about file %u\r\n", i);
    else if (i % 50 == 0)
      fprintf(out, "---- section %u ----\r\n", i);
    else
      fprintf(out, "FILE%04u.ZIP%9u  03-12-88  Description of file number %u\r\n", i % 10000, i * 7, i);
  }
  ASSERT_EQ(fclose(out), 0);
  vopen(lines + 16, sizeof(DirLine));
  // The time counts reading the DIR file into the store, as the edit cycle
  // does, and the editor on it.
  double start = cpums();
  ASSERT_EQ(readdirfile("DIR1", 1, 1, 0), 0);
  ASSERT_EQ(filer.linecount, lines);
  double before = cpums();
  int result = editdirfile("Benchmark DIR", "", "", 1, 1);
  double after = cpums();
  printf("read: %u lines, %.1f ms CPU\n", lines, before - start);
  printf("editor: %u lines, result %d, %.1f ms CPU\n", lines, result, after - before);
  vclose(filer.linecount);
  std::string rm = std::string("rm -rf '") + dir + "'";
  if (std::system(rm.c_str()) != 0) printf("could not remove %s\n", dir);
}

}  // namespace
