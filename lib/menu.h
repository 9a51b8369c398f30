/// Menus: the full-screen light-bar menus whose items call handler routines,
/// as a lettered list or as the conference grid picked by number. Programs
/// define their menus and items once at start-up and then run them.
#pragma once
#include <cstdint>

#include "lib/field.h"  // fieldexit

constexpr int MAXMENUS = 8;
constexpr int MAXMENUITEMS = 64;

struct Menu {
  uint8_t firstitem;  // index of the first item in the item table
  uint8_t lastitem;
  uint8_t repeat;     // items are pages of one form: PgUp/PgDn move between them
  char title[61];
  char lefttext[21];
  char righttext[21];
  uint8_t itemcount;  // items added since definemenu
};

struct MenuItem {
  char text[36];
  uint8_t enabled;
  void (*handler)();
};

// Menus and the one item table they share, with the number of items used.
struct MenuTable {
  Menu menus[MAXMENUS];
  MenuItem items[MAXMENUITEMS];
  int itemsused;
};
extern MenuTable menutable;

// The item being run, 0-based within its menu; handlers read it.
extern int menuitem;

enum MenuLayout : int { LAYOUT_LIST = 0, LAYOUT_GRID = 1 };

struct MenuCursor {
  int width;     // of the bar
  int firstcol;  // column of the first bar
  int perrow;    // items per row
  int count;
  int current;   // 0-based within the menu
  int key;
  int extended;
  int menu;
};

void definemenu(int menu, int repeat, const char* title, const char* lefttext,
                const char* righttext);
void addmenuitem(int menu, const char* text, void (*handler)());
// The table entry of item `index` (0-based) of a menu.
MenuItem* menuentry(int menu, int index);
// Runs the menu until ESC; F1 shows page helpbase + current item.
void runmenu(int menu, int helpbase, int layout);
void drawmenu(const MenuCursor* mc);
void paintitem(const MenuCursor* mc, int attr);
// Asks "Conference Number ?" with the digit already typed; 0 when empty or
// left with ESC.
int confprompt(int firstdigit);
