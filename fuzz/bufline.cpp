// The buffered line reader: the first byte picks the caller's line buffer
// size, the rest is the file.
#include "fuzz/fuzzing.h"
#include "lib/fileio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int room = 1 + data[0];
  fuzzing::scratch();
  fuzzing::writefile("LINES.TXT", data + 1, size - 1);
  BufFile f{};
  if (bopen("C:\\LINES.TXT", OPEN_READ | SH_DENYNONE, &f) != 0) return 0;
  std::vector<char> line(size_t(room) + 1);
  for (int guard = 0; guard < 100000 && breadline(line.data(), room, &f) >= 0; guard++) {
  }
  brewind(&f);
  uint8_t block[37];
  for (int guard = 0; guard < 100000 && bread(block, sizeof block, &f) > 0; guard++) {
  }
  bclose(&f);
  return 0;
}
