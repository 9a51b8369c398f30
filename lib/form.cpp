// Question forms (the scrninpt module of the fatal reports).
#include "lib/form.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/colors.h"
#include "lib/daynum.h"
#include "lib/fatal.h"
#include "lib/keyboard.h"
#include "lib/screen.h"

// Set just before each check routine call, so the routine can reach its own question.
Question* curquestion = nullptr;

void addquest(Question* questions, int index, int type, int helppage, const CharSet* allowed,
              int column, int row, int width, const char* prompt, void* variable, int clear,
              CheckRoutine check) {
  if (!prompt) prompt = "";
  size_t plen = strlen(prompt);
  // One allocation holds the edit buffer (width + 1 bytes) followed by the prompt copy. q.buffer
  // points at the start, so freeing the buffer also frees the prompt.
  char* block = static_cast<char*>(malloc(size_t(width) + 1 + plen + 1));
  if (!block) fatalerror(40, "scrninpt", "memory error", "addquest");
  block[0] = 0;
  memcpy(block + width + 1, prompt, plen + 1);
  Question& q = questions[index];
  q.type = int16_t(type);
  q.allowed = allowed;
  q.helppage = int16_t(helppage);
  // Position and width are kept in 8 bits; values above 255 wrap.
  q.column = uint8_t(column);
  q.row = uint8_t(row);
  q.width = uint8_t(width);
  q.clear = int16_t(clear);
  q.prompt = block + width + 1;
  q.buffer = block;
  q.variable = variable;
  q.check = check;
}

void initquest(Question* questions, int count) {
  for (int i = 0; i < count; i++) {
    char* buffer = static_cast<char*>(malloc(size_t(questions[i].width) + 1));
    if (!buffer) fatalerror(61, "scrninpt", "memory error", "initquest");
    buffer[0] = 0;
    questions[i].buffer = buffer;
  }
}

void initvar(int type, void* variable, int width, char* buffer) {
  if (!variable) return;
  size_t size = size_t(width) + 1;
  switch (type) {
    case Q_FLAG:
      // Flags are shown as Y or N, padded to the width. storeone reads back only the first
      // character.
      snprintf(buffer, size, "%-*s", width, *static_cast<uint8_t*>(variable) ? "Y" : "N");
      break;
    case Q_CHAR: {
      char c[2] = {*static_cast<char*>(variable), 0};
      snprintf(buffer, size, "%-*s", width, c);
      break;
    }
    case Q_TEXT:
    case Q_UPPER:
      // The precision cuts a longer text to the field width.
      snprintf(buffer, size, "%-*.*s", width, width, static_cast<const char*>(variable));
      break;
    case Q_BYTE: snprintf(buffer, size, "%*u", width, *static_cast<uint8_t*>(variable)); break;
    case Q_WORD: snprintf(buffer, size, "%*u", width, *static_cast<uint16_t*>(variable)); break;
    case Q_LONG:
      snprintf(buffer, size, "%*ld", width, long(*static_cast<int32_t*>(variable)));
      break;
    case Q_DATE:
      snprintf(buffer, size, "%-*s", width, daystodate(*static_cast<DayNum*>(variable)));
      break;
    // An unknown type is fatal here, while storeone ignores it.
    default: fatalerror(94, "scrninpt", "", "(initvar) VarType Error");
  }
}

namespace {

int promptlen(const Question& q) { return q.prompt ? int(strlen(q.prompt)) : 0; }

// The field begins after the prompt, a blank, ":" and a blank, the same positions drawform prints
// at.
int fieldcolumn(const Question& q) { return q.column + promptlen(q) + 3; }

// The variable's value as the form keeps it: numbers cut to their width.
void storeone(const Question& q) {
  if (!q.variable || !q.buffer) return;
  switch (q.type) {
    // Only an upper-case 'Y' is true. runform forces upper case for flags.
    case Q_FLAG: *static_cast<uint8_t*>(q.variable) = q.buffer[0] == 'Y'; break;
    case Q_CHAR: *static_cast<char*>(q.variable) = q.buffer[0]; break;
    case Q_TEXT:
    case Q_UPPER: memcpy(q.variable, q.buffer, strlen(q.buffer) + 1); break;
    // The casts wrap values beyond the range: 300 typed into a byte field stores 44.
    case Q_BYTE: *static_cast<uint8_t*>(q.variable) = uint8_t(decimalvalue(q.buffer)); break;
    case Q_WORD: *static_cast<uint16_t*>(q.variable) = uint16_t(decimalvalue(q.buffer)); break;
    case Q_LONG: *static_cast<int32_t*>(q.variable) = int32_t(decimalvalue(q.buffer)); break;
    case Q_DATE: *static_cast<DayNum*>(q.variable) = datetodays(q.buffer); break;
    default: break;
  }
}

}  // namespace

