/// The pass's helper: a second process that reads, sorts and formats the DIR
/// files ahead of the pass, on the second processor, while the pass writes
/// and flushes. The pass itself still reads every file as before, takes the
/// helper's text only when the helper worked on exactly what it read, and
/// does all writing, renaming and logging in list order: the log and the
/// files are the same as without the helper.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct AheadJob {
  std::string path;
  int order = 0;  // the sort order, 0 for none
  bool color = false;
};

struct AheadResult {
  bool sorted = false;     // the listing was sorted (plain holds it)
  std::string_view plain;  // the sorted listing
  std::string_view color;  // the colour copy
};

// Starts the helper for the pass over jobs: not on one processor, for fewer
// than two jobs, or with QVX_PASSAHEAD=0.
void aheadstart(const std::vector<AheadJob>& jobs);
// The helper's text for job i when it was made from exactly data; false when
// the pass is to make it itself (the helper then leaves job i alone).
bool aheadtake(size_t i, const std::string& data, AheadResult* result);
// The pass is done with job i (taken, made itself, or passed over).
void aheadfinish(size_t i);
// Ends the helper; the pass goes on alone.
void aheadstop();
// Whether a helper was started beside this pass (for tests); it stays so
// after the helper has done its jobs and ended, until aheadstop.
bool aheadrunning();
// For tests: waits until the helper has finished job i or left it to the
// pass; false when no helper was started or it ended without doing so.
bool aheadsettled(size_t i);
