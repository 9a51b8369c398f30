/// What the archive listers share: one member of an archive's table of
/// contents, and random access to the archive's bytes (a buffer or a file).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ArchiveMember {
  std::string name;   // as stored (ZIP: with its folders)
  uint64_t size = 0;     // uncompressed
  uint64_t packed = 0;   // compressed
  int method = 0;
  uint16_t date = 0;     // DOS packed date and time
  uint16_t time = 0;
};

// Random access to the archive's bytes: fills up to length bytes from offset
// and returns how many it got (fewer at the end), or -1 on a read error.
struct ArchiveSource {
  uint64_t size = 0;
  std::function<long(uint64_t offset, void* dest, size_t length)> read;
};
ArchiveSource buffersource(const uint8_t* data, size_t size);

// Called for each member in archive order; false stops the listing.
using MemberSink = std::function<bool(const ArchiveMember&)>;

// A listing gathered in one call, for tests and fuzzing.
struct ArchiveListing {
  std::vector<ArchiveMember> members;
  const char* error = nullptr;  // the message the listing ended with
};
