/// The general-purpose in-place sort over a table of fixed-width elements
/// (usually handles of records in a store), with the caller's compare and
/// swap routines. Not stable: equal elements may change their order.
#pragma once
#include <cstddef>

using SortCompare = int (*)(const void* a, const void* b);
using SortSwap = void (*)(void* a, void* b);

struct SortState {
  size_t width = 0;  // element width, set by sortarray for swapbytes
};
extern SortState sortstate;

// Sorts n elements of width bytes at base into ascending compare order.
void sortarray(void* base, size_t n, size_t width, SortCompare compare, SortSwap swap);
// Exchanges sortstate.width bytes: one byte first when the width is odd,
// then 16-bit words.
void swapbytes(void* a, void* b);
