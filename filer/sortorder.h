/// The five sort orders of DIR files: the comparison of two lines under
/// them, the keys a sort compares, and the in-place sort of a listing held in
/// the line store.
#pragma once
#include <cstdint>

#include "config/conference.h"  // SortCode: the orders by number

struct DirLine;

// Working state of one sort.
struct SortWork {
  int order = SORT_NONE;  // a SortCode
};
extern SortWork sortwork;

// Compares the records at two store handles under sortwork.order; steps the
// activity indicator once per call.
int comparedirlines(const void* a, const void* b);
// The same comparison on two records already read.
int comparelines(const DirLine& a, const DirLine& b, int order);
// What a sort compares of one record, built once per record: the name it
// sorts by (a text line's first 12 characters), zero-padded, and its length;
// the date the date orders use (0: none); the entry's line number and the
// secondary line's place; the record's store position.
struct SortKey {
  char name[13];
  uint8_t namelen;
  uint8_t kind;
  uint16_t date;
  uint32_t line;
  uint32_t seq;
  uint32_t position;
};
SortKey makesortkey(const DirLine& d, uint32_t position);
// comparelines on keys, except that where only the whole text of the two
// lines would decide (their last resort) it returns 0.
int comparesortkeys(const SortKey& a, const SortKey& b, int order);
// Sorts the records between the leading and the trailing text lines.
void sortdirlines(int order);
// Records between the leading and trailing text lines (what a sort moves).
uint32_t sortablelines();
// The editor's in-memory sort: asks for the order and sorts the store.
int inmemorysort();
