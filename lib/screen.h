/// Screen output: text and attributes written into the 80-column cell buffer
/// (video memory), frames, windows, scrolling, the cursor, tones and delays.
/// Rows and columns count from 0; the cell at (c, r) lies at r * 160 + c * 2.
#pragma once
#include <cstdint>

struct VideoState {
  uint16_t videoseg;     // B000h monochrome, B800h colour
  uint8_t snowcheck;     // always 0 on a terminal
  uint8_t egapresent;
  uint8_t coloradapter;
  uint8_t colordisplay;  // chooses the colour or the monochrome attribute set
  uint8_t boxesenabled;  // 0: drawbox draws nothing
  uint16_t loopsperhs;
};
extern VideoState video;

struct ScreenText {
  uint8_t col;
  uint8_t row;
  const char* text;
  uint8_t attr;
};

void videoinit();
void printxy(int col, int row, const char* text, int attr);
void printdown(int col, int row, const char* text, int attr);
void printcenter(int row, const char* text, int attr);
void printxycursor(int col, int row, const char* text, int attr);
void printtable(const ScreenText* table, int count);
void grabtext(int col, int row, char* dest, int attr, int count);
int celloffset(int col, int row);
void putcellchar(int offset, int ch);
void putcell(int offset, int ch, int attr);
void insertcell(int col, int row, int ch, int count);
void deletecell(int col, int row, int fill, int count);
void drawbox(int left, int top, int right, int bottom, int attr, int style);
void clearwindow(int left, int top, int right, int bottom, int attr);
void openwindow(int left, int top, int right, int bottom, int attr, int style);
void clearscreen();
void clearscreenattr(int attr);
void scrollwindow(int left, int top, int right, int bottom, int attr);
void colorwindow(int left, int top, int right, int bottom, int attr);
void savescreen(uint8_t* buffer4000);
void restorescreen(const uint8_t* buffer4000);
void setcursor(int col, int row);
int cursorcol();
int cursorrow();
void setcursorshape(int shape);  // 0 hidden, 1 underline, 2 block, 3 lower half
int getcursorshape();
void tone(int frequency, int hundredths);
void beep();
void delayhs(int hundredths);

// The cell buffer itself (80 columns by screenrows() rows, character then
// attribute), for screen tests and for programs that use more than 25 rows.
uint8_t* videomemory();
int screenrows();
