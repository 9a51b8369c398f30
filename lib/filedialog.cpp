// The file utilities' message boxes, built on the library's message box.
#include "lib/filedialog.h"

#include <cctype>

#include "lib/field.h"
#include "lib/msgbox.h"

int filedialog(const FileDialogLine* lines, int count, const char* prompt, int preset) {
  if (!prompt) {
    // A notice: the box waits for any key.
    msgask(lines, count, 0, nullptr, 0, nullptr);
    return 0;
  }
  char answer = msgask(lines, count, 20, prompt, static_cast<char>(preset), cs_yesno);
  if (answer == 0) return FILEDIALOG_ESC;
  return toupper(static_cast<unsigned char>(answer));
}
