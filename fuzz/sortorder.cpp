// The sort comparison must be an order: for three DIR lines taken from the
// input, under every sort order, a line equals itself, swapping the two
// sides swaps the sign, and the order is transitive.
#include <cstdlib>
#include <cstring>

#include "filer/dirline.h"
#include "filer/sortorder.h"
#include "fuzz/fuzzing.h"

namespace {
int sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> text = fuzzing::lines(data, size);
  if (text.size() < 3) return 0;
  DirLineReader reader;
  DirLine d[3];
  for (int i = 0; i < 3; i++) {
    std::memset(&d[i], 0, sizeof d[i]);
    classifydirline(reader, text[size_t(i)], uint32_t(i), &d[i]);
  }
  for (int order = 1; order <= 4; order++) {
    for (int i = 0; i < 3; i++) {
      if (comparelines(d[i], d[i], order) != 0) std::abort();
      for (int j = 0; j < 3; j++)
        if (sign(comparelines(d[i], d[j], order)) != -sign(comparelines(d[j], d[i], order))) std::abort();
    }
    for (int a = 0; a < 3; a++)
      for (int b = 0; b < 3; b++)
        for (int c = 0; c < 3; c++)
          if (comparelines(d[a], d[b], order) <= 0 && comparelines(d[b], d[c], order) <= 0 &&
              comparelines(d[a], d[c], order) > 0)
            std::abort();
  }
  clearlongtexts();
  return 0;
}
