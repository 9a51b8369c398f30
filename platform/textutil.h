/// Small string helpers every layer uses: case folding and blank trimming
/// of names, keywords and record fields.
#pragma once
#include <cctype>
#include <string>

// The text in upper case (ASCII letters; other bytes stay as they are).
inline std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// A null pointer reads as "".
inline std::string upper(const char* text) { return upper(std::string(text ? text : "")); }

// The text without the blanks (and tabs, when asked) at either end.
inline std::string trimmed(const std::string& s, const char* blanks = " ") {
  size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}
// Drops the blanks at the end in place.
inline void trimend(std::string* s, const char* blanks = " ") {
  size_t b = s->find_last_not_of(blanks);
  s->erase(b == std::string::npos ? 0 : b + 1);
}
