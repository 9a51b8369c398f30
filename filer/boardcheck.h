/// Files that are no regular files where a listing or list belongs.
#pragma once
#include <string>

// A path that exists but is no regular file (a FIFO, a device, a folder).
// Such a file is never opened as a listing or list: a FIFO would wait for a
// writer for ever, a device never end.
bool notregular(const char* path);
// The text that says such a file was skipped; unattended it also goes to
// standard error and the run ends with exit code 1.
std::string skippednotregular(const char* path);
