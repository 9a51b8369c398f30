/// The keyboard: the terminal's bytes read without blocking and decoded to
/// BIOS pairs through terminfo's key sequences, scripted keys played in
/// their turn, and waiting for either.
#pragma once
#include <cstdint>

namespace term {

// A key is (char, 0) or (scan code, 1), as the BIOS reports it:
// readkey returns the character or scan code and sets *extended.
// timeout_ms: 0 only looks, below 0 waits for ever. Waiting for a key (any
// timeout but 0) when none can ever come ends the program: exit code 3 with
// "no more keys" when a key script ran out, 2 when there is neither a terminal
// nor a script.
bool keyready(int timeout_ms);  // renders, then waits up to timeout for a key
int readkey(int* extended);     // blocks; exits 3 when a script ran out (no terminal)
bool haskeysource();            // a terminal or a key script is available
void needkey();                 // ends the program as above when no key can come
uint8_t* shiftstate();          // the BIOS byte at 0040h:0017h
// Renders and sleeps up to ms, ended early by terminal input; never exits.
void idle(int ms);

// Between the terminal's own files.
namespace detail {
void loadterminfokeys();  // the key sequences of the terminal just opened
void resetkeys();
}  // namespace detail

}  // namespace term
