/// The generator's own random numbers: splitmix64, so that the same seed gives
/// the same board on every machine and with every standard library.
#pragma once
#include <cstdint>

struct Prng {
  uint64_t state;

  explicit Prng(uint64_t seed) : state(seed) {}
  // A stream of its own for one part of the board, so that changing the size
  // of one part leaves the others as they were.
  Prng(uint64_t seed, uint64_t a, uint64_t b = 0) : state(seed ^ (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full)) {
    next();
  }

  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // lo..hi inclusive.
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  // True in percent out of 100 draws.
  bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }
  template <typename T, int N>
  const T& pick(const T (&items)[N]) { return items[next() % N]; }
};
