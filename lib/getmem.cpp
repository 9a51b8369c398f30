// Memory with the user told when there is none.
#include "lib/getmem.h"

#include <cstdlib>

#include "lib/notice.h"

void* getmem(size_t size) {
  if (void* block = calloc(1, size ? size : 1)) return block;
  notice(Notice::error, {{18, "Insufficient memory to perform requested operation", 0x0F}});
  return nullptr;
}
