/// USERNET.DAT as the monitor reads it: opened deny-none so the board's
/// nodes keep writing it, and the whole block of records read again at each
/// refresh. The monitor never writes the file.
#pragma once
#include <cstdint>

#include "monitor/noderecord.h"

// Read access, deny none, no retry dialogue; handle or -1.
int opennodefile(const char* path);
// Size of the file in bytes, or -1.
int64_t nodefilesize(int handle);
// Reads the records of table.count nodes from the start of the file. Nodes
// past the end of the file read as blank (inactive), never as what the
// buffer held before. A node holding a lock on its record does not hide the
// others: they are read one by one, and the locked one keeps its last state
// and is marked in table.locked. Returns the bytes read, or -1 when the read
// failed otherwise (the table then keeps its previous contents).
int readnodes(int handle, NodeTable& table);

// The read before anything is shown, into a blank table. A node updating its
// record holds a lock on it for a moment: the read is tried again after each
// of the library's three silent waits (between, a quarter second by default)
// while a record is locked; after that the locked records stay marked.
// Result as readnodes.
int readnodesfirst(int handle, NodeTable& table, void (*between)() = nullptr);

// Opens the file again by its path before a refresh, so that a new file
// renamed over it while the monitor runs is the one read: the new handle
// replaces *handle. The old file stays in use when the path cannot be opened.
void follownodefile(const char* path, int* handle);
