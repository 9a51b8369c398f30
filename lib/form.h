/// Question forms: a screen of questions, each a prompt with an edit field
/// and a typed variable behind it. The form formats the variables into text,
/// lets the user walk from field to field, runs each question's check routine
/// before and after its field, and writes the texts back into the variables.
#pragma once
#include <cstdint>

#include "lib/field.h"

// Check routine: argument 1 before the field is edited, 0 after. Returns
// -1 to ask the same question again, 0 to go on, 1 to redraw the form.
using CheckRoutine = int (*)(int before);

enum QuestionType : int {
  Q_FLAG = 0,   // 8-bit flag, Y or N
  Q_CHAR = 1,   // 8-bit character
  Q_TEXT = 2,   // text as typed
  Q_UPPER = 3,  // text in upper case
  Q_BYTE = 4,   // 8-bit number
  Q_WORD = 5,   // 16-bit number
  Q_LONG = 6,   // 32-bit number
  Q_DATE = 9,   // DayNum, shown MM-DD-YY
};

struct Question {
  int16_t type;
  const CharSet* allowed;
  int16_t helppage;
  uint8_t column;   // of the prompt
  uint8_t row;
  uint8_t width;    // of the field
  int16_t clear;    // 1: the first character typed replaces the value
  const char* prompt;
  char* buffer;     // width + 1 bytes
  void* variable;   // none for a label
  CheckRoutine check;
};

// The question whose check routine is running.
extern Question* curquestion;

// Fills question `index` and gives it one block holding its edit buffer and
// a copy of the prompt.
void addquest(Question* questions, int index, int type, int helppage, const CharSet* allowed,
              int column, int row, int width, const char* prompt, void* variable, int clear,
              CheckRoutine check);
// Gives questions 0 to count-1 of a constant table fresh edit buffers.
void initquest(Question* questions, int count);
// Formats a variable into its edit buffer (width + 1 bytes).
void initvar(int type, void* variable, int width, char* buffer);
void drawform(Question* questions, int last, const char* title1, const char* title2, int clear);
void storeform(Question* questions, int last);
void showvalue(int fieldcol, Question* question);
// Edits the form from question `first`; returns the index of the question
// on which it was left (fieldexit tells how: ESC, the page keys, ...).
int runform(Question* questions, int last, int first, const char* title1, const char* title2,
            int step, int clear);
// Releases the blocks of an addquest form and the question array itself
// (allocated with malloc or getmem).
void freeform(Question* questions, int last);
// Releases the buffers initquest gave.
void freebuffers(Question* questions, int count);
