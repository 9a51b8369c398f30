// Memory with the user told when there is none.
#include "lib/getmem.h"

#include <cstdlib>

#include "lib/msgbox.h"

void* getmem(size_t size) {
  if (void* block = calloc(1, size ? size : 1)) return block;
  msgblock = MsgBox{};
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  msgblock.row1 = 18;
  msgblock.text1 = "Insufficient memory to perform requested operation";
  msgblock.attr1 = 0x0F;
  msgbox();
  return nullptr;
}
