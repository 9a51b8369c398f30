/// The batch pass that sorts and colorizes every changed DIR file or all of
/// them, in groups of files flushed together.
#pragma once
#include <string>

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
