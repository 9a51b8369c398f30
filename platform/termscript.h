/// The key script of this run (QVX_KEYS, QVX_KEYFILE): read once, played
/// item by item by the keyboard, and what is left handed on at an exec.
#pragma once
#include <cstddef>
#include <string>

#include "platform/keyscript.h"

namespace term {

// The keys of the script not read yet, in script syntax; "" when there was no
// script. An exec hands them to the next program.
std::string unusedkeys(bool* scripted);

// Between the terminal's own files.
namespace detail {
void loadscript();  // once; a bad script or key file ends the program
bool scriptgiven();
bool scriptpending();
const keyscript::Item& scriptitem();  // the next item; only while pending
void scriptnext();
void resetscript();
}  // namespace detail

}  // namespace term
