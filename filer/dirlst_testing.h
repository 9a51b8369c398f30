/// Test support for DIR.LST: one 96-byte record built from its fields, for
/// fixtures that write a conference's list of DIRs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/listfiles.h"

inline std::string dirlistrecord(const char* file, const char* path, const char* desc, uint8_t sort) {
  DirListRecord rec{};
  std::snprintf(rec.dirfile, sizeof rec.dirfile, "%s", file);
  std::snprintf(rec.dirpath, sizeof rec.dirpath, "%s", path);
  std::snprintf(rec.dirdesc, sizeof rec.dirdesc, "%s", desc);
  rec.dirsort = sort;
  uint8_t raw[DIRLISTRECSIZE];
  packdirlist(rec, raw);
  return std::string(reinterpret_cast<char*>(raw), sizeof raw);
}
