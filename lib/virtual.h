/// The virtual record store: an ordered list of fixed-size records kept in
/// memory chunks of 64 records while the store's memory budget allows
/// (QVX_STORE_KB), spilling to the work file "virtdisk.$$$" beyond it (made
/// only when the first record spills). The
/// order is a table of small entries, so inserting and deleting move entries,
/// never record data. One store exists at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Where an entry's record lies.
enum VirtualKind : uint8_t {
  VK_CHUNK = 0,  // in a memory chunk, not its first record
  VK_OWNER = 1,  // first record of its memory chunk; the entry owns the chunk
  VK_DISK = 2,   // in "virtdisk.$$$" at offset
  VK_EMPTY = 3,  // a slot nothing was stored in yet
};

struct VirtualEntry {
  uint8_t* pointer;  // VK_CHUNK and VK_OWNER
  uint32_t offset;   // VK_DISK
  uint8_t kind;
};

struct VirtualStore {
  // The order of the records, in blocks so that an insert or delete moves
  // at most one block's entries even in a table of a million records.
  std::vector<std::vector<VirtualEntry>> table;
  std::vector<uint32_t> bases;  // position of the first entry of each block
  uint32_t entries = 0;    // entries in the table
  uint32_t maxrecs = 0;    // capacity fixed at open
  uint32_t recsize = 0;
  uint32_t chunksize = 0;  // recsize * 64
  uint8_t* chunk = nullptr;
  uint32_t chunkpos = 0;   // offset of the last record placed in chunk
  uint64_t reserve = 0;    // recsize * 128 + 1024 bytes that must stay free
  uint64_t budget = 0;     // bytes the chunks may take in all
  uint64_t used = 0;       // bytes the chunks take
  int diskhandle = -1;     // "virtdisk.$$$"
  uint32_t disknext = 0;
  uint32_t dltecount = 0;
  std::vector<VirtualEntry> dltelost;  // entries of deleted records
  int spillfailed = 0;     // "virtdisk.$$$" was needed and could not be made
  int nospill = 0;         // refuse a record rather than make "virtdisk.$$$"
  char diskpath[260] = "";
  int isopen = 0;
};
extern VirtualStore virtualstore;

// Opens the store for maxrecs records of recsize bytes. Its work file in the
// current directory is made when memory runs short; a store that cannot make
// it refuses the record (-1) and sets spillfailed.
void vopen(uint32_t maxrecs, uint32_t recsize);
// The memory budget in KB that QVX_STORE_KB sets: plain decimal digits, or
// the default for anything else ("100k", "", a number past 4 TB).
uint64_t storebudgetkb();
// Places the data in table slot entry: 0, 1 beyond the capacity, -1 when the
// work file write failed.
int vstore(uint32_t entry, const void* data);
// Copies the record at entry into buffer (recsize bytes); 0 or -1.
int vread(uint32_t entry, void* buffer);
// Overwrites the record at entry in place; 0 or -1.
int vwrite(uint32_t entry, const void* data);
// Stores the data as record number position of count records, moving the
// later ones up: 0, 1 when the store is full (the list is unchanged), -1.
int vinsert(const void* data, uint32_t position, uint32_t count);
// Removes record position of count; the caller lowers its count. 0, or -1
// never (kept for callers that check).
int vdelete(uint32_t position, uint32_t count);
// Frees every chunk, deletes both work files and clears the state.
void vclose(uint32_t count);

// Puts records first .. first + n - 1 in a new order: position first + k
// gets the record that stood at order[k] (each of that range once). Only
// table entries move, never record data. 0, or -1 for a bad order.
int vreorder(uint32_t first, const uint32_t* order, uint32_t n);
// The entry of a position, nullptr beyond the table (for tests and tools).
const VirtualEntry* ventry(uint32_t position);
