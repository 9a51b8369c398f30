// Field entry: the single-line editor and the entries built on it.
#include "lib/field.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/colors.h"
#include "lib/fatal.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/keys.h"
#include "platform/terminal.h"

// Reset to FE_NONE when a field starts and set by the key that ends it; editfield loops while it
// stays FE_NONE.
int fieldexit = 0;
// Filled by askfield for each field; inputnum reads its start to redraw the stored value.
FieldEdit fieldedit;
ExitKey exitkeys[NUMEXITKEYS];

// Byte 0 counts the bytes after it: cs_filename has four single characters at 1-4, then ranges
// '-'..':' at 5-7 and 'A'..'z' at 8-10.
const CharSet cs_any[] = {3, 0, 0x20, 0xFF};
const CharSet cs_numeric[] = {6, '+', '-', '.', 0, '0', '9'};
const CharSet cs_yesno[] = {2, 'Y', 'N'};
const CharSet cs_filename[] = {10, '$', '#', '!', '&', 0, '-', ':', 0, 'A', 'z'};

// A null set allows everything; a nonzero byte matches one character and a 0 consumes three bytes
// as a range, so '.' in cs_filename passes the four singles and falls in '-'..':'.
bool charallowed(const CharSet* set, int ch) {
  if (!set) return true;
  int n = set[0];
  for (int i = 1; i <= n;) {
    if (set[i] == 0) {
      if (i + 2 > n) break;  // a range cut short by the count allows nothing
      if (ch >= set[i + 1] && ch <= set[i + 2]) return true;
      i += 3;
    } else {
      if (set[i] == ch) return true;
      i++;
    }
  }
  return false;
}

void clearexitkeys() {
  for (ExitKey& k : exitkeys) k = ExitKey{0, 0};
}

// One pass replaces the code of an entry that already holds scancode and notes the first entry
// with key 0; if neither exists the key is not stored.
void setexitkey(int scancode, int code) {
  ExitKey* empty = nullptr;
  for (ExitKey& k : exitkeys) {
    if (k.key == scancode) {
      k.code = uint16_t(code);
      return;
    }
    if (!empty && k.key == 0) empty = &k;
  }
  if (empty) *empty = ExitKey{uint8_t(scancode), uint16_t(code)};
}

