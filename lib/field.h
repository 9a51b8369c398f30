/// Field entry: the one-line editor every typed value goes through. It edits
/// the text in place on the screen and leaves the key that ended it in
/// `fieldexit`; around it sit the prompted entry `askfield`, the typed entry
/// `inputnum`, the program's own exit keys and the allowed-character sets.
#pragma once
#include <cstdint>

// Exit codes of a field, menu or form.
enum : int {
  FE_NONE = 0, FE_UP = 1, FE_DOWN = 2, FE_ENTER = 3, FE_TAB = 4, FE_ESC = 5,
  FE_PGUP = 6, FE_PGDN = 7, FE_CTRLPGUP = 8, FE_CTRLPGDN = 9, FE_PROGRAM = 10,
};
extern int fieldexit;

// A CharSet: byte 0 is the index N of its last byte; bytes 1..N are single
// allowed characters, or 0 followed by the lowest and highest of a range.
using CharSet = uint8_t;
extern const CharSet cs_any[];       // blank to FFh
extern const CharSet cs_numeric[];   // + - . 0-9
extern const CharSet cs_yesno[];     // Y N
extern const CharSet cs_filename[];  // $ # ! & - to : A to z
bool charallowed(const CharSet* set, int ch);

// Extended keys that end a field with a code of the program's own (10 up).
struct ExitKey {
  uint8_t key;    // scan code; 0 matches nothing
  uint16_t code;  // fieldexit it gives
};
constexpr int NUMEXITKEYS = 20;
extern ExitKey exitkeys[NUMEXITKEYS];
void clearexitkeys();
// Puts a key into the first free entry (or the entry already holding it).
void setexitkey(int scancode, int code);

struct FieldEdit {
  int start;      // first column of the field
  int row;
  int column;     // cursor column
  int cell;       // video offset of the cursor cell
  int pos;        // cursor position within the field, 0 to width
  int width;
  int helppage;
  const char* initial;     // shown when editing starts and on F10
  char* result;            // receives width characters and a NUL
  const CharSet* allowed;
  uint8_t upper;           // typed letters made upper case
  uint8_t edited;          // 0: the first character typed clears the rest
  uint8_t key;
  uint8_t extended;
};
extern FieldEdit fieldedit;

// Edits the field described by f until a key ends it; returns fieldexit.
int editfield(FieldEdit* f);

// Prompt in role 10, "?" in role 11, then a field two columns after the "?"
// (at the column itself without a prompt). clear 1: the first character
// typed replaces the shown value; 0: the value stays and is edited.
int askfield(int col, int row, int width, const char* prompt, const char* initial, char* result,
             const CharSet* allowed, int upper, int clear, int helppage);

// Decimal value of a typed number as the runtime's atol reads it (leading
// blanks, a sign, digits), in 32 bits; callers keep the width they need.
uint32_t decimalvalue(const char* text);

// Variable types of inputnum.
enum : int { IN_FLAG = 0, IN_CHAR = 1, IN_BYTE = 4, IN_WORD = 5, IN_LONG = 6 };

// Edits a flag (Y/N), character or number in place; returns fieldexit.
// A type outside the table ends the program with the fatal report.
int inputnum(int col, int row, int width, const char* prompt, void* variable, int type,
             int helppage);
