/// Flushing many files to disk together. A batch job that rewrites hundreds
/// of files pays for one flush of the disk per group instead of one per file
/// and one per folder: the files of a group are written, flushed together,
/// renamed, and their folders flushed together.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dos {

struct FlushGroup {
  std::vector<std::string> files;  // host paths of the files to flush
  std::vector<uint64_t> devices;   // file systems the group touches
  std::vector<std::string> folders;  // a folder of the group on each of them
};

// The file at path (a DOS path that exists) is covered by the next flush.
// 0, or -1 when it cannot be found.
int flushadd(FlushGroup* group, const char* path);
// Puts on disk what the group's files hold and the folder entries naming
// them (creates and renames in those folders included). 0, or -1 with the
// DOS error set when the disk reported a failure.
int flushall(const FlushGroup& group);
void flushclear(FlushGroup* group);

}  // namespace dos
