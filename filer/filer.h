/// Program-wide state of the filer: the per-conference DIR counts,
/// the line store's count of DirLine records, and the exit code.
#pragma once
#include <cstdint>
#include <vector>

struct FilerState {
  bool altprefix = false;
  std::vector<uint16_t> dircount;  // one per conference 0..highest
  int currentdir = 0;
  uint32_t linecount = 0;          // records in the line store
  int exitcode = 0;
};
extern FilerState filer;
