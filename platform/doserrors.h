/// Extended errors of the DOS services: host errno values turned into DOS
/// codes with their suggested actions, kept as the most recent error.
#pragma once
#include <cstdint>
#include <string>

namespace dos {

// Records code/action, sets errno as a DOS C library would for the code, and
// returns -1, so a failing call can end with it.
int fail(uint16_t code, uint8_t action);
// Records the DOS form of a host errno (errno keeps the host's value). host
// is the path involved, used to tell "file not found" (2) from "path not
// found" (3).
int failerrno(int err, const std::string& host);
// A write or replace refused because a symbolic link on the way leads off
// the board's mapped drives: 5 (access denied), with the reason as detail.
int failoffboard();

}  // namespace dos
