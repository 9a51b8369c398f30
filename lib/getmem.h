/// Memory for tables and buffers: zero-filled blocks, or a message box
/// telling the user there is not enough memory (the operation is skipped).
#pragma once
#include <cstddef>

// Zero-filled block of size bytes (release with free), or null after the
// "Insufficient memory" box.
void* getmem(size_t size);
