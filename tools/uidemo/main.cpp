// qvx-uidemo: a list menu, a conference grid with the number prompt, a form
// with yes/no, number, text and date fields, a message box question and the
// help viewer, as every program of the suite uses them.
//
// usage: qvx-uidemo [HELPFILE]    (default QVXSM.HLP in the current folder)
#include <cstdio>
#include <cstring>

#include "helpsig.h"
#include "lib/daynum.h"
#include "lib/form.h"
#include "lib/getmem.h"
#include "lib/help.h"
#include "lib/menu.h"
#include "lib/notice.h"
#include "lib/qvxlib.h"

namespace {

// Shows the shared console screens on their own. main sets the help, colour and title fields of
// app, calls libinit, and builds two menus whose items call the handlers below. The main menu runs
// as a list until it is left; its items open a four-field form, a grid submenu, a one-key question
// and the help viewer. values lives for the whole run, so each pass through the form starts from
// the last answers. Once the menu returns, the screen is cleared and the cursor is reset.
enum { MAINMENU = 0, GRIDMENU = 1 };

// What the form edits; kept between runs like a program's settings.
struct DemoValues {
  uint8_t expert = 0;
  uint8_t level = 10;
  // 21 bytes hold the 20-character City field plus its terminator.
  char city[21] = "";
  DayNum expires = 0;
} values;

// Shows two lines at screen rows 17 and 18; callers pass nullptr as the second line when they have
// only one.
void notice(const char* line1, const char* line2) {
  ::notice(Notice::info, {{17, line1, clr(2)}, {18, line2, clr(10)}});
}

void runquestionform() {
  Question* q = static_cast<Question*>(getmem(4 * sizeof(Question)));
  if (!q) return;
  addquest(q, 0, Q_FLAG, 122, cs_yesno, 3, 5, 1, "Expert mode    ", &values.expert, 1, nullptr);
  addquest(q, 1, Q_BYTE, 122, cs_numeric, 3, 7, 3, "Security level ", &values.level, 1, nullptr);
  addquest(q, 2, Q_UPPER, 122, cs_any, 3, 9, 20, "City           ", values.city, 1, nullptr);
  addquest(q, 3, Q_DATE, 123, cs_any, 3, 11, 8, "Expiration date", &values.expires, 1, nullptr);
  runform(q, 3, 0, "Quorvex UI Demo", "Question Form", 1, 1);
  freeform(q, 3);
  // The trim works on a copy, so the stored city keeps its spaces. "PARIS   " is shown as "PARIS".
  char city[21];
  snprintf(city, sizeof city, "%s", values.city);
  for (int n = int(strlen(city)); n > 0 && city[n - 1] == ' '; n--) city[n - 1] = 0;
  char summary[80];
  snprintf(summary, sizeof summary, "Expert=%c Level=%d City=%s Date=%s",
           values.expert ? 'Y' : 'N', values.level, city, daystodate(values.expires));
  notice("Values stored", summary);
}

void conferencechosen() {
  char text[40];
  // Adding 1 to menuitem gives the same numbers as the 1-based grid labels.
  snprintf(text, sizeof text, "You chose conference %d", menuitem + 1);
  notice(text, nullptr);
}

void runconferencegrid() { runmenu(GRIDMENU, 0, LAYOUT_GRID); }

void runquestionbox() {
  char answer = ask({{18, "A one-character question", clr(2)}}, 20, "Delete this record", 'N', cs_yesno);
  char text[40];
  // The message treats a zero answer from ask as ESC; any other value is printed as the key.
  if (answer == 0)
    snprintf(text, sizeof text, "Answer: none (ESC)");
  else
    snprintf(text, sizeof text, "Answer: %c", answer);
  notice(text, nullptr);
}

// With generalhelp set to 119 in main, this opens page 120.
void runhelppages() { help(helpstate.generalhelp + 1); }

}  // namespace

int main(int argc, char** argv) {
  // More than one argument, or one starting with '-', only prints the usage.
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    fprintf(stderr, "usage: qvx-uidemo [HELPFILE]\n");
    return 2;
  }
  app.helpfile = argc == 2 ? argv[1] : "QVXSM.HLP";
  app.helpsignature = helpsignature;
  app.colorfile = "QVXSM.CLR";
  app.apptitle = "Quorvex UI Demo";
  app.appsubtitle = "Console library screens";
  requireinteractive();
  libinit();
  helpstate.generalhelp = 119;
  clearexitkeys();

  definemenu(MAINMENU, 0, "UI Demo", "", "library");
  addmenuitem(MAINMENU, "Question Form", runquestionform);
  addmenuitem(MAINMENU, "Conference Grid", runconferencegrid);
  addmenuitem(MAINMENU, "Message Box Question", runquestionbox);
  addmenuitem(MAINMENU, "Help Pages", runhelppages);
  addmenuitem(MAINMENU, "Unavailable Item", nullptr);
  // Entry 4 is the item without a handler, so disabling it keeps it from being chosen.
  menuentry(MAINMENU, 4)->enabled = 0;

  definemenu(GRIDMENU, 0, "Conferences Menu", "", "");
  // The labels are static, so the strings handed to addmenuitem stay valid while the grid menu
  // runs.
  static char names[10][24];
  for (int i = 0; i < 10; i++) {
    snprintf(names[i], sizeof names[i], "%2d) Conference %d", i + 1, i + 1);
    addmenuitem(GRIDMENU, names[i], conferencechosen);
  }

  runmenu(MAINMENU, 119, LAYOUT_LIST);
  clearscreen();
  setcursor(0, 0);
  setcursorshape(1);
  return 0;
}
