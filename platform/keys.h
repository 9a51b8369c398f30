/// Keys as the PC BIOS reports them: the scan codes of the named keys, and the
/// decoder that turns the byte sequences a terminal sends into BIOS pairs
/// (character, 0) or (scan code, 1).
#pragma once
#include <cstdint>

namespace keys {

// Scan codes of the extended keys (character code 0).
enum : int {
  K_SHIFTTAB = 15,
  K_F1 = 59, K_F2, K_F3, K_F4, K_F5, K_F6, K_F7, K_F8, K_F9, K_F10,
  K_HOME = 71, K_UP = 72, K_PGUP = 73, K_LEFT = 75, K_RIGHT = 77,
  K_END = 79, K_DOWN = 80, K_PGDN = 81, K_INS = 82, K_DEL = 83,
  K_SHIFTF1 = 84, K_CTRLF1 = 94, K_ALTF1 = 104,
  K_CTRLLEFT = 115, K_CTRLRIGHT = 116, K_CTRLEND = 117, K_CTRLPGDN = 118, K_CTRLHOME = 119,
  K_ALT1 = 120,  // Alt-1 .. Alt-9 are 120-128, Alt-0 129
  K_CTRLPGUP = 132, K_F11 = 133, K_F12 = 134,
};

struct Key {
  int code;  // character, or scan code when ext is 1
  int ext;
};

// Scan code of Alt with a letter (A-Z, either case) or digit; 0 for others.
int altscan(int ch);

// What decode found at the front of the input.
enum : int { D_KEY = 0, D_REFUSED = 1, D_IGNORED = 2 };

// Decodes one key from the front of the bytes. Returns the number of bytes it
// used, or 0 when the bytes so far start a longer sequence and more may come
// (with `final` set, whatever is there is decided now: a lone ESC is ESC).
// *what tells whether *out is a key, a character without a CP437 form (to be
// refused with the bell) or a sequence the suite has no use for.
int decode(const uint8_t* bytes, int length, bool final, Key* out, int* what);

// Adds a sequence the terminal's description names for a key; such sequences
// are matched before the built-in ones.
void addsequence(const char* sequence, Key key);
void clearsequences();

}  // namespace keys
