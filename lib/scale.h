/// The position indicator: a column on the right edge of the screen frame,
/// an up arrow, a track and a down arrow, with a marker showing how far
/// through a list the user is.
#pragma once

struct ScaleState {
  char column[26];  // up arrow, height + 1 fill characters, down arrow
  int height;
  int firstrow;
};
extern ScaleState scale;

// Prepares the indicator; a height above 22 is a programming error that
// ends the program with "scale size error" and exit code 1.
void initscale(int height, int fill, int firstrow);
// Draws it for position of total (only while the screen frame is on).
void showscale(long position, long total);
