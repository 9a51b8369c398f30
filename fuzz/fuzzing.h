/// Shared by the fuzz targets: a scratch folder mapped as drive C: and made
/// the current directory, once per process, so that readers which open
/// files by name read what the target writes there.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzing {

// Kept in static storage that outlives the exit handler removing it.
inline char* scratchroot() {
  static char root[64];
  return root;
}

inline void removescratch() {
  if (scratchroot()[0]) std::filesystem::remove_all(scratchroot());
}

inline const char* scratch() {
  if (!scratchroot()[0]) {
    std::snprintf(scratchroot(), 64, "/tmp/qvx-fuzz.XXXXXX");
    if (!::mkdtemp(scratchroot())) std::abort();
    ::setenv("QVX_DRIVES", (std::string("C=") + scratchroot()).c_str(), 1);
    ::setenv("QVX_TIME_SCALE", "0", 1);
    ::setenv("QVX_QUIET", "1", 1);
    if (::chdir(scratchroot()) != 0) std::abort();
    dos::reset();
    std::atexit(removescratch);
  }
  return scratchroot();
}

// Writes name (relative to the scratch folder) with the given bytes.
inline void writefile(const char* name, const uint8_t* data, size_t size) {
  std::string path = std::string(scratch()) + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// The input cut into lines at LF (a CR before it kept).
inline std::vector<std::string> lines(const uint8_t* data, size_t size) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < size; i++) {
    if (data[i] == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += char(data[i]);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace fuzzing
