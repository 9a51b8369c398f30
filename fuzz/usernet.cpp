// USERNET.DAT as the node monitor reads it.
#include "fuzz/fuzzing.h"
#include "monitor/nodefile.h"
#include "monitor/noderecord.h"

// Writes the input as USERNET.DAT, reads its node table as the monitor does, then formats each
// node's record and status text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  fuzzing::writefile("USERNET.DAT", data, size);
  int h = opennodefile("C:\\USERNET.DAT");
  if (h < 0) return 0;
  static NodeTable table;
  // Whole records up to MAXNODES set the count. An input under one record, or over MAXNODES
  // records, asks for MAXNODES.
  table.count = size / NODERECSIZE > 0 && size / NODERECSIZE <= MAXNODES ? int(size / NODERECSIZE) : MAXNODES;
  if (readnodesfirst(h, table, [] {}) >= 0) {
    char text[24];
    for (int n = 1; n <= table.count; n++) {
      noderecord(table, n);
      nodestatustext(table, n, text);
    }
  }
  dos::close(h);
  return 0;
}