void drawform(Question* questions, int last, const char* title1, const char* title2, int clear) {
  setcursorshape(0);
  if (clear) clearwindow(1, 1, 78, 23, clr(0));
  screenframe(title1 ? title1 : "", title2 ? title2 : "");
  for (int i = 0; i <= last; i++) {
    Question& q = questions[i];
    // Each redraw reformats the buffers from the variables, so edits not yet stored would be lost.
    // runform stores the form before each check for this reason.
    if (q.variable) initvar(q.type, q.variable, q.width, q.buffer);
    if (q.prompt) printxy(q.column, q.row, q.prompt, clr(10));
    if (q.variable) {
      int len = promptlen(q);
      printxy(q.column + len + 1, q.row, ":", clr(13));
      printxy(q.column + len + 3, q.row, q.buffer, clr(11));
    }
  }
  setcursorshape(1);
  drawkeystatus();
}

void storeform(Question* questions, int last) {
  for (int i = 0; i <= last; i++) storeone(questions[i]);
}

void showvalue(int fieldcol, Question* question) {
  Question& q = *question;
  if (!q.variable || !q.buffer) return;
  size_t size = size_t(q.width) + 1;
  // Numbers and dates are shown, and kept in the buffer, as they will be
  // stored, so editing the field again starts from what the user sees.
  switch (q.type) {
    case Q_BYTE:
      // The same casts as storeone are used, so the field shows what will be stored.
      snprintf(q.buffer, size, "%*u", q.width, unsigned(uint8_t(decimalvalue(q.buffer))));
      break;
    case Q_WORD:
      snprintf(q.buffer, size, "%*u", q.width, unsigned(uint16_t(decimalvalue(q.buffer))));
      break;
    case Q_LONG:
      snprintf(q.buffer, size, "%*ld", q.width, long(int32_t(decimalvalue(q.buffer))));
      break;
    case Q_DATE: {
      char date[16];
      // The date is copied into a 16-byte scratch buffer for fixdate. The buffer is then rewritten
      // from the day-number round trip.
      snprintf(date, sizeof date, "%s", q.buffer);
      fixdate(date);
      snprintf(q.buffer, size, "%-*s", q.width, daystodate(datetodays(date)));
      break;
    }
    default: break;
  }
  printxy(fieldcol, q.row, q.buffer, clr(11));
}

int runform(Question* questions, int last, int first, const char* title1, const char* title2,
            int step, int clear) {
  drawform(questions, last, title1, title2, clear);
  // With no questions, the form is drawn and first is returned unchanged.
  if (last < 0) return first;
  if (step < 1) step = 1;
  int i = first < 0 ? 0 : first > last ? last : first;
  // Labels have no field: the walk passes over them. A form of labels only
  // has nothing to edit and is left at once.
  int editable = 0;
  for (int k = 0; k <= last; k++) editable += questions[k].variable != nullptr;
  if (!editable) {
    fieldexit = FE_ESC;
    return i;
  }
  // Wraps to the other end past either bound and passes over labels.
  auto move = [&](int dir) {
    do {
      i += dir * step;
      if (i < 0) i = last;
      if (i > last) i = 0;
    } while (!questions[i].variable);
  };
  // When first lands on a label, the walk goes forward to the next field.
  if (!questions[i].variable) move(1);
  int left = i;
  for (;;) {
    Question& q = questions[i];
    int fieldcol = fieldcolumn(q);
    if (q.check) {
      // The routine sees every value typed so far, and a redraw keeps them.
      storeform(questions, last);
      curquestion = &q;
      if (q.check(1) == 1) drawform(questions, last, title1, title2, clear);
    }
    fieldedit = FieldEdit{};
    fieldedit.start = fieldcol;
    fieldedit.row = q.row;
    fieldedit.column = fieldcol;
    fieldedit.width = q.width;
    fieldedit.helppage = q.helppage;
    fieldedit.initial = q.buffer;
    fieldedit.result = q.buffer;
    fieldedit.allowed = q.allowed;
    fieldedit.upper = q.type == Q_FLAG || q.type == Q_CHAR || q.type == Q_UPPER;
    // A nonzero clear leaves edited at 0, so the first key typed replaces the value.
    fieldedit.edited = q.clear ? 0 : 1;
    editfield(&fieldedit);
    if (q.check) {
      storeform(questions, last);
      curquestion = &q;
      // The exit key is saved because the check routine may change fieldexit. It is restored
      // unless the routine asks for the question again.
      int exitcode = fieldexit;
      int result = q.check(0);
      if (result == -1) {
        fieldexit = FE_NONE;
      } else {
        if (result == 1) drawform(questions, last, title1, title2, clear);
        fieldexit = exitcode;
      }
      // After a check, exit codes above 9 become FE_NONE, which repeats the question.
      if (fieldexit > 9) fieldexit = FE_NONE;
    }
    showvalue(fieldcol, &q);
    if (fieldexit == FE_NONE) continue;
    if (fieldexit == FE_UP) {
      move(-1);
    } else if (fieldexit <= FE_TAB) {
      move(1);
    } else {
      left = i;
      break;
    }
  }
  // Edits reach the variables only here and before check routines.
  storeform(questions, last);
  return left;
}

void freeform(Question* questions, int last) {
  if (!questions) return;
  // Each buffer is the start of its addquest block, so the prompt copy goes too. initquest forms
  // use freebuffers instead.
  for (int i = 0; i <= last; i++) free(questions[i].buffer);
  free(questions);
}

void freebuffers(Question* questions, int count) {
  for (int i = 0; i < count; i++) {
    free(questions[i].buffer);
    questions[i].buffer = nullptr;
  }
}
