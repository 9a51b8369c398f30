// The free space check of the DIR file editor (Alt-F): total and available
// bytes of a drive, as exact byte counts.
#include "filer/freespace.h"

#include <cstdint>
#include <cstdio>

#include "lib/colors.h"
#include "lib/field.h"
#include "lib/msgbox.h"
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
  msgblock = MsgBox{};
  msgblock.promptrow = 20;
  msgblock.prompttext = "Check Free Space on Drive";
  msgblock.answer[0] = char('A' + dos::getdrive());
  msgblock.allowed = cs_driveletter;
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  msgbox();
  char letter = msgblock.answer[0];
  if (fieldexit == FE_ESC || letter < 'A' || letter > 'Z') {
    fieldexit = FE_NONE;
    return;
  }
  uint64_t total = 0, avail = 0;
  int rc = drivespace(letter, &total, &avail);
  msgblock = MsgBox{};
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  if (rc != 0) {
    beep();
    msgblock.row1 = 18;
    msgblock.text1 = "Invalid Drive!";
    msgblock.attr1 = clr(2);
    msgbox();
    fieldexit = FE_NONE;
    return;
  }
  char title[48], totaltext[48], availtext[48];
  std::snprintf(title, sizeof title, "Drive Space Statistics for Drive %c:", letter);
  std::snprintf(totaltext, sizeof totaltext, "Total Disk Space: %10llu", (unsigned long long)total);
  std::snprintf(availtext, sizeof availtext, "Avail Disk Space: %10llu", (unsigned long long)avail);
  msgblock.row1 = 14;
  msgblock.text1 = title;
  msgblock.attr1 = clr(13);
  msgblock.row2 = 16;
  msgblock.text2 = totaltext;
  msgblock.attr2 = clr(13);
  msgblock.row3 = 18;
  msgblock.text3 = availtext;
  msgblock.attr3 = clr(13);
  msgbox();
  fieldexit = FE_NONE;
}

void freespace() { checkfreespace(); }
