// Reading the node status file while the nodes write it.
#include "monitor/nodefile.h"

#include <cstring>

#include "lib/fileio.h"
#include "lib/screen.h"

int opennodefile(const char* path) { return dosopen(path, OPEN_READ | SH_DENYNONE); }

int32_t nodefilesize(int handle) {
  int32_t size = dosseek(handle, 0, 2);
  if (size < 0 || dosseek(handle, 0, 0) < 0) return -1;
  return size;
}

int readnodes(int handle, NodeTable& table) {
  unsigned length = static_cast<unsigned>(table.count) * NODERECSIZE;
  if (dosseek(handle, 0, 0) < 0) return -1;
  int got = dosread(handle, table.data, length);
  if (got < 0 || static_cast<unsigned>(got) > length) return -1;
  // A file shorter than the watched nodes (or one that a node is just
  // rewriting) leaves no stale bytes behind.
  std::memset(table.data + got, ' ', length - static_cast<unsigned>(got));
  return got;
}

int readnodesfirst(int handle, NodeTable& table, void (*between)()) {
  for (int tries = 0;; tries++) {
    int got = readnodes(handle, table);
    if (got >= 0 || tries == 3 || (fileerror.errcode != 32 && fileerror.errcode != 33)) return got;
    if (between)
      between();
    else
      delayhs(25);
  }
}
