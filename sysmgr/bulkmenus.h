/// The bulk operations on the users file in the menus and as batch words.
#pragma once
#include "sysmgr/cmdline.h"

// Puts the operations behind their items of the Users File Maintenance,
// sort and Adjust Security Levels menus (after the menus were built).
void hookbulkoperations();

// Runs the batch words PACK, SORT, GROU, EXPI and STAN; false for others.
bool runbulkword(const SmStep& step);
