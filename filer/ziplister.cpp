// The ZIP lister reads the central directory only: its end record sits at a
// known place from the end of the file, and the directory holds the sizes
// that local headers leave out when an archive was written from a pipe.
#include "filer/ziplister.h"

#include <algorithm>
#include <cstring>

const char* const ZIP_NOTZIP = "Not a ZIP file";
const char* const ZIP_INVALID = "Invalid ZIP file format";

namespace {

constexpr size_t EOCDSIZE = 22, CENTRALSIZE = 46, LOCATORSIZE = 20, EOCD64SIZE = 56;
constexpr size_t MAXCOMMENT = 0xFFFF;

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16; }
uint64_t get64(const uint8_t* p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }

bool issig(const uint8_t* p, uint8_t a, uint8_t b) { return p[0] == 'P' && p[1] == 'K' && p[2] == a && p[3] == b; }

// Exactly length bytes from offset, or false.
bool readall(const ArchiveSource& s, uint64_t offset, void* dest, size_t length) {
  if (offset > s.size || length > s.size - offset) return false;
  return s.read(offset, dest, length) == long(length);
}

// Where the central directory lies, from the end records.
struct Directory {
  uint64_t start = 0;
  uint64_t end = 0;
};

// The last end record whose comment reaches the end of the file exactly;
// failing that, the last signature found at all.
bool findeocd(const ArchiveSource& s, uint64_t* at, uint8_t* record) {
  if (s.size < EOCDSIZE) return false;
  size_t tail = size_t(std::min<uint64_t>(s.size, EOCDSIZE + MAXCOMMENT));
  std::vector<uint8_t> buf(tail);
  uint64_t base = s.size - tail;
  if (!readall(s, base, buf.data(), tail)) return false;
  long fallback = -1;
  for (long p = long(tail - EOCDSIZE); p >= 0; p--) {
    if (!issig(&buf[size_t(p)], 5, 6)) continue;
    if (fallback < 0) fallback = p;
    if (size_t(p) + EOCDSIZE + get16(&buf[size_t(p) + 20]) == tail) {
      fallback = p;
      break;
    }
  }
  if (fallback < 0) return false;
  *at = base + uint64_t(fallback);
  std::memcpy(record, &buf[size_t(fallback)], EOCDSIZE);
  return true;
}

// The directory's place; data before the archive (a self-extractor) shifts
// every offset the records give, so the place is taken from where the end
// records actually are.
bool locatedirectory(const ArchiveSource& s, uint64_t eocd, const uint8_t* record, Directory* dir) {
  uint64_t size = get32(record + 12);
  uint32_t offset = get32(record + 16);
  uint64_t end = eocd;
  bool needs64 = get16(record + 10) == 0xFFFF || size == 0xFFFFFFFFu || offset == 0xFFFFFFFFu;
  // A ZIP64 end record may stand before the end record even when the old
  // one's fields fit (zip writing from a pipe does that): the directory
  // then ends where the ZIP64 record begins.
  uint8_t locator[LOCATORSIZE];
  if (eocd >= LOCATORSIZE && readall(s, eocd - LOCATORSIZE, locator, sizeof locator) && issig(locator, 6, 7)) {
    // Usually right before the locator; else where the locator says (data
    // in front of the archive shifts that).
    uint8_t rec64[EOCD64SIZE];
    uint64_t at = eocd - LOCATORSIZE - std::min<uint64_t>(eocd - LOCATORSIZE, EOCD64SIZE);
    bool found = readall(s, at, rec64, sizeof rec64) && issig(rec64, 6, 6);
    if (!found) {
      at = get64(locator + 8);
      found = at < eocd && readall(s, at, rec64, sizeof rec64) && issig(rec64, 6, 6);
    }
    if (found) {
      size = get64(rec64 + 40);
      end = at;
    } else if (needs64) {
      return false;
    }
  } else if (needs64) {
    return false;
  }
  if (size > end) return false;
  dir->start = end - size;
  dir->end = end;
  return true;
}

// ZIP64 sizes stand in the extra field when the header's own say FFFFFFFFh.
void zip64sizes(const uint8_t* extra, size_t length, ArchiveMember* m, bool wantsize, bool wantpacked) {
  size_t p = 0;
  while (p + 4 <= length) {
    uint16_t id = get16(extra + p), n = get16(extra + p + 2);
    p += 4;
    if (n > length - p) return;
    if (id == 0x0001) {
      size_t q = p;
      if (wantsize && q + 8 <= p + n) {
        m->size = get64(extra + q);
        q += 8;
      }
      if (wantpacked && q + 8 <= p + n) m->packed = get64(extra + q);
      return;
    }
    p += n;
  }
}

}  // namespace

const char* listzip(const ArchiveSource& s, const MemberSink& sink) {
  uint8_t eocd[EOCDSIZE];
  uint64_t eocdat = 0;
  if (!findeocd(s, &eocdat, eocd)) {
    uint8_t head[4];
    bool zipstart = readall(s, 0, head, sizeof head) && issig(head, 3, 4);
    return zipstart ? ZIP_INVALID : ZIP_NOTZIP;
  }
  Directory dir;
  if (!locatedirectory(s, eocdat, eocd, &dir)) return ZIP_INVALID;
  uint64_t pos = dir.start;
  std::vector<uint8_t> field;
  while (pos < dir.end) {
    uint8_t h[CENTRALSIZE];
    if (dir.end - pos < 4 || !readall(s, pos, h, 4)) return ZIP_INVALID;
    // A signature record may close the directory.
    if (issig(h, 5, 5)) break;
    if (!issig(h, 1, 2) || dir.end - pos < CENTRALSIZE || !readall(s, pos, h, CENTRALSIZE)) return ZIP_INVALID;
    size_t namelen = get16(h + 28), extralen = get16(h + 30), commentlen = get16(h + 32);
    uint64_t total = CENTRALSIZE + namelen + extralen + commentlen;
    if (total > dir.end - pos) return ZIP_INVALID;
    ArchiveMember m;
    m.method = get16(h + 10);
    m.time = get16(h + 12);
    m.date = get16(h + 14);
    m.packed = get32(h + 20);
    m.size = get32(h + 24);
    field.resize(namelen + extralen);
    if (!field.empty() && !readall(s, pos + CENTRALSIZE, field.data(), field.size())) return ZIP_INVALID;
    m.name.assign(reinterpret_cast<const char*>(field.data()), namelen);
    bool bigsize = m.size == 0xFFFFFFFFu, bigpacked = m.packed == 0xFFFFFFFFu;
    if (bigsize || bigpacked) zip64sizes(field.data() + namelen, extralen, &m, bigsize, bigpacked);
    pos += total;
    if (!sink(m)) return nullptr;
  }
  return nullptr;
}

ArchiveListing listzip(const uint8_t* data, size_t size) {
  ArchiveListing out;
  out.error = listzip(buffersource(data, size), [&out](const ArchiveMember& m) {
    out.members.push_back(m);
    return true;
  });
  return out;
}

const char* zipmethodname(int method) {
  switch (method) {
    case 0: return " Stored ";
    case 1: return " Shrunk ";
    case 2: return "Reduced1";
    case 3: return "Reduced2";
    case 4: return "Reduced3";
    case 5: return "Reduced4";
    case 6: return "Imploded";
    case 8: return "Deflated";
    case 9: return "Deflat64";
    case 12: return " BZip2  ";
    case 14: return "  LZMA  ";
    case 93: return "  Zstd  ";
    case 99: return "  AES   ";
    default: return "Unknown ";
  }
}
