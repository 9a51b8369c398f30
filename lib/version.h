/// The suite's version: one number for all four programs and the tools,
/// printed by their --version and kept here only.
#pragma once
#include <string>

inline constexpr char QVX_VERSION[] = "0.9.0";

// "qvxfiler (QVX sysop suite) 0.9.0" and a line end.
inline std::string versionline(const char* program) {
  return std::string(program) + " (QVX sysop suite) " + QVX_VERSION + "\n";
}
