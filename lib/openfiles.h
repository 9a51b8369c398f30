/// The buffered files open right now, indexed by handle, so that a
/// terminating signal can still write out the text they hold; and the work
/// files such a signal removes.
#pragma once
#include "lib/fileio.h"

void trackbuffile(BufFile* file);
void untrackbuffile(BufFile* file);
// Writes the pending data of every open buffered file with plain writes
// only; called from a signal handler just before the program ends.
void flushbuffiles_atsignal();

// Work files that must not outlive the program: a terminating signal removes
// every file tracked at that moment. Untrack a file once it is removed or has
// taken the place of the file it was written for.
void trackworkfile(const char* dospath);
void untrackworkfile(const char* dospath);
void removeworkfiles_atsignal();
