// A name index file (qvxndx.S) as lookup, insertion and the sound-alike
// search read it. The first byte picks the size: odd repeats the rest past
// the size that is read whole, so that the bisection on disk runs too.
#include <cstring>
#include <string>

#include "config/userindex.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzing::scratch();
  std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) && !file.empty()) {
    std::string one = file;
    while (long(file.size()) <= INDEXMEMBYTES) file += one;
  }
  fuzzing::writefile("qvxndx.S", reinterpret_cast<const uint8_t*>(file.data()), file.size());

  const char* dir = "C:\\";
  long count = long(file.size() / USERINDEXSIZE);
  // Names that are in the file (its first and last entries) and some that
  // may not be.
  std::string names[5] = {"SMITH JOHN", "S", "SZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "", ""};
  if (count > 0) {
    names[3].assign(file.data() + 2, 25);
    names[4].assign(file.data() + (count - 1) * USERINDEXSIZE + 2, 25);
  }
  uint16_t recno = 0;
  for (std::string& n : names) {
    n = n.c_str();  // a name ends at its first NUL
    char key[26];
    indexname(n.c_str(), key);
    findindexentry(reinterpret_cast<const uint8_t*>(file.data()), count, key);
    userlookup(dir, n.c_str(), &recno);
  }
  for (const char* like : {"SMITH", "S", "SCHMIDT"}) {
    long position = 0;
    std::string found;
    for (int guard = 0; guard < 100000 && soundalike(dir, like, &position, &recno, &found) == 0; guard++) {
    }
  }
  // In a file of whole entries in index order, a name inserted is found.
  bool ordered = file.size() % USERINDEXSIZE == 0;
  for (long i = 1; ordered && i < count; i++)
    ordered = std::memcmp(file.data() + (i - 1) * USERINDEXSIZE + 2, file.data() + i * USERINDEXSIZE + 2, 25) <= 0;
  if (userinsert(dir, "SMYTHE", 7) == 0 && ordered && userlookup(dir, "SMYTHE", &recno) != 0) std::abort();
  return 0;
}
