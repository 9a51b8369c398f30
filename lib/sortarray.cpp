// An iterative median-of-three quicksort. Ranges of five elements or fewer
// are finished by insertion; of the two parts of a partition the larger waits
// on the stack, so the stack never holds more than log2(n) ranges.
#include "lib/sortarray.h"

#include <cstdint>
#include <cstring>

SortState sortstate;

void swapbytes(void* a, void* b) {
  auto* p = static_cast<uint8_t*>(a);
  auto* q = static_cast<uint8_t*>(b);
  size_t w = sortstate.width;
  if (w & 1) {
    uint8_t t = *p;
    *p++ = *q;
    *q++ = t;
  }
  for (size_t i = 0; i < w / 2; ++i, p += 2, q += 2) {
    uint16_t s, t;
    std::memcpy(&s, p, 2);
    std::memcpy(&t, q, 2);
    std::memcpy(p, &t, 2);
    std::memcpy(q, &s, 2);
  }
}

void sortarray(void* base, size_t n, size_t width, SortCompare compare, SortSwap swap) {
  sortstate.width = width;
  auto* table = static_cast<uint8_t*>(base);
  auto at = [&](size_t i) { return table + i * width; };

  struct Range { size_t lo, end; };
  Range stack[64];  // one level per halving: enough for any size_t count
  int depth = 0;
  size_t lo = 0, end = n;
  for (;;) {
    size_t count = end - lo;
    if (count <= 5) {
      for (size_t k = lo + 1; k < end; ++k)
        for (size_t m = k; m > lo && compare(at(m - 1), at(m)) > 0; --m) swap(at(m - 1), at(m));
      if (depth == 0) return;
      --depth;
      lo = stack[depth].lo;
      end = stack[depth].end;
      continue;
    }
    // The first element becomes the median of first, middle and last; the
    // second and last then bound both scans.
    swap(at(lo + count / 2), at(lo));
    size_t i = lo + 1, j = end - 1;
    if (compare(at(i), at(j)) > 0) swap(at(i), at(j));
    if (compare(at(lo), at(j)) > 0) swap(at(lo), at(j));
    if (compare(at(i), at(lo)) > 0) swap(at(i), at(lo));
    for (;;) {
      do ++i; while (compare(at(i), at(lo)) < 0);
      do --j; while (compare(at(j), at(lo)) > 0);
      if (j < i) break;
      swap(at(i), at(j));
    }
    swap(at(lo), at(j));
    Range left{lo, j}, right{i, end};
    const Range& larger = (j - lo > end - i) ? left : right;
    const Range& smaller = (j - lo > end - i) ? right : left;
    stack[depth++] = larger;
    lo = smaller.lo;
    end = smaller.end;
  }
}
