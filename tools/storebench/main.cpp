// qvx-storebench [records] [record size]: fills the record store, reads it,
// and empties it again through the worst orders for a flat table (always at
// the front, always in the middle), checking every record it reads. Prints
// the time of each phase and the peak memory; exit code 1 when a record came
// back wrong or a work file stayed behind.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "lib/virtual.h"
#include "platform/dosfs.h"

namespace {

// Measures the record store through a fixed sequence of phases: append, read in order, read at
// random, delete from the front, insert at the front, read in order again, delete from the middle,
// then close. makerecord and holds share one buffer of recsize bytes, so each record is built and
// checked in the same memory that vinsert and vread use. report adds every phase's time to total,
// and fail prints the failing record and gives exit code 1.
uint32_t recsize = 128;
std::vector<uint8_t> buffer;

// Fills the record with the low byte of n, then puts all of n in the first four bytes. For n=300
// the fill byte is 44.
void makerecord(uint32_t n) {
  std::memset(buffer.data(), static_cast<int>(n & 0xFF), recsize);
  std::memcpy(buffer.data(), &n, sizeof n);
}

// Checks the leading number and the last fill byte; because recsize is at least 8, the last byte
// is never part of the number.
bool holds(uint32_t pos, uint32_t n) {
  if (vread(pos, buffer.data()) != 0) return false;
  uint32_t got;
  std::memcpy(&got, buffer.data(), sizeof got);
  return got == n && buffer[recsize - 1] == static_cast<uint8_t>(n & 0xFF);
}

struct Timer {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

double total = 0;
void report(const char* phase, uint32_t n, const Timer& t) {
  double s = t.seconds();
  total += s;
  std::printf("  %-34s %8u records  %7.3f s\n", phase, n, s);
}

int fail(const char* what, uint32_t pos) {
  std::fprintf(stderr, "qvx-storebench: %s at record %u\n", what, pos);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t n = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 500000;
  if (argc > 2) recsize = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  if (n == 0 || recsize < 8) {
    std::fprintf(stderr, "usage: qvx-storebench [records] [record size of 8 or more]\n");
    return 2;
  }
  buffer.resize(recsize);
  std::printf("store: %u records of %u bytes, budget %llu KB\n", n, recsize,
              static_cast<unsigned long long>(storebudgetkb()));

  vopen(n, recsize);
  Timer t;
  for (uint32_t i = 0; i < n; ++i) {
    makerecord(i);
    if (vinsert(buffer.data(), i, i) != 0) return fail("insert failed", i);
  }
  report("append", n, t);

  // Assigning a fresh Timer restarts the clock for the next phase.
  t = Timer();
  for (uint32_t i = 0; i < n; ++i)
    if (!holds(i, i)) return fail("wrong record read", i);
  report("read in order", n, t);

  t = Timer();
  // The fixed seed gives the same random positions on every run.
  std::mt19937 rng(5);
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t pos = rng() % n;
    if (!holds(pos, pos)) return fail("wrong record read", pos);
  }
  report("read at random", n, t);

  t = Timer();
  // The second argument shrinks with each deletion and starts at n.
  for (uint32_t i = 0; i < n; ++i)
    if (vdelete(0, n - i) != 0) return fail("delete failed", i);
  report("delete, always the first", n, t);

  t = Timer();
  for (uint32_t i = 0; i < n; ++i) {
    makerecord(i);
    if (vinsert(buffer.data(), 0, i) != 0) return fail("insert failed", i);
  }
  report("insert, always as the first", n, t);

  // The front inserts reversed the order. For n=3 the store becomes 2,1,0, so position i holds
  // n-1-i.
  t = Timer();
  for (uint32_t i = 0; i < n; ++i)
    if (!holds(i, n - 1 - i)) return fail("wrong record read", i);
  report("read in order", n, t);

  t = Timer();
  // Position left/2 is the middle: with left=5 the record at position 2 goes.
  for (uint32_t left = n; left > 0; --left)
    if (vdelete(left / 2, left) != 0) return fail("delete failed", left);
  report("delete, always in the middle", n, t);

  // Records spilled to disk are disknext divided by recsize, taken before the store is closed. For
  // example 12800 bytes of 128-byte records gives 100.
  uint32_t spilled = virtualstore.disknext / recsize;
  t = Timer();
  vclose(0);
  report("close", 0, t);

  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  std::printf("  records written to virtdisk.$$$: %u\n", spilled);
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
  std::printf("  peak memory: %ld MB, total %.2f s\n", ru.ru_maxrss / 1024, total);
  // A result of zero or more from getattr means a work file still exists after the close.
  if (dos::getattr("virtdisk.$$$") >= 0 || dos::getattr("virtdlte.$$$") >= 0)
    return fail("work file left behind", 0);
  return 0;
}
