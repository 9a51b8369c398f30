// Conversions between the lines of the board's data files and record fields.
#include "config/configvalue.h"

#include <cstdio>
#include <cstring>

#include "lib/fileutil.h"

// Digits build up in unsigned arithmetic so overflow wraps: "99999999999" gives 1215752191, and
// "-5" becomes 0u - 5 = 4294967291, which casts back to -5.
int32_t confignumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<uint32_t>(*p++ - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

void copyfield(char* dest, int size, const char* text) {
  if (size <= 0) return;
  memset(dest, 0, static_cast<size_t>(size));  // no stale bytes after the text in the record
  copystring(dest, static_cast<size_t>(size), text);
}

void parsefield(const ConfigField& field, void* record, const char* line) {
  uint8_t* at = static_cast<uint8_t*>(record) + field.offset;
  int32_t n = 0;
  // Only numeric kinds parse the line; text is copied as it stands.
  if (field.kind != FIELD_TEXT && field.kind != FIELD_BLANK) n = confignumber(line);
  switch (field.kind) {
    case FIELD_TEXT:
      copyfield(reinterpret_cast<char*>(at), field.size, line);
      break;
    // The cast keeps the low 8 bits: "300" stores 44.
    case FIELD_BYTE:
      *at = static_cast<uint8_t>(n);
      break;
    case FIELD_WORD: {
      // Likewise 16 bits: "70000" stores 4464.
      uint16_t w = static_cast<uint16_t>(n);
      memcpy(at, &w, 2);
      break;
    }
    case FIELD_LONG:
      memcpy(at, &n, 4);
      break;
    // Only exactly -1 sets the flag; "1", "yes" or an empty line store 0.
    case FIELD_FLAG:
      *at = n == -1 ? 1 : 0;
      break;
    default:
      break;
  }
}

void formatfield(const ConfigField& field, const void* record, std::string& out) {
  const uint8_t* at = static_cast<const uint8_t*>(record) + field.offset;
  char number[16];
  switch (field.kind) {
    case FIELD_TEXT: {
      const char* text = reinterpret_cast<const char*>(at);
      // strnlen stops at the field size, so a field with no NUL in it is cut there.
      size_t n = strnlen(text, field.size);
      while (n > 0 && text[n - 1] == ' ') n--;
      out.append(text, n);
      // The closing backslash is added only while text plus backslash stays under the field size,
      // so the written value fits the field again on reading.
      if ((field.flags & FIELD_DIR) && n > 0 && text[n - 1] != '\\' && n + 1 < field.size) out += '\\';
      return;
    }
    case FIELD_BYTE:
      snprintf(number, sizeof number, "%u", static_cast<unsigned>(*at));
      break;
    case FIELD_WORD: {
      uint16_t w;
      memcpy(&w, at, 2);
      snprintf(number, sizeof number, "%u", static_cast<unsigned>(w));
      break;
    }
    case FIELD_LONG: {
      int32_t l;
      memcpy(&l, at, 4);
      snprintf(number, sizeof number, "%ld", static_cast<long>(l));
      break;
    }
    case FIELD_FLAG:
      snprintf(number, sizeof number, "%s", *at ? "-1" : "0");
      break;
    default:
      // Blank rows and unknown kinds append nothing, which gives an empty line.
      return;
  }
  out += number;
}
