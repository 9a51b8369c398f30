/// Files that are no regular files where a listing or list belongs.
#pragma once
#include <string>

#include "config/listfileio.h"  // notregular

// The text that says a file notregular names was skipped; unattended it also goes to
// standard error and the run ends with exit code 1.
std::string skippednotregular(const char* path);
