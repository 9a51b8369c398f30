// The record store. Records are placed 64 to a chunk so the heap holds few
// blocks; past the budget (less a reserve kept free for the program's other
// allocations) they go to "virtdisk.$$$", which is made only then: a store
// that fits in memory needs no writable folder and does not meet another
// copy of the program. Entries of deleted records are kept (in memory) so
// the chunks they own can still be freed at close.
#include "lib/virtual.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "lib/colors.h"
#include "lib/fatal.h"
#include "lib/fileio.h"
#include "lib/notice.h"
#include "lib/openfiles.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

VirtualStore virtualstore;

namespace {

VirtualStore& vs = virtualstore;

void storefullmessage() {
  beep();
  notice(Notice::error, {{18, "Error: reached maximum number of records", clr(2)}});
}

constexpr size_t BLOCK = 512;  // entries per table block before it splits in two
constexpr uint64_t DEFAULTKB = 262144;
constexpr uint64_t MAXKB = uint64_t(1) << 32;  // keeps the byte count clear of overflow

}  // namespace

uint64_t storebudgetkb() {
  const char* env = std::getenv("QVX_STORE_KB");
  if (!env || !*env) return DEFAULTKB;
  uint64_t kb = 0;
  for (const char* p = env; *p; ++p) {
    if (*p < '0' || *p > '9') return DEFAULTKB;
    kb = kb * 10 + uint64_t(*p - '0');
    if (kb > MAXKB) return DEFAULTKB;
  }
  return kb;
}

namespace {

// Block and index of a position; position == entries gives the end of the
// last block.
void locate(uint32_t position, size_t* block, size_t* index) {
  if (vs.table.empty()) {
    vs.table.emplace_back();
    vs.bases.assign(1, 0);
  }
  auto after = std::upper_bound(vs.bases.begin(), vs.bases.end(), position);
  size_t b = static_cast<size_t>(after - vs.bases.begin()) - 1;
  *block = b;
  *index = position - vs.bases[b];
}

VirtualEntry* at(uint32_t position) {
  if (position >= vs.entries) return nullptr;
  size_t b, i;
  locate(position, &b, &i);
  return &vs.table[b][i];
}

void insertentry(uint32_t position, const VirtualEntry& e) {
  size_t b, i;
  locate(position, &b, &i);
  auto& block = vs.table[b];
  block.insert(block.begin() + static_cast<ptrdiff_t>(i), e);
  ++vs.entries;
  for (size_t k = b + 1; k < vs.bases.size(); ++k) ++vs.bases[k];
  if (block.size() >= 2 * BLOCK) {
    std::vector<VirtualEntry> upper(block.begin() + BLOCK, block.end());
    block.resize(BLOCK);
    vs.table.insert(vs.table.begin() + static_cast<ptrdiff_t>(b) + 1, std::move(upper));
    vs.bases.insert(vs.bases.begin() + static_cast<ptrdiff_t>(b) + 1, vs.bases[b] + static_cast<uint32_t>(BLOCK));
  }
}

void eraseentry(uint32_t position) {
  size_t b, i;
  locate(position, &b, &i);
  auto& block = vs.table[b];
  block.erase(block.begin() + static_cast<ptrdiff_t>(i));
  --vs.entries;
  for (size_t k = b + 1; k < vs.bases.size(); ++k) --vs.bases[k];
  if (block.empty() && vs.table.size() > 1) {
    vs.table.erase(vs.table.begin() + static_cast<ptrdiff_t>(b));
    vs.bases.erase(vs.bases.begin() + static_cast<ptrdiff_t>(b));
  }
}

// Keeps an entry that leaves the table, so its chunk is freed at close.
int keepdeleted(const VirtualEntry& e) {
  vs.dltelost.push_back(e);
  ++vs.dltecount;
  return 0;
}

int createworkfile(const char* name, char* path, size_t size);

int spill(VirtualEntry* e, const void* data) {
  if (vs.nospill) return -1;
  if (static_cast<uint64_t>(vs.disknext) + vs.recsize > 0x7FFFFFFF) return -1;
  if (vs.diskhandle < 0) {
    vs.diskhandle = createworkfile("virtdisk.$$$", vs.diskpath, sizeof vs.diskpath);
    if (vs.diskhandle < 0) {
      vs.spillfailed = 1;
      return -1;
    }
  }
  if (dosseek(vs.diskhandle, static_cast<int32_t>(vs.disknext), 0) < 0) return -1;
  if (writeretry(vs.diskhandle, data, vs.recsize) != 0) return -1;
  e->kind = VK_DISK;
  e->pointer = nullptr;
  e->offset = vs.disknext;
  vs.disknext += vs.recsize;
  return 0;
}

// Fills an entry with a new home for the data.
int place(VirtualEntry* e, const void* data) {
  if (vs.chunkpos == vs.recsize * 63) {
    uint64_t free = vs.used < vs.budget ? vs.budget - vs.used : 0;
    if (free <= vs.reserve) return spill(e, data);
    auto* mem = static_cast<uint8_t*>(std::malloc(vs.chunksize));
    if (!mem) return spill(e, data);
    vs.used += vs.chunksize;
    vs.chunk = mem;
    vs.chunkpos = 0;
    e->kind = VK_OWNER;
  } else {
    vs.chunkpos += vs.recsize;
    e->kind = VK_CHUNK;
  }
  e->pointer = vs.chunk + vs.chunkpos;
  e->offset = 0;
  std::memcpy(e->pointer, data, vs.recsize);
  return 0;
}

void freeowned(const VirtualEntry& e) {
  if (e.kind == VK_OWNER) std::free(e.pointer);
}

// Made without the retry dialogue: the caller tells the sysop what could
// not be done, in terms of the file the sysop knows.
int createworkfile(const char* name, char* path, size_t size) {
  std::string full = dos::getcwd();
  if (!full.empty() && full.back() != '\\') full += '\\';
  full += name;
  if (full.size() + 1 > size) full = name;
  std::memcpy(path, full.c_str(), full.size() + 1);
  int handle = doscreate(path, OPEN_RDWR | SH_DENYALL, 0);
  if (handle < 0) {
    path[0] = '\0';
    return -1;
  }
  trackworkfile(path);
  return handle;
}

}  // namespace

