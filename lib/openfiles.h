/// The buffered files open right now, indexed by handle, so that a
/// terminating signal can still write out the text they hold.
#pragma once
#include "lib/fileio.h"

void trackbuffile(BufFile* file);
void untrackbuffile(BufFile* file);
// Writes the pending data of every open buffered file with plain writes
// only; called from a signal handler just before the program ends.
void flushbuffiles_atsignal();
