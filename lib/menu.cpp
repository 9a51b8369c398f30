// Menus: definition, drawing and the light-bar loop, and the conference prompt.
#include "lib/menu.h"

#include <cstdio>
#include <cstring>

#include "lib/colors.h"
#include "lib/fileutil.h"
#include "lib/fatal.h"
#include "lib/field.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/keys.h"

// itemsused grows with each addmenuitem, and redefining a menu does not give its old items' slots
// back.
MenuTable menutable;
int menuitem = 0;

namespace {

// A menu number outside 0 to MAXMENUS-1 ends the program through fatalerror with the caller's
// message.
Menu& menuof(int menu, const char* who) {
  if (menu < 0 || menu >= MAXMENUS) fatalerror(__LINE__, "menu", "", who);
  return menutable.menus[menu];
}

}  // namespace

void definemenu(int menu, int repeat, const char* title, const char* lefttext,
                const char* righttext) {
  Menu& m = menuof(menu, "(definemenu) menu number error");
  // Resetting the item range makes the next addmenuitem start a fresh run of items for this menu.
  m.firstitem = 0;
  m.lastitem = 0;
  m.itemcount = 0;
  m.repeat = uint8_t(repeat ? 1 : 0);
  copystring(m.title, sizeof m.title, title);
  copystring(m.lefttext, sizeof m.lefttext, lefttext);
  copystring(m.righttext, sizeof m.righttext, righttext);
}

void addmenuitem(int menu, const char* text, void (*handler)()) {
  Menu& m = menuof(menu, "(addmenuitem) menu number error");
  if (menutable.itemsused >= MAXMENUITEMS) fatalerror(__LINE__, "menu", "", "(addmenuitem) too many items");
  int index = menutable.itemsused++;
  MenuItem& item = menutable.items[index];
  copystring(item.text, sizeof item.text, text);
  item.enabled = 1;
  item.handler = handler;
  // menuentry counts from firstitem, so a menu's items must be added with no other menu's items in
  // between, or they would show up in this one.
  if (m.itemcount == 0) m.firstitem = uint8_t(index);
  m.lastitem = uint8_t(index);
  m.itemcount++;
}

// index is added to firstitem unchecked; callers keep it below itemcount.
MenuItem* menuentry(int menu, int index) {
  return &menutable.items[menutable.menus[menu].firstitem + index];
}

void drawmenu(const MenuCursor* mc) {
  const Menu& m = menutable.menus[mc->menu];
  clearscreenattr(clr(0));
  screenframe(app.apptitle ? app.apptitle : "", app.appsubtitle ? app.appsubtitle : "");
  // Clearing the window would only repaint the background it already has.
  if ((clr(3) & 0xF0) == (clr(0) & 0xF0))
    drawbox(5, 4, 74, 23, clr(3), 4);
  else
    openwindow(5, 4, 74, 23, clr(3), 4);
  printcenter(5, m.title, clr(4));
  if (m.lefttext[0]) printxy(6, 5, m.lefttext, clr(5));
  if (m.righttext[0]) printxy(74 - int(strlen(m.righttext)), 5, m.righttext, clr(5));
  // A list puts A, B, C and so on before each item at column 21, one per row from row 8. A grid
  // puts perrow items on a row 23 columns apart, so with 3 per row item 4 is at column 7 + 23 = 30
  // on row 9.
  for (int k = 0; k < mc->count; k++) {
    const MenuItem* item = menuentry(mc->menu, k);
    int attr = item->enabled ? clr(5) : clr(8);
    if (mc->perrow == 1) {
      char text[48];
      snprintf(text, sizeof text, "%c  %s", 'A' + k, item->text);
      printxy(21, 8 + k, text, attr);
    } else {
      printxy(7 + (k % mc->perrow) * 23, 8 + k / mc->perrow, item->text, attr);
    }
  }
  // A line of 68 0xC4 characters, from column 6 to 73, under the title.
  char line[69];
  memset(line, 0xC4, 68);
  line[68] = 0;
  printxy(6, 6, line, clr(3));
  printxycursor(6, 23, "   Use arrow keys to move bar, press ENTER to select, ESC to exit   ",
                clr(7));
}

// The bar of item current starts at firstcol + (current % perrow) * width; for grid item 4 that is
// 7 + 22 = 29 on row 9. The cursor is left at the bar's start.
void paintitem(const MenuCursor* mc, int attr) {
  int row = 8 + mc->current / mc->perrow;
  int col = mc->firstcol + (mc->current % mc->perrow) * mc->width;
  colorwindow(col, row, col + mc->width - 1, row, attr);
  setcursor(col, row);
}

int confprompt(int firstdigit) {
  // The cursor shape and position are saved so the menu's bar cursor is back where it was after
  // the prompt.
  int shape = getcursorshape();
  int col = cursorcol(), row = cursorrow();
  printxy(51, 5, "Conference Number ?", clr(10));
  char initial[2] = {char(firstdigit), 0};
  char result[3] = "";
  fieldedit = FieldEdit{};
  fieldedit.start = 71;
  fieldedit.row = 5;
  fieldedit.column = 72;
  fieldedit.width = 2;
  fieldedit.helppage = 124;
  fieldedit.initial = initial;
  fieldedit.result = result;
  fieldedit.allowed = cs_numeric;
  fieldedit.edited = 1;
  setcursorshape(1);
  editfield(&fieldedit);
  // ESC gives up the number rather than choosing what was typed.
  int number = fieldexit == FE_ESC ? 0 : int(decimalvalue(result));
  clearwindow(51, 5, 73, 5, clr(10));
  if (shape >= 0) setcursorshape(shape);
  setcursor(col, row);
  return number;
}

