// QVXFILER.DEF: loaded (a file of any other size is replaced by defaults).
#include <cstdio>

#include "filer/defaults.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  fuzzing::writefile("QVXFILER.DEF", data, size);
  std::snprintf(defaults.path, sizeof defaults.path, "C:\\QVXFILER.DEF");
  loaddefaults();
  return 0;
}
