/// The file, path and protocol checks: every file and directory the board's
/// configuration names looked up on disk, the paths listed in the FSEC and
/// UPSEC files, and the protocol definitions with their batch files. Only
/// existence is tested; nothing but those list files is opened.
#pragma once
#include <string>

// Advice kinds of a missing file.
enum { ADVICE_CREATE = 0, ADVICE_SYSTEM = 1, ADVICE_OPTIONAL = 2 };

// One line each, written to the report.
void checkfile(const char* name, int advice, const char* label);
void checkdirectory(const char* label, const char* path);
void checkpathlist(const char* file);
void checkprotocols();

// The configured path made absolute on its drive, as DOS would name it
// (upper case, "." and ".." resolved, a trailing backslash kept).
std::string fulldospath(const char* path);

// The second half of the analysis section, after the system checks.
void checkfilesandpaths();
