// The position indicator.
#include "lib/scale.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/colors.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/terminal.h"

ScaleState scale;

// With height 22 the closing terminator lands at index 25, the last of the 26-byte column, hence
// the limit; a negative height still leaves one fill cell.
void initscale(int height, int fill, int firstrow) {
  if (height > 22) {
    term::close();
    fputs("scale size error\n", stdout);
    exit(1);
  }
  if (height < 0) height = 0;
  scale.height = height;
  scale.firstrow = firstrow;
  scale.column[0] = char(0x18);
  memset(scale.column + 1, fill, size_t(height) + 1);
  scale.column[height + 2] = char(0x19);
  scale.column[height + 3] = 0;
}

void showscale(long position, long total) {
  if (!lib.frameon) return;
  printdown(79, scale.firstrow - 1, scale.column, clr(21));
  // The marker never leaves the track, whatever the caller passes.
  if (position < 0) position = 0;
  if (total > 0 && position > total) position = total;
  // Rows scale in 64 bits: height 10 and position 50 of 100 put the marker at firstrow + 5; a
  // total of 0 leaves it on firstrow.
  int row = total > 0 ? scale.firstrow + int(int64_t(scale.height) * position / total)
                      : scale.firstrow;
  char marker[2] = {char(0xB1), 0};
  printxy(79, row, marker, clr(22));
}