void vopen(uint32_t maxrecs, uint32_t recsize) {
  // One store at a time: one left open by its last user goes first.
  if (vs.isopen) vclose(vs.entries);
  if (recsize == 0 || recsize > 0xFFFFFFFFu / 64)
    fatalerror(__LINE__, "virtual", "invalid virtual record size", "virtual");
  vs = VirtualStore{};
  try {
    vs.table.reserve(maxrecs / BLOCK + 2);
    vs.bases.reserve(maxrecs / BLOCK + 2);
    vs.table.emplace_back();
    vs.table.back().reserve(BLOCK);
    vs.bases.push_back(0);
  } catch (const std::bad_alloc&) {
    fatalerror(175, "virtual", "insufficient memory for virtual memory table", "virtual");
  }
  vs.maxrecs = maxrecs;
  vs.recsize = recsize;
  vs.chunksize = recsize * 64;
  vs.chunkpos = recsize * 63;
  vs.reserve = static_cast<uint64_t>(recsize) * 128 + 1024;
  vs.budget = storebudgetkb() * 1024;
  vs.isopen = 1;
}

int vstore(uint32_t entry, const void* data) {
  if (entry >= vs.maxrecs) {
    storefullmessage();
    return 1;
  }
  while (vs.entries < entry) insertentry(vs.entries, VirtualEntry{nullptr, 0, VK_EMPTY});
  if (entry == vs.entries) {
    insertentry(entry, VirtualEntry{nullptr, 0, VK_EMPTY});
    int r = place(at(entry), data);
    if (r != 0) eraseentry(entry);
    return r;
  }
  // The old entry leaves the table only once the new record has a home, so
  // its chunk is freed once, at close, whichever way this goes.
  VirtualEntry fresh{};
  int r = place(&fresh, data);
  if (r != 0) return r;
  VirtualEntry* e = at(entry);
  if (e->kind == VK_OWNER) keepdeleted(*e);
  *e = fresh;
  return 0;
}

int vread(uint32_t entry, void* buffer) {
  const VirtualEntry* e = at(entry);
  if (!e || e->kind == VK_EMPTY) {
    std::memset(buffer, 0, vs.recsize);
    return e ? 0 : -1;
  }
  if (e->kind != VK_DISK) {
    std::memcpy(buffer, e->pointer, vs.recsize);
    return 0;
  }
  if (dosseek(vs.diskhandle, static_cast<int32_t>(e->offset), 0) < 0 ||
      dosread(vs.diskhandle, buffer, vs.recsize) != static_cast<int>(vs.recsize)) {
    std::memset(buffer, 0, vs.recsize);
    return -1;
  }
  return 0;
}

int vwrite(uint32_t entry, const void* data) {
  VirtualEntry* e = at(entry);
  if (!e) return -1;
  if (e->kind == VK_EMPTY) return place(e, data);
  if (e->kind != VK_DISK) {
    std::memcpy(e->pointer, data, vs.recsize);
    return 0;
  }
  if (dosseek(vs.diskhandle, static_cast<int32_t>(e->offset), 0) < 0) return -1;
  return writeretry(vs.diskhandle, data, vs.recsize) == 0 ? 0 : -1;
}

int vinsert(const void* data, uint32_t position, uint32_t count) {
  if (count + 1 > vs.maxrecs || vs.entries + 1 > vs.maxrecs || position >= vs.maxrecs) {
    storefullmessage();
    return 1;
  }
  if (position >= vs.entries) return vstore(position, data);
  insertentry(position, VirtualEntry{nullptr, 0, VK_EMPTY});
  VirtualEntry fresh{};
  int r = place(&fresh, data);
  if (r != 0) {
    eraseentry(position);
    return r;
  }
  *at(position) = fresh;
  return 0;
}

int vdelete(uint32_t position, uint32_t count) {
  const VirtualEntry* e = at(position);
  if (!e) return -1;
  int r = keepdeleted(*e);
  eraseentry(position);
  return r;
}

void vclose(uint32_t count) {
  if (!vs.isopen) return;
  for (const auto& block : vs.table)
    for (const auto& e : block) freeowned(e);
  for (const auto& e : vs.dltelost) freeowned(e);
  if (vs.diskhandle >= 0) {
    dosclose(vs.diskhandle);
    untrackworkfile(vs.diskpath);
    dos::remove(vs.diskpath);
  }
  vs = VirtualStore{};
}

const VirtualEntry* ventry(uint32_t position) { return at(position); }

int vreorder(uint32_t first, const uint32_t* order, uint32_t n) {
  if (n == 0) return 0;
  if (first + n < first || at(first + n - 1) == nullptr) return -1;
  std::vector<VirtualEntry> old(n);
  std::vector<uint8_t> seen(n, 0);
  for (uint32_t k = 0; k < n; k++) {
    uint32_t from = order[k] - first;
    if (order[k] < first || from >= n || seen[from]) return -1;
    seen[from] = 1;
    old[k] = *at(first + k);
  }
  for (uint32_t k = 0; k < n; k++) *at(first + k) = old[order[k] - first];
  return 0;
}
