/// Values of the board's text data files: one value per line, the line number
/// alone saying what it is. A field table row tells where a value lives in its
/// record and how it is converted; the same rows drive reading and writing, so
/// what we write is what the configuration editor writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum FieldKind : uint8_t {
  FIELD_TEXT,   // char[size], NUL included
  FIELD_BYTE,   // uint8_t
  FIELD_WORD,   // uint16_t
  FIELD_LONG,   // int32_t
  FIELD_FLAG,   // uint8_t 1/0, written -1/0
  FIELD_BLANK,  // a line read and ignored, written empty
};

// Extra meaning of a text field.
enum : uint8_t {
  FIELD_DIR = 0x01,     // directory path, written with a closing backslash
  FIELD_FILE = 0x02,    // full file name
  FIELD_SECRET = 0x04,  // never printed
};

struct ConfigField {
  uint8_t kind;
  uint8_t flags;
  uint16_t offset;  // within the record
  uint16_t size;    // text: field size, NUL included
  const char* name;
  const char* label;
};

// Decimal conversion: leading blanks, an optional sign, digits up to the first
// other character; nothing usable gives 0. Wraps like a 32-bit register.
int32_t confignumber(const char* text);

// Stores one line into the field of the record, with the kind's conversion.
// A missing line is passed as "" and reads as empty, 0 or no.
void parsefield(const ConfigField& field, void* record, const char* line);

// Appends the field's value as the editor writes it, without the line end.
void formatfield(const ConfigField& field, const void* record, std::string& out);

// Copies text into a fixed field of the given size, cut to size - 1
// characters, the rest of the field zeroed.
void copyfield(char* dest, int size, const char* text);
