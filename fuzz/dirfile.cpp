// DIR lines one by one, and the same bytes as a DIR file read into the line
// store.
#include <cstring>

#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "fuzz/fuzzing.h"
#include "lib/virtual.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  DirLineReader reader;
  reader.conf = 1;
  reader.dir = 1;
  uint32_t n = 0;
  char text[512];
  for (const std::string& l : fuzzing::lines(data, size)) {
    DirLine d;
    std::memset(&d, 0, sizeof d);
    classifydirline(reader, l, n++, &d);
    formatdirline(d, text);
    dirlinetext(d);
  }
  clearlongtexts();
  fuzzing::writefile("DIR1", data, size);
  vopen(2000, sizeof(DirLine));
  filer.linecount = 0;
  readdirfile("C:\\DIR1", 1, 1, 0);
  vclose(filer.linecount);
  filer.linecount = 0;
  return 0;
}
