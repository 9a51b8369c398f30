// The ZIP and ARC listers, on the same bytes.
#include "filer/arclister.h"
#include "filer/ziplister.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listzip(data, size);
  listarc(data, size);
  return 0;
}
