// The archive viewer on a file: the ZIP and ARC listings read through the
// file source at 64-bit offsets, with the lines and totals they show.
#include "filer/arclister.h"
#include "filer/viewarchive.h"
#include "filer/ziplister.h"
#include "fuzz/fuzzing.h"
#include "lib/fileio.h"
#include "platform/dosfs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  fuzzing::writefile("VIEW.ZIP", data, size);
  for (int kind : {VIEW_ZIP, VIEW_ARC}) {
    int h = dos::open("C:\\VIEW.ZIP", OPEN_READ | SH_DENYWRITE);
    if (h < 0) std::abort();
    int count = 0;
    uint64_t total = 0, packed = 0;
    auto sink = [&](const ArchiveMember& m) {
      if (kind == VIEW_ZIP)
        ziplistline(m);
      else
        arclistline(m);
      count++;
      total += m.size;
      packed += m.packed;
      return count < 10000;
    };
    ArchiveSource source = filesource(h);
    if (kind == VIEW_ZIP) {
      listzip(source, sink);
      ziptotals(count, total, packed);
    } else {
      listarc(source, sink);
      arctotals(count, total, packed);
    }
    savingfactor(total, packed);
    dos::close(h);
  }
  return 0;
}
