// The ARC lister walks the headers: each member is a 1Ah marker, a method
// byte, its name and sizes, then the compressed data, which is skipped.
#include "filer/arclister.h"

#include <algorithm>
#include <cstring>

const char* const ARC_INVALID = "Invalid archive format";
const char* const ARC_READERROR = "I/O error reading file";

namespace {

// Bytes looked at for the marker before a header is given up.
constexpr size_t MARKERSEARCH = 132;
constexpr uint8_t MARKER = 0x1A;

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16; }

// 1 all of it, 0 the archive ends first, -1 a read error.
int readexact(const ArchiveSource& s, uint64_t offset, void* dest, size_t length) {
  if (offset > s.size || length > s.size - offset) return 0;
  long got = s.read(offset, dest, length);
  if (got < 0) return -1;
  return got == long(length) ? 1 : 0;
}

}  // namespace

const char* listarc(const ArchiveSource& s, const MemberSink& sink) {
  uint64_t pos = 0;
  for (;;) {
    uint8_t look[MARKERSEARCH];
    size_t avail = pos < s.size ? size_t(std::min<uint64_t>(sizeof look, s.size - pos)) : 0;
    if (avail == 0) return ARC_INVALID;
    long got = s.read(pos, look, avail);
    if (got < 0) return ARC_READERROR;
    const void* mark = std::memchr(look, MARKER, size_t(got));
    if (!mark) return ARC_INVALID;
    pos += uint64_t(static_cast<const uint8_t*>(mark) - look) + 1;

    uint8_t method;
    int rc = readexact(s, pos, &method, 1);
    if (rc < 0) return ARC_READERROR;
    if (rc == 0 || method > 9) return ARC_INVALID;
    if (method == 0) return nullptr;
    pos += 1;

    // Name (13 bytes), compressed size, date, time, CRC, and from method 2
    // on the original size.
    uint8_t h[27];
    size_t length = method == 1 ? 23 : 27;
    rc = readexact(s, pos, h, length);
    if (rc < 0) return ARC_READERROR;
    if (rc == 0) return ARC_INVALID;
    pos += length;
    ArchiveMember m;
    m.name.assign(reinterpret_cast<const char*>(h), strnlen(reinterpret_cast<const char*>(h), 12));
    m.method = method;
    m.packed = get32(h + 13);
    m.date = get16(h + 17);
    m.time = get16(h + 19);
    m.size = method == 1 ? m.packed : get32(h + 23);
    if (!sink(m)) return nullptr;
    pos += m.packed;
  }
}

ArchiveListing listarc(const uint8_t* data, size_t size) {
  ArchiveListing out;
  out.error = listarc(buffersource(data, size), [&out](const ArchiveMember& m) {
    out.members.push_back(m);
    return true;
  });
  return out;
}

const char* arcmethodname(int method) {
  switch (method) {
    case 1:
    case 2: return "  ----- ";
    case 3: return " Packed ";
    case 4: return "Squeezed";
    case 5:
    case 6: return "crunched";
    case 7:
    case 8: return "Crunched";
    case 9: return "Squashed";
    default: return "Unknown ";
  }
}
