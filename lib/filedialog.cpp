// The file utilities' message boxes, built on the library's message box.
#include "lib/filedialog.h"

#include <cctype>
#include <cstring>

#include "lib/field.h"
#include "lib/msgbox.h"

int filedialog(const FileDialogLine* lines, int count, const char* prompt, int preset) {
  std::memset(&msgblock, 0, sizeof msgblock);
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  int* rows[3] = {&msgblock.row1, &msgblock.row2, &msgblock.row3};
  const char** texts[3] = {&msgblock.text1, &msgblock.text2, &msgblock.text3};
  int* attrs[3] = {&msgblock.attr1, &msgblock.attr2, &msgblock.attr3};
  int slot = 0;
  for (int i = 0; i < count && slot < 3; ++i) {
    if (lines[i].row == 0) continue;
    *rows[slot] = lines[i].row;
    *texts[slot] = lines[i].text;
    *attrs[slot] = lines[i].attr;
    ++slot;
  }
  if (prompt) {
    msgblock.promptrow = 20;
    msgblock.prompttext = prompt;
    msgblock.answer[0] = static_cast<char>(preset);
    msgblock.allowed = cs_yesno;
  }
  msgbox();
  if (!prompt) return 0;
  if (fieldexit == FE_ESC) return FILEDIALOG_ESC;
  return toupper(static_cast<unsigned char>(msgblock.answer[0]));
}
