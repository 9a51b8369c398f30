// Terminal byte sequences to BIOS keys. The terminal's own description is
// consulted first; the xterm, linux-console and rxvt forms are built in, so
// tmux and the usual terminals decode alike whatever TERM says.
#include "platform/keys.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace keys {
namespace {

struct Sequence {
  std::string bytes;
  Key key;
};
std::vector<Sequence>& table() {
  static std::vector<Sequence> t;
  return t;
}

// PC scan codes of the letter keys, A to Z.
constexpr uint8_t letterscan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

Key ext(int scan) { return Key{scan, 1}; }

// The key of an arrow-type final byte, with Ctrl folded in as the BIOS does.
bool cursorkey(int final, bool ctrl, Key* out) {
  switch (final) {
    case 'A': *out = ext(ctrl ? 141 : K_UP); return true;
    case 'B': *out = ext(ctrl ? 145 : K_DOWN); return true;
    case 'C': *out = ext(ctrl ? K_CTRLRIGHT : K_RIGHT); return true;
    case 'D': *out = ext(ctrl ? K_CTRLLEFT : K_LEFT); return true;
    case 'H': *out = ext(ctrl ? K_CTRLHOME : K_HOME); return true;
    case 'F': *out = ext(ctrl ? K_CTRLEND : K_END); return true;
    default: return false;
  }
}

// F1-F10 with Shift, Ctrl or Alt have scan codes of their own.
Key functionkey(int index, int mod) {
  if (index >= 10) return ext(K_F11 + index - 10);
  if (mod & 4) return ext(K_CTRLF1 + index);
  if (mod & 2) return ext(K_ALTF1 + index);
  if (mod & 1) return ext(K_SHIFTF1 + index);
  return ext(K_F1 + index);
}

// ESC [ params final. Returns false for sequences the suite has no key for.
bool csikey(const int* p, int np, int final, Key* out) {
  int mod = np >= 2 && p[1] > 0 ? p[1] - 1 : 0;  // bit 0 shift, 1 alt, 2 ctrl
  bool ctrl = (mod & 4) != 0;
  if (cursorkey(final, ctrl, out)) return true;
  if (final >= 'P' && final <= 'S') {
    *out = functionkey(final - 'P', mod);
    return true;
  }
  if (final == 'Z') {
    *out = ext(K_SHIFTTAB);
    return true;
  }
  if (final >= 'a' && final <= 'd') {  // rxvt Shift-arrows
    return cursorkey(final - 'a' + 'A', false, out);
  }
  if (final != '~' && final != '^' && final != '$') return false;
  if (final == '^') ctrl = true;  // rxvt marks Ctrl with ^
  int n = np >= 1 ? p[0] : 0;
  switch (n) {
    case 1: case 7: *out = ext(ctrl ? K_CTRLHOME : K_HOME); return true;
    case 4: case 8: *out = ext(ctrl ? K_CTRLEND : K_END); return true;
    case 2: *out = ext(K_INS); return true;
    case 3: *out = ext(K_DEL); return true;
    case 5: *out = ext(ctrl ? K_CTRLPGUP : K_PGUP); return true;
    case 6: *out = ext(ctrl ? K_CTRLPGDN : K_PGDN); return true;
    case 11: case 12: case 13: case 14: case 15: *out = functionkey(n - 11, mod); return true;
    case 17: case 18: case 19: case 20: case 21: *out = functionkey(n - 12, mod); return true;
    case 23: case 24: *out = functionkey(n - 13, 0); return true;
    default: return false;
  }
}

// ESC O final (application mode keys and the keypad).
bool ss3key(int final, Key* out) {
  if (cursorkey(final, false, out)) return true;
  if (final >= 'P' && final <= 'S') {
    *out = ext(K_F1 + final - 'P');
    return true;
  }
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl-arrows
    return cursorkey(final - 'a' + 'A', true, out);
  }
  if (final >= 'p' && final <= 'y') {
    *out = Key{'0' + final - 'p', 0};
    return true;
  }
  static const char keypad[] = "j*k+l,m-n.o/";
  for (int i = 0; keypad[i]; i += 2)
    if (keypad[i] == final) {
      *out = Key{keypad[i + 1], 0};
      return true;
    }
  if (final == 'M') {
    *out = Key{13, 0};
    return true;
  }
  return false;
}

