// Key scripts.
//
// A script is a list of tokens separated by white space:
//   ENTER ESC TAB BKSP SPACE        the keys of those names
//   F1 .. F10, SHIFT-TAB            function keys
//   UP DOWN LEFT RIGHT HOME END PGUP PGDN INS DEL
//   CTRL-LEFT CTRL-RIGHT CTRL-HOME CTRL-END CTRL-PGUP CTRL-PGDN
//   ALT-A .. ALT-Z, ALT-0 .. ALT-9
//   "text"     types each character of text; "" inside the quotes types one "
//   WAIT:n     waits n hundredths of a second (scaled by QVX_TIME_SCALE)
//              before the next key
//   # ...      a comment up to the end of the line
// Key names are case-insensitive. A plain character outside quotes is an
// error, so that a misspelt key name is never typed as text.
// Example:  F2 "c:\dl1" ENTER WAIT:50 CTRL-PGDN ESC
#include "platform/keyscript.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/textutil.h"

namespace keyscript {
namespace {

struct Name {
  const char* name;
  int code;
  int ext;
};
constexpr Name names[] = {
    {"ENTER", 13, 0},    {"ESC", 27, 0},        {"TAB", 9, 0},
    {"BKSP", 8, 0},      {"SPACE", 32, 0},      {"SHIFT-TAB", keys::K_SHIFTTAB, 1},
    {"UP", keys::K_UP, 1},       {"DOWN", keys::K_DOWN, 1},   {"LEFT", keys::K_LEFT, 1},
    {"RIGHT", keys::K_RIGHT, 1}, {"HOME", keys::K_HOME, 1},   {"END", keys::K_END, 1},
    {"PGUP", keys::K_PGUP, 1},   {"PGDN", keys::K_PGDN, 1},   {"INS", keys::K_INS, 1},
    {"DEL", keys::K_DEL, 1},
    {"CTRL-LEFT", keys::K_CTRLLEFT, 1}, {"CTRL-RIGHT", keys::K_CTRLRIGHT, 1},
    {"CTRL-HOME", keys::K_CTRLHOME, 1}, {"CTRL-END", keys::K_CTRLEND, 1},
    {"CTRL-PGUP", keys::K_CTRLPGUP, 1}, {"CTRL-PGDN", keys::K_CTRLPGDN, 1},
};

bool lookup(const std::string& word, Item* item) {
  std::string up = upper(word);
  for (const Name& n : names)
    if (up == n.name) {
      *item = Item{n.code, n.ext, -1};
      return true;
    }
  if (up.size() >= 2 && up[0] == 'F' && up.find_first_not_of("0123456789", 1) == std::string::npos &&
      up.size() <= 3) {
    int n = std::atoi(up.c_str() + 1);
    if (n >= 1 && n <= 10) {
      *item = Item{keys::K_F1 + n - 1, 1, -1};
      return true;
    }
  }
  if (up.size() == 5 && up.compare(0, 4, "ALT-") == 0) {
    if (int scan = keys::altscan(up[4])) {
      *item = Item{scan, 1, -1};
      return true;
    }
  }
  if (up.compare(0, 5, "WAIT:") == 0 && up.size() > 5 && up.size() <= 10 &&
      up.find_first_not_of("0123456789", 5) == std::string::npos) {
    *item = Item{0, 0, std::atoi(up.c_str() + 5)};
    return true;
  }
  return false;
}

}  // namespace

bool parse(const char* text, std::vector<Item>* out, std::string* error) {
  out->clear();
  const char* p = text ? text : "";
  while (*p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (std::isspace(c)) {
      p++;
    } else if (c == '#') {
      while (*p && *p != '\n') p++;
    } else if (c == '"') {
      const char* start = p++;
      for (;;) {
        if (*p == '\0') {
          *error = std::string("unterminated quoted text: ") + std::string(start).substr(0, 20);
          return false;
        }
        if (*p == '"') {
          if (p[1] != '"') break;
          out->push_back(Item{'"', 0, -1});
          p += 2;
          continue;
        }
        char32_t cp = 0;
        int n = cp437::decodeutf8(reinterpret_cast<const uint8_t*>(p),
                                  static_cast<int>(std::strlen(p)), &cp);
        int ch = n > 0 ? cp437::fromunicode(cp) : -1;
        if (ch < 0 || ch == 0) {
          *error = "quoted text holds a character code page 437 lacks";
          return false;
        }
        out->push_back(Item{ch, 0, -1});
        p += n;
      }
      p++;
    } else {
      const char* start = p;
      while (*p && !std::isspace(static_cast<unsigned char>(*p)) && *p != '#' && *p != '"') p++;
      std::string word(start, p);
      Item item;
      if (!lookup(word, &item)) {
        *error = "unknown key name '" + word + "' (plain text goes in double quotes)";
        return false;
      }
      out->push_back(item);
    }
  }
  return true;
}

namespace {

void utf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string keyname(const Item& item) {
  for (const Name& n : names)
    if (n.code == item.code && n.ext == item.ext) return n.name;
  if (!item.ext) {
    if (item.code == '"') return "\"\"\"\"";
    std::string text = "\"";
    utf8(cp437::tounicode(static_cast<uint8_t>(item.code)), &text);
    return text + "\"";
  }
  if (item.code >= keys::K_F1 && item.code <= keys::K_F10) return "F" + std::to_string(item.code - keys::K_F1 + 1);
  for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; *c; c++)
    if (keys::altscan(*c) == item.code) return std::string("ALT-") + *c;
  return "";
}

}  // namespace

std::string format(const std::vector<Item>& items, size_t from) {
  std::string out;
  for (size_t i = from; i < items.size(); i++) {
    std::string token = items[i].wait >= 0 ? "WAIT:" + std::to_string(items[i].wait) : keyname(items[i]);
    if (token.empty()) continue;
    if (!out.empty()) out += ' ';
    out += token;
  }
  return out;
}

}  // namespace keyscript