void runmenu(int menu, int helpbase, int layout) {
  Menu& m = menuof(menu, "(runmenu) menu number error");
  MenuCursor mc{};
  mc.menu = menu;
  if (layout == LAYOUT_GRID) {
    mc.width = 22;
    mc.firstcol = 7;
    mc.perrow = 3;
  } else {
    mc.width = 35;
    mc.firstcol = 23;
    mc.perrow = 1;
  }
  mc.count = m.itemcount;
  mc.current = 0;
  // A menu without items returns at once with fieldexit FE_ESC, as if it had been left.
  if (mc.count == 0) {
    fieldexit = FE_ESC;
    return;
  }
  // Arriving by PgUp or PgDn from a neighbouring page runs the menu's
  // last or first item at once.
  bool choose = false;
  bool drawn = false;
  if (fieldexit == FE_PGUP || fieldexit == FE_PGDN) {
    mc.current = fieldexit == FE_PGUP ? mc.count - 1 : 0;
    // Cleared so that the repeat loop does not read the PgUp or PgDn that brought it here as the
    // handler's own exit.
    fieldexit = FE_NONE;
    choose = true;
  } else {
    drawmenu(&mc);
    drawn = true;
  }
  for (;;) {
    if (!choose) {
      if (!drawn) {
        drawmenu(&mc);
        drawn = true;
      }
      setcursorshape(0);
      bool enabled = menuentry(menu, mc.current)->enabled;
      paintitem(&mc, enabled ? clr(6) : clr(9));
      int ext = 0;
      int key = getkey(&ext, lib.clockon);
      mc.key = key;
      mc.extended = ext;
      if (ext) {
        // F1 keeps the bar lit; any other extended key first repaints the item in its normal
        // colour, so that only the new current item carries the bar.
        if (key != keys::K_F1) paintitem(&mc, enabled ? clr(5) : clr(8));
        int c = mc.current;
        switch (key) {
          case keys::K_F1:
            // Base 0 marks a menu without help pages. The items of a grid
            // are all alike (conferences): one page serves them all.
            if (helpbase > 0) help(layout == LAYOUT_GRID ? helpbase : helpbase + c);
            break;
          case keys::K_HOME: c = 0; break;
          case keys::K_END: c = mc.count - 1; break;
          case keys::K_LEFT: c--; break;
          case keys::K_RIGHT: c++; break;
          case keys::K_UP: c -= mc.perrow; break;
          case keys::K_DOWN:
            c += mc.perrow;
            // Down past the last row jumps to item 0. Up, Left and Right wrap through the checks
            // below, so Up from item 1 of a 10-item grid gives -2 and then 9.
            if (c > mc.count - 1) c = 0;
            break;
          // INS is let through without a beep.
          case keys::K_INS: break;
          default: beep(); break;
        }
        if (c < 0) c = mc.count - 1;
        if (c > mc.count - 1) c = 0;
        mc.current = c;
        continue;
      }
      // Letters are folded to upper case, so b and B both pick item 2.
      if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
      if (key == 27) break;
      if (layout == LAYOUT_GRID && key >= '0' && key <= '9') {
        int n = confprompt(key);
        // The prompt's own exit, ESC included, must not reach the loop or a handler as this menu's
        // exit.
        fieldexit = FE_NONE;
        if (n < 1 || n > mc.count) continue;
        paintitem(&mc, enabled ? clr(5) : clr(8));  // one bar only, even on a disabled pick
        mc.current = n - 1;
      } else if (layout != LAYOUT_GRID && key >= 'A' && key < 'A' + mc.count && key <= 'Z') {
        paintitem(&mc, enabled ? clr(5) : clr(8));
        mc.current = key - 'A';
      } else if (key != 13) {
        continue;
      }
    }
    choose = false;
    // A disabled item beeps and runs nothing, whether a key picked it or it was reached on arrival
    // by PgUp or PgDn.
    if (!menuentry(menu, mc.current)->enabled) {
      beep();
      continue;
    }
    if (!m.repeat) {
      menuitem = mc.current;
      if (void (*handler)() = menuentry(menu, mc.current)->handler) handler();
    } else {
      // The items are pages: PgUp and PgDn inside one lead to its neighbour.
      for (;;) {
        menuitem = mc.current;
        if (void (*handler)() = menuentry(menu, mc.current)->handler) handler();
        int next;
        // PgUp on the first page leaves the whole menu with fieldexit still FE_PGUP, so the caller
        // can go on to its own previous page. PgDn on the last page runs that page again.
        if (fieldexit == FE_PGUP) {
          if (mc.current == 0) {
            setcursorshape(1);
            drawkeystatus();
            return;
          }
          next = mc.current - 1;
        } else if (fieldexit == FE_PGDN) {
          next = mc.current + 1 < mc.count ? mc.current + 1 : mc.current;
        } else {
          break;
        }
        // A disabled neighbour ends the paging and returns to the menu.
        if (!menuentry(menu, next)->enabled) break;
        mc.current = next;
      }
    }
    fieldexit = FE_NONE;
    // The menu replaces whatever the handler left on the screen.
    drawmenu(&mc);
    drawn = true;
  }
  // Leaving by ESC sets fieldexit to FE_ESC, restores the overwrite cursor shape and redraws the
  // key indicators.
  fieldexit = FE_ESC;
  setcursorshape(1);
  drawkeystatus();
}
