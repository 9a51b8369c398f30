// Key scripts (QVX_KEYS, QVX_KEYFILE).
#include "fuzz/fuzzing.h"
#include "platform/keyscript.h"

// Passes the whole input as text to the key script parser; the parser sees it only up to its first
// NUL byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<keyscript::Item> items;
  std::string error;
  keyscript::parse(text.c_str(), &items, &error);
  return 0;
}
