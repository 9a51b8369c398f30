/// Reading the per-conference list files through the library's file layer,
/// shared with running nodes (read, deny none). Missing files give -1 without
/// a dialogue: the callers decide what a missing list means.
#pragma once
#include <string>
#include <vector>

#include "config/listfiles.h"

// Whole records only; a trailing partial record is not read.
int readdirlist(const char* path, std::vector<DirListRecord>* out);
int readbltlist(const char* path, std::vector<BltListRecord>* out);
int readscriptlist(const char* path, std::vector<ScriptListRecord>* out);

// One entry per line; empty lines are kept as empty entries.
int readdlpaths(const char* path, std::vector<std::string>* out);
// The door file names, one per line.
int readdoors(const char* path, std::vector<std::string>* out);
