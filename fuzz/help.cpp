// The help file: its index and every page it names (the signature is taken
// from the input, so that the reader goes past it).
#include <cstring>

#include "fuzz/fuzzing.h"
#include "lib/help.h"
#include "lib/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < HELP_SIGSIZE) return 0;
  fuzzing::scratch();
  fuzzing::writefile("QVXSM.HLP", data, size);
  static uint8_t signature[HELP_SIGSIZE];
  std::memcpy(signature, data, HELP_SIGSIZE);
  app.helpsignature = signature;
  app.helpfile = "C:\\QVXSM.HLP";
  if (helpopen() == 0) {
    char title[41];
    static HelpPage page;
    for (int n = 0; n <= helpstate.pages && n < 300; n++) readhelppage(n, title, &page);
  }
  helpclose();
  return 0;
}
