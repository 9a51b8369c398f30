/// Sorting and colorizing of DIR files: the five sort orders and the
/// comparison of two lines under them, the in-place sort of a listing held in
/// the line store, the writer that puts the store back into a DIR file (plain
/// or as an ANSI colour copy for callers), and the passes that sort and
/// colorize every changed DIR file or all of them.
#pragma once
#include <cstdint>
#include <string>

#include "config/conference.h"  // SortCode: the orders by number

struct DirLine;

// What the colorizer last sent: 0xFF for not set, so a copy starts with a reset.
struct AnsiState {
  uint8_t background = 0xFF;
  uint8_t foreground = 0xFF;
};
extern AnsiState ansistate;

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

// Appends to dest the sequence that switches from ansistate to attr (empty
// when nothing changes) and updates ansistate; linestart says the cursor
// stands at the start of a line.
void ansicolor(uint8_t attr, std::string* dest, int linestart);

// Writes the whole line store to path (plain) or to path + "G" (colour),
// leaving out entries marked for deletion with their secondary lines. 0 or -1.
int writedirfile(const char* path, int color);

// A DIR file's rewritten listing and colour copy, made from its text alone
// as the pass writes them.
struct PreparedListing {
  bool sorted = false;  // the listing had lines to sort: plain holds it
  std::string plain;
  std::string color;    // when asked for
};
// Sorts text by order (0: none) and formats it, in the line store, which it
// leaves closed. 0, or -1 when the text does not fit the store in memory.
int preparelisting(const std::string& text, int order, bool color, PreparedListing* out);

// False when a DIR file that exists cannot be opened for reading even
// through the retry policy (a missing one is left to the reader's question).
bool dirfilereadable(const char* path);

// The pass over the changed list. The rewritten files of a group of DIR
// files are flushed together, then put in place, then their folders flushed.
int changedpass();
void sortcolorizeall(int sort);
int inmemorysort();
