/// The screen frame and its bottom line: the titles, the clock and date, and
/// the caps/num/ins indicators, redrawn when the second or the shift state
/// changes.
#pragma once

void screenframe(const char* title1, const char* title2);
void drawclock();
void drawkeystatus();
int shiftchanged();
int secondtick();
char* timestring(char* buffer9);
char* datestring(char* buffer9);