int decodeescape(const uint8_t* b, int len, bool final, Key* out, int* what) {
  // The terminal's own sequences first, longest match.
  size_t best = 0;
  bool longer = false;
  for (const Sequence& s : table()) {
    size_t n = s.bytes.size();
    if (n <= static_cast<size_t>(len)) {
      if (n > best && std::memcmp(s.bytes.data(), b, n) == 0) {
        best = n;
        *out = s.key;
      }
    } else if (std::memcmp(s.bytes.data(), b, len) == 0) {
      longer = true;
    }
  }
  if (best > 0) return static_cast<int>(best);
  if (longer && !final) return 0;
  if (len == 1) {
    if (!final) return 0;
    *out = Key{27, 0};
    return 1;
  }
  if (b[1] == '[') {
    if (len >= 3 && b[2] == '[') {  // linux console F1-F5: ESC [ [ A..E
      if (len == 3) {
        if (!final) return 0;
        *what = D_IGNORED;
        return 3;
      }
      if (b[3] >= 'A' && b[3] <= 'E') {
        *out = ext(K_F1 + b[3] - 'A');
        return 4;
      }
      *what = D_IGNORED;
      return 4;
    }
    int p[8] = {0};
    int np = 0;  // index of the parameter being read
    bool any = false;
    for (int i = 2; i < len; i++) {
      uint8_t c = b[i];
      if (c >= '0' && c <= '9') {
        if (p[np] < 10000) p[np] = p[np] * 10 + (c - '0');
        any = true;
      } else if (c == ';') {
        if (np < 7) np++;
        any = true;
      } else if (c == '$' || (c >= 0x40 && c <= 0x7E)) {  // rxvt ends Shift keys with $
        if (!csikey(p, any ? np + 1 : 0, c, out)) *what = D_IGNORED;
        return i + 1;
      } else if (c < 0x20 || c > 0x3F) {
        *what = D_IGNORED;  // broken sequence: drop what came so far
        return i;
      }
    }
    if (!final) return 0;
    *what = D_IGNORED;
    return len;
  }
  if (b[1] == 'O') {
    if (len == 2) {
      if (!final) return 0;
      *out = ext(altscan('O'));  // ESC then O typed as Alt-O
      return 2;
    }
    if ((b[2] >= '0' && b[2] <= '9') || b[2] == ';') {
      // ESC O 5 D, ESC O 1 ; 2 P: the modifier in the ESC O form, whose
      // final byte must not be left behind as a typed letter.
      int mod = 0;
      for (int i = 2; i < len; i++) {
        uint8_t c = b[i];
        if (c >= '0' && c <= '9') {
          if (mod < 100) mod = mod * 10 + (c - '0');
        } else if (c == ';') {
          mod = 0;
        } else if (c >= 0x40 && c <= 0x7E) {
          int m = mod > 0 ? mod - 1 : 0;
          bool handled = cursorkey(c, (m & 4) != 0, out);
          if (!handled && c >= 'P' && c <= 'S') {
            *out = functionkey(c - 'P', m);
            handled = true;
          }
          if (!handled) *what = D_IGNORED;
          return i + 1;
        } else {
          *what = D_IGNORED;
          return i;
        }
      }
      if (!final) return 0;
      *what = D_IGNORED;
      return len;
    }
    if (!ss3key(b[2], out)) *what = D_IGNORED;
    return 3;
  }
  if (int scan = altscan(b[1])) {
    *out = ext(scan);
    return 2;
  }
  *out = Key{27, 0};
  return 1;
}

}  // namespace

int altscan(int ch) {
  if (ch >= 'a' && ch <= 'z') return letterscan[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return letterscan[ch - 'A'];
  if (ch >= '1' && ch <= '9') return K_ALT1 + ch - '1';
  if (ch == '0') return K_ALT1 + 9;
  return 0;
}

int decode(const uint8_t* bytes, int length, bool final, Key* out, int* what) {
  *what = D_KEY;
  *out = Key{0, 0};
  if (length <= 0) return 0;
  uint8_t b = bytes[0];
  if (b == 0x1B) return decodeescape(bytes, length, final, out, what);
  if (b == 0x7F || b == 0x08) {
    *out = Key{8, 0};
    return 1;
  }
  if (b == 0x00) {  // Ctrl-@: the BIOS reports it as extended 3, never as character 0
    *out = ext(3);
    return 1;
  }
  if (b < 0x80) {
    *out = Key{b, 0};
    return 1;
  }
  char32_t cp = 0;
  int n = cp437::decodeutf8(bytes, length, &cp);
  if (n == 0) {
    if (!final) return 0;
    *what = D_REFUSED;
    return length;
  }
  int ch = n > 0 ? cp437::fromunicode(cp) : -1;
  if (ch < 0) {
    *what = D_REFUSED;
    return n > 0 ? n : 1;
  }
  *out = Key{ch, 0};
  return n;
}

void addsequence(const char* sequence, Key key) {
  if (!sequence || sequence[0] != 0x1B || sequence[1] == '\0') return;
  table().push_back(Sequence{sequence, key});
}

void clearsequences() { table().clear(); }

}  // namespace keys