namespace {

// Insert state lives in this bit of the shared shift-state byte; editfield clears it on leaving,
// so each field starts in overwrite.
constexpr int INSERTBIT = 0x80;

bool inserton() { return (*term::shiftstate() & INSERTBIT) != 0; }

int exitcodeof(int scancode) {
  if (scancode == 0) return 0;
  for (const ExitKey& k : exitkeys)
    if (k.key == scancode) return k.code;
  return 0;
}

uint8_t& charat(int col, int row) { return videomemory()[celloffset(col, row)]; }

void blankfrom(const FieldEdit* f, int pos) {
  for (int i = pos; i < f->width; i++) putcellchar(celloffset(f->start + i, f->row), ' ');
}

// The text is padded or cut to exactly width characters so the whole field is repainted; a null
// initial paints blanks.
void showinitial(const FieldEdit* f) {
  char text[81];
  snprintf(text, sizeof text, "%-*.*s", f->width, f->width, f->initial ? f->initial : "");
  printxy(f->start, f->row, text, clr(12));
}

// Where End goes: after the last non-blank character.
int endpos(const FieldEdit* f) {
  // For "ab  " in width 4 this gives 2; a full field gives width.
  int last = f->width;
  while (last > 0 && charat(f->start + last - 1, f->row) == ' ') last--;
  return last;
}

// Insert shifts the cells after pos right by one and drops the last; overwrite on an unedited
// field blanks the rest first, so '5' over "1234" gives "5   " and with insert "5123".
void placechar(FieldEdit* f, int ch) {
  if (inserton()) {
    insertcell(f->start + f->pos, f->row, ch, f->width - f->pos - 1);
  } else {
    if (!f->edited) blankfrom(f, f->pos);
    putcellchar(celloffset(f->start + f->pos, f->row), ch);
  }
  f->pos++;
  f->edited = 1;
}

// Program exit keys are looked up before the built-in actions, so an exit key set on an editing
// key overrides it. Movement other than HOME sets edited, so a later character overwrites one cell
// instead of clearing the rest.
void extendedkey(FieldEdit* f, int key) {
  if (int code = exitcodeof(key)) {
    fieldexit = code;
    return;
  }
  switch (key) {
    case keys::K_F1: help(f->helppage); break;
    case keys::K_F10: showinitial(f); break;
    case keys::K_HOME: f->pos = 0; break;
    case keys::K_END: f->pos = endpos(f); f->edited = 1; break;
    case keys::K_LEFT:
      if (f->pos > 0) f->pos--; else beep();
      f->edited = 1;
      break;
    case keys::K_RIGHT:
      if (f->pos < f->width) f->pos++; else beep();
      f->edited = 1;
      break;
    case keys::K_DEL:
      deletecell(f->start + f->pos, f->row, ' ', f->width - f->pos);
      f->edited = 1;
      break;
    case keys::K_CTRLEND: blankfrom(f, f->pos); f->edited = 1; break;
    case keys::K_UP: fieldexit = FE_UP; break;
    case keys::K_DOWN: fieldexit = FE_DOWN; break;
    case keys::K_PGUP: fieldexit = FE_PGUP; break;
    case keys::K_PGDN: fieldexit = FE_PGDN; break;
    case keys::K_CTRLPGUP: fieldexit = FE_CTRLPGUP; break;
    case keys::K_CTRLPGDN: fieldexit = FE_CTRLPGDN; break;
    case keys::K_INS: break;  // the keyboard layer has switched the insert state
    default: beep(); break;
  }
}

// Backspace closes the gap one cell to the left, as DEL does at the cursor. Letters are
// upper-cased before the set check, so cs_yesno accepts a typed 'y' in an upper-case field.
void characterkey(FieldEdit* f, int ch) {
  switch (ch) {
    case 8:
      if (f->pos == 0) {
        beep();
      } else {
        f->pos--;
        deletecell(f->start + f->pos, f->row, ' ', f->width - f->pos);
      }
      f->edited = 1;
      return;
    case 9: fieldexit = FE_TAB; return;
    case 13: fieldexit = FE_ENTER; return;
    case 27: fieldexit = FE_ESC; return;
  }
  // pos may reach width, one past the last cell, after RIGHT at the end or a full field;
  // characters are refused there.
  if (f->pos >= f->width) {
    beep();
    return;
  }
  if (f->upper && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  if (!charallowed(f->allowed, ch)) {
    beep();
    return;
  }
  placechar(f, ch);
}

}  // namespace

// For example, start 75 with width 10 is cut to width 5; the cursor begins at column minus start,
// kept within 0..width.
int editfield(FieldEdit* f) {
  // A field never reaches past the right edge of its row.
  if (f->start < 0) f->start = 0;
  if (f->start > 79) f->start = 79;
  if (f->width < 0) f->width = 0;
  if (f->width > 80 - f->start) f->width = 80 - f->start;
  showinitial(f);
  f->pos = f->column - f->start;
  if (f->pos < 0) f->pos = 0;
  if (f->pos > f->width) f->pos = f->width;
  fieldexit = FE_NONE;
  while (fieldexit == FE_NONE) {
    f->column = f->start + f->pos;
    f->cell = celloffset(f->column, f->row);
    setcursor(f->column, f->row);
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    f->key = uint8_t(key);
    f->extended = uint8_t(ext);
    if (ext)
      extendedkey(f, key);
    else
      characterkey(f, key);
  }
  f->column = f->start + f->pos;
  char scratch[81];
  // The final text is read back from the screen and recoloured to role 11; with no result buffer
  // it goes to scratch, so the recolouring still happens.
  grabtext(f->start, f->row, f->result ? f->result : scratch, clr(11), f->width);
  *term::shiftstate() &= uint8_t(~INSERTBIT);
  return fieldexit;
}

// For example, prompt "Name" at column 10 puts "?" at 15 and the field at 17. fieldedit is reset
// before being filled, and clear 1 means edited 0.
int askfield(int col, int row, int width, const char* prompt, const char* initial, char* result,
             const CharSet* allowed, int upper, int clear, int helppage) {
  int start = col;
  if (prompt && *prompt) {
    int len = int(strlen(prompt));
    printxy(col, row, prompt, clr(10));
    printxy(col + len + 1, row, "?", clr(11));
    start = col + len + 3;
  }
  fieldedit = FieldEdit{};
  fieldedit.start = start;
  fieldedit.row = row;
  fieldedit.column = start;
  fieldedit.width = width;
  fieldedit.helppage = helppage;
  fieldedit.initial = initial;
  fieldedit.result = result;
  fieldedit.allowed = allowed;
  fieldedit.upper = uint8_t(upper ? 1 : 0);
  fieldedit.edited = uint8_t(clear ? 0 : 1);
  return editfield(&fieldedit);
}

// A minus sign negates modulo 2^32, so "-1" gives 4294967295, which a byte keeps as 255; text
// after the digits is ignored, and long digit runs wrap.
uint32_t decimalvalue(const char* text) {
  while (*text == ' ') text++;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint32_t v = 0;
  while (*text >= '0' && *text <= '9') v = v * 10 + uint32_t(*text++ - '0');
  return negative ? 0u - v : v;
}

// The stored value becomes the field's initial text, replaced by the first typed character;
// afterwards the answer is converted, cut to the variable's width (300 in a byte gives 44) and
// redrawn right-aligned over the field.
int inputnum(int col, int row, int width, const char* prompt, void* variable, int type,
             int helppage) {
  char text[16];
  const CharSet* set = cs_numeric;
  int upper = 0;
  switch (type) {
    case IN_FLAG:
      snprintf(text, sizeof text, "%s", *static_cast<uint8_t*>(variable) ? "Y" : "N");
      set = cs_yesno;
      upper = 1;
      break;
    case IN_CHAR:
      snprintf(text, sizeof text, "%c", *static_cast<char*>(variable));
      set = cs_any;
      upper = 1;
      break;
    case IN_BYTE: snprintf(text, sizeof text, "%u", *static_cast<uint8_t*>(variable)); break;
    case IN_WORD: snprintf(text, sizeof text, "%u", *static_cast<uint16_t*>(variable)); break;
    case IN_LONG: snprintf(text, sizeof text, "%ld", long(*static_cast<int32_t*>(variable))); break;
    // With an empty message the report prints the detail alone, without a system reason.
    default: fatalerror(49, "inputnum", "", "(inputnum) VarType Error");
  }
  if (width < 0) width = 0;
  if (width > 80) width = 80;
  char result[81] = "";
  askfield(col, row, width, prompt, text, result, set, upper, 1, helppage);

  char shown[96];
  switch (type) {
    case IN_FLAG: {
      // Upper-casing turns a typed y into Y; an empty answer stores 0.
      uint8_t yes = result[0] == 'Y';
      *static_cast<uint8_t*>(variable) = yes;
      snprintf(shown, sizeof shown, "%s", yes ? "Y" : "N");
      break;
    }
    case IN_CHAR: {
      char c = result[0] ? result[0] : ' ';
      *static_cast<char*>(variable) = c;
      snprintf(shown, sizeof shown, "%c", c);
      break;
    }
    case IN_BYTE: {
      uint8_t v = uint8_t(decimalvalue(result));
      *static_cast<uint8_t*>(variable) = v;
      snprintf(shown, sizeof shown, "%*u", width, v);
      break;
    }
    case IN_WORD: {
      uint16_t v = uint16_t(decimalvalue(result));
      *static_cast<uint16_t*>(variable) = v;
      snprintf(shown, sizeof shown, "%*u", width, v);
      break;
    }
    default: {
      int32_t v = int32_t(decimalvalue(result));
      *static_cast<int32_t*>(variable) = v;
      snprintf(shown, sizeof shown, "%*ld", width, long(v));
      break;
    }
  }
  printxy(fieldedit.start, row, shown, clr(11));
  return fieldexit;
}
