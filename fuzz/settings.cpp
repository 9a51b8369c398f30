// The suite's shared settings (QVXSM.CNF) and colour file (QVXSM.CLR), both
// from the same bytes.
#include <cstring>

#include "fuzz/fuzzing.h"
#include "lib/colors.h"
#include "lib/keyboard.h"
#include "lib/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  fuzzing::writefile("QVXSM.CNF", data, size);
  fuzzing::writefile("QVXSM.CLR", data, size);
  Settings s;
  loadsettings(&s, "QVXSM.CNF");
  // Every field must come back as a string within its bytes.
  if (strnlen(s.printer, sizeof s.printer) == sizeof s.printer ||
      strnlen(s.texteditor, sizeof s.texteditor) == sizeof s.texteditor ||
      strnlen(s.grapheditor, sizeof s.grapheditor) == sizeof s.grapheditor)
    std::abort();
  app.colorfile = "QVXSM.CLR";
  loadcolors();
  return 0;
}
