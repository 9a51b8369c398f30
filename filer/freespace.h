/// Free space of a drive: checkfreespace asks for a drive and shows its
/// space; freespace is the editor's Alt-F entry to it.
#pragma once
#include <cstdint>

void checkfreespace();
void freespace();
// Total and available bytes of a drive (letter A-Z); -1 for no such drive.
int drivespace(int letter, uint64_t* total, uint64_t* avail);
