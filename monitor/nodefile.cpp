// Reading the node status file while the nodes write it.
#include "monitor/nodefile.h"

#include <cstring>

#include "lib/fileio.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

// Only a regular file: a FIFO would be waited on for ever, a device never end.
int opennodefile(const char* path) {
  if (dos::getattr(path) >= 0 && !dos::isfile(path)) {
    dos::seterror(5, 3);
    return -1;
  }
  return dosopen(path, OPEN_READ | SH_DENYNONE);
}

int64_t nodefilesize(int handle) {
  int64_t size = dosseek(handle, 0, 2);
  if (size < 0 || dosseek(handle, 0, 0) < 0) return -1;
  return size;
}

namespace {

// Record by record, when one of them is locked.
int readbyrecord(int handle, NodeTable& table) {
  int total = 0;
  for (int i = 0; i < table.count; i++) {
    uint8_t record[NODERECSIZE];
    if (dosseek(handle, int32_t(i) * NODERECSIZE, 0) < 0) return -1;
    int got = dosread(handle, record, NODERECSIZE);
    if (got < 0 && fileerror.errcode == 33) {
      table.locked[i] = 1;
      continue;
    }
    if (got < 0 || got > NODERECSIZE) return -1;
    uint8_t* to = table.data + i * NODERECSIZE;
    std::memcpy(to, record, size_t(got));
    std::memset(to + got, ' ', size_t(NODERECSIZE - got));
    table.locked[i] = 0;
    total += got;
  }
  return total;
}

bool anylocked(const NodeTable& table) {
  for (int i = 0; i < table.count; i++)
    if (table.locked[i]) return true;
  return false;
}

}  // namespace

int readnodes(int handle, NodeTable& table) {
  unsigned length = static_cast<unsigned>(table.count) * NODERECSIZE;
  if (dosseek(handle, 0, 0) < 0) return -1;
  int got = dosread(handle, table.data, length);
  if (got < 0 && fileerror.errcode == 33) return readbyrecord(handle, table);
  if (got < 0 || static_cast<unsigned>(got) > length) return -1;
  // A file shorter than the watched nodes (or one that a node is just
  // rewriting) leaves no stale bytes behind.
  std::memset(table.data + got, ' ', length - static_cast<unsigned>(got));
  std::memset(table.locked, 0, sizeof table.locked);
  return got;
}

int readnodesfirst(int handle, NodeTable& table, void (*between)()) {
  std::memset(table.data, ' ', sizeof table.data);
  std::memset(table.locked, 0, sizeof table.locked);
  for (int tries = 0;; tries++) {
    int got = readnodes(handle, table);
    bool busy = got < 0 ? fileerror.errcode == 32 || fileerror.errcode == 33 : anylocked(table);
    if (!busy || tries == 3) return got;
    if (between)
      between();
    else
      delayhs(25);
  }
}

void follownodefile(const char* path, int* handle) {
  int fresh = opennodefile(path);
  if (fresh < 0) return;
  dosclose(*handle);
  *handle = fresh;
}
