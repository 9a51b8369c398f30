// "quorvex.dat" and the conference data file it names: the input up to its
// first FFh byte is quorvex.dat, the rest is written under the name the
// sample board gives the conference file (C:\QVX\CNAMES).
#include <algorithm>
#include <string>

#include "config/datafile.h"
#include "fuzz/fuzzing.h"
#include "lib/field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    fuzzing::scratch();
    ::mkdir((std::string(fuzzing::scratch()) + "/QVX").c_str(), 0777);
    askconffile = [](char*) { return int(FE_ESC); };
    return true;
  }();
  (void)ready;
  const uint8_t* cut = std::find(data, data + size, uint8_t(0xFF));
  fuzzing::writefile("quorvex.dat", data, size_t(cut - data));
  size_t rest = cut == data + size ? 0 : size_t(data + size - cut - 1);
  fuzzing::writefile("QVX/CNAMES", cut + (rest ? 1 : 0), rest);
  std::string why;
  loadconfig(VERSION_FILER, CONFIG_CONFERENCES, &why);
  freeconfig();
  return 0;
}
