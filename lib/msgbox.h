/// Message boxes: the centred window that shows up to four lines and either
/// waits for a key or asks a one-character question. Programs tell and ask
/// through notice.h, which fills the one parameter block `msgblock`.
#pragma once
#include <cstdint>

#include "lib/field.h"

struct MsgBox {
  int left, right, top, bottom;  // window when autosize is off
  int row1; const char* text1; int attr1;  // a row of 0 means no line
  int row2; const char* text2; int attr2;
  int row3; const char* text3; int attr3;
  int row4; const char* text4; int attr4;  // the line that asks for a key
  int promptrow;          // one-character question; 0 means none
  const char* prompttext;
  char answer[2];         // preset by the caller as the default
  const CharSet* allowed; // characters the answer may be
  uint8_t savescreen;     // save and restore the screen and cursor position
  uint8_t autosize;       // compute the window from the texts
};
extern MsgBox msgblock;

// Shows the box; with a prompt the answer is left in msgblock.answer and the
// key that ended it in fieldexit.
void msgbox();

struct MsgLine {
  int row;  // 0: no line
  const char* text;
  int attr;
};
