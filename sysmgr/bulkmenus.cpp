// Menu items and batch words of the bulk operations.
#include "sysmgr/bulkmenus.h"

#include "lib/menu.h"
#include "sysmgr/confadjust.h"
#include "sysmgr/expiration.h"
#include "sysmgr/phoneformat.h"
#include "sysmgr/securityadjust.h"
#include "sysmgr/userpack.h"
#include "sysmgr/usersort.h"

namespace {

// The menu numbers the handlers go into; these menus must already be built under these numbers
// when hookbulkoperations runs.
enum { USERSMENU = 2, SORT1MENU = 4, SORTNMENU = 5, SECURITYMENU = 6 };

// An item that menuentry does not find is skipped without a message, so that menu item keeps
// whatever state it had; a found item gets the handler and is enabled.
void hook(int menu, int item, void (*handler)()) {
  MenuItem* m = menuentry(menu, item);
  if (!m) return;
  m->handler = handler;
  m->enabled = 1;
}

}  // namespace

void hookbulkoperations() {
  hook(USERSMENU, 2, packmenu);
  hook(USERSMENU, 6, groupinsertmenu);
  hook(USERSMENU, 7, groupremovemenu);
  hook(USERSMENU, 8, movemenu);
  hook(USERSMENU, 9, expirymenu);
  hook(USERSMENU, 10, standardizephones);
  // The sort table is split in two: entries 0 to 7 go to the first sort menu and entries 8 to 15
  // to the second, so sortitems needs at least sixteen handlers.
  for (int i = 0; i < 8; i++) {
    hook(SORT1MENU, i, sortitems[i]);
    hook(SORTNMENU, i, sortitems[8 + i]);
  }
  for (int i = 0; i < 12; i++) hook(SECURITYMENU, i, securityitems[i]);
}

// STAN takes no parameters, so its params are not passed on.
bool runbulkword(const SmStep& step) {
  switch (step.word) {
    case SM_PACK: packbatch(step.params); return true;
    case SM_SORT: sortbatch(step.params); return true;
    case SM_GROU: groupbatch(step.params); return true;
    case SM_EXPI: expirybatch(step.params); return true;
    case SM_STAN: standardizephones(); return true;
    default: return false;
  }
}
