/// Key scripts: keys typed by a script instead of a person, for automation
/// and tests (QVX_KEYS holds one, QVX_KEYFILE names a file with one).
/// The syntax is described at the top of keyscript.cpp.
#pragma once
#include <string>
#include <vector>

namespace keyscript {

struct Item {
  int code;  // character, or scan code when ext is 1
  int ext;
  int wait;  // >= 0: not a key but a pause of that many hundredths
};

// Parses a script; on a mistake returns false with a message naming it.
bool parse(const char* text, std::vector<Item>* out, std::string* error);
// The script of items[from..] in the same syntax (parse gives them back):
// for the program an exec hands the rest of a script to.
std::string format(const std::vector<Item>& items, size_t from);

}  // namespace keyscript
