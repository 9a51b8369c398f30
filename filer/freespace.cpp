// The free space check of the DIR file editor (Alt-F): total and available
// bytes of a drive, as exact byte counts.
#include "filer/freespace.h"

#include <cstdint>
#include <cstdio>

#include "lib/colors.h"
#include "lib/field.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

namespace {

const CharSet cs_driveletter[] = {3, 0, 'A', 'Z'};

}  // namespace

int drivespace(int letter, uint64_t* total, uint64_t* avail) {
  if (letter < 'A' || letter > 'Z') return -1;
  dos::DiskFree df{};
  if (dos::diskfree(letter - 64, &df) != 0 || df.sectors_per_cluster == 0xFFFF) return -1;
  // 64-bit products: today's drives hold more than 32 bits of bytes.
  uint64_t cluster = uint64_t(df.sectors_per_cluster) * df.bytes_per_sector;
  *total = uint64_t(df.clusters_total) * cluster;
  *avail = uint64_t(df.clusters_free) * cluster;
  return 0;
}

void checkfreespace() {
  char letter = ask({}, 20, "Check Free Space on Drive", char('A' + dos::getdrive()), cs_driveletter);
  if (letter < 'A' || letter > 'Z') {
    fieldexit = FE_NONE;
    return;
  }
  uint64_t total = 0, avail = 0;
  int rc = drivespace(letter, &total, &avail);
  if (rc != 0) {
    beep();
    notice(Notice::error, {{18, "Invalid Drive!", clr(2)}});
    fieldexit = FE_NONE;
    return;
  }
  char title[48], totaltext[48], availtext[48];
  std::snprintf(title, sizeof title, "Drive Space Statistics for Drive %c:", letter);
  std::snprintf(totaltext, sizeof totaltext, "Total Disk Space: %10llu", (unsigned long long)total);
  std::snprintf(availtext, sizeof availtext, "Avail Disk Space: %10llu", (unsigned long long)avail);
  notice(Notice::info, {{14, title, clr(13)}, {16, totaltext, clr(13)}, {18, availtext, clr(13)}});
  fieldexit = FE_NONE;
}

void freespace() { checkfreespace(); }
