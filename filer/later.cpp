// Operations of the main menu and the batch words that come in a later
// version: they say so and return.
#include "filer/filer.h"
#include "filer/operations.h"
#include "lib/colors.h"
#include "lib/msgbox.h"

namespace {

void notavailable(const char* what) {
  if (filer.batchmode) {
    logline(what, clr(13));
    logline("  not available yet", clr(13));
    return;
  }
  msgblock = MsgBox{};
  msgblock.row1 = 16;
  msgblock.text1 = what;
  msgblock.attr1 = clr(13);
  msgblock.row2 = 18;
  msgblock.text2 = "not available yet";
  msgblock.attr2 = clr(2);
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  msgbox();
}

}  // namespace

void createfileslist() { notavailable("Create Files List"); }
void scanfiles() { notavailable("Scan for Duplicate/Missing Files"); }
