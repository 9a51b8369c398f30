// Random access over a buffer; the file form lives with the viewer, which
// opens the archive through the program's file access.
#include "filer/archivelist.h"

#include <algorithm>
#include <cstring>

ArchiveSource buffersource(const uint8_t* data, size_t size) {
  ArchiveSource s;
  s.size = size;
  s.read = [data, size](uint64_t offset, void* dest, size_t length) -> long {
    if (offset >= size) return 0;
    size_t n = std::min<uint64_t>(length, size - offset);
    if (n) std::memcpy(dest, data + offset, n);
    return long(n);
  };
  return s;
}
