/*
 * Checks sortarray against std::sort on tables of several element widths, counts and key shapes,
 * and with caller-supplied compare and swap routines over a table of handles. Every element
 * carries filler bytes derived from its key, so a swap that moves only part of an element makes
 * the whole-table comparison fail.
 */
#include "lib/sortarray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Elements of any width: a 16-bit key (or one byte when the width is 1)
// followed by bytes derived from it, so a swap that mixes two elements shows.
size_t elemwidth;
// The key is the first byte when the width is 1; otherwise it is the first two bytes, high byte
// first.
unsigned key(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return elemwidth == 1 ? b[0] : static_cast<unsigned>(b[0] << 8 | b[1]);
}
int comparekeys(const void* a, const void* b) {
  unsigned x = key(a), y = key(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// The bytes after the key are key * 7 + k. Elements with equal keys are therefore byte-for-byte
// equal, so the comparison with the expected table holds even though the sort is not stable.
std::vector<uint8_t> maketable(const std::vector<unsigned>& keys, size_t w) {
  std::vector<uint8_t> t(keys.size() * w);
  for (size_t i = 0; i < keys.size(); ++i) {
    uint8_t* e = &t[i * w];
    if (w == 1) {
      e[0] = static_cast<uint8_t>(keys[i]);
      continue;
    }
    e[0] = static_cast<uint8_t>(keys[i] >> 8);
    e[1] = static_cast<uint8_t>(keys[i]);
    for (size_t k = 2; k < w; ++k) e[k] = static_cast<uint8_t>(keys[i] * 7 + k);
  }
  return t;
}

}  // namespace

TEST(SortArray, MatchesStdSortOnEveryShape) {
  std::mt19937 rng(1234);
  enum Shape { RANDOM, SORTED, REVERSED, EQUAL, FEWVALUES, ORGANPIPE };
  for (size_t w : {1u, 2u, 3u, 4u, 7u, 12u}) {
    // The counts straddle the five-element insertion cutoff with 5, 6 and 7, and reach sizes where
    // partitions nest several levels deep.
    for (size_t n : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 17u, 100u, 1000u, 5000u}) {
      for (Shape shape : {RANDOM, SORTED, REVERSED, EQUAL, FEWVALUES, ORGANPIPE}) {
        unsigned range = w == 1 ? 256 : 65536;
        std::vector<unsigned> keys(n);
        for (size_t i = 0; i < n; ++i) {
          switch (shape) {
            case RANDOM: keys[i] = rng() % range; break;
            case SORTED: keys[i] = static_cast<unsigned>(i * (range - 1) / (n ? n : 1)); break;
            case REVERSED: keys[i] = static_cast<unsigned>((n - i) * (range - 1) / n); break;
            case EQUAL: keys[i] = 42; break;
            case FEWVALUES: keys[i] = rng() % 3; break;
            case ORGANPIPE: keys[i] = static_cast<unsigned>(i < n / 2 ? i : n - i) % range; break;
          }
        }
        // elemwidth is the comparator's copy of the width; swapbytes reads sortstate.width, which
        // sortarray sets.
        elemwidth = w;
        std::vector<uint8_t> table = maketable(keys, w);
        sortarray(table.data(), n, w, comparekeys, swapbytes);
        std::vector<unsigned> expected = keys;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(table, maketable(expected, w)) << "width " << w << " n " << n << " shape " << shape;
      }
    }
  }
}

TEST(SortArray, SortsHandlesThroughTheCallersRoutines) {
  // As the DIR sort does: the table holds handles, the comparison looks at
  // the records they stand for, and the records themselves stay put.
  static const char* names[] = {"PKZ204.EXE", "ARC.EXE", "ZOO.EXE", "LHA.EXE", "ARJ.EXE",
                                "ACE.EXE",    "UC2.EXE", "RAR.EXE", "HA.EXE"};
  // The counter is static because only a captureless lambda converts to the plain function pointer
  // that SortSwap is.
  static int swaps;
  std::vector<uint16_t> handles(9);
  for (uint16_t i = 0; i < 9; ++i) handles[i] = i;
  swaps = 0;
  sortarray(
      handles.data(), handles.size(), sizeof(uint16_t),
      [](const void* a, const void* b) {
        return std::strcmp(names[*static_cast<const uint16_t*>(a)], names[*static_cast<const uint16_t*>(b)]);
      },
      [](void* a, void* b) {
        ++swaps;
        swapbytes(a, b);
      });
  std::vector<std::string> order;
  for (uint16_t h : handles) order.push_back(names[h]);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_GT(swaps, 0);
}
