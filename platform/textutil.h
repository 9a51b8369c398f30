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
