// The system manager's frame: start-up in the suite's fixed order, the
// menu tree (or the batch words when run unattended) and the end.
#include "sysmgr/sysmgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "config/boardcheck.h"
#include "config/datafile.h"
#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/daynum.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/menu.h"
#include "lib/notice.h"
#include "lib/printer.h"
#include "lib/screen.h"
#include "lib/suiteframe.h"
#include "platform/clock.h"
#include "platform/terminal.h"
#include "sysmgr/bulkmenus.h"
#include "sysmgr/cmdline.h"
#include "sysmgr/coloreditor.h"
#include "sysmgr/editors.h"
#include "sysmgr/launcher.h"
#include "sysmgr/makeindex.h"
#include "sysmgr/usereditor.h"
#include "sysmgr/userprint.h"
#include "sysmgr/usersfile.h"

// Program-wide state that smmain fills in before any menu or batch word runs; the operations read
// the dates, files and settings from it.
SmState sm;

namespace {

// Menu slot numbers given to definemenu, runmenu and menuentry; each menu's items are added under
// the same number that opens it.
enum {
  MENU_COLORS = 0, MENU_MAIN = 1, MENU_USERS = 2, MENU_SORT = 3, MENU_SORT1 = 4, MENU_SORTN = 5,
  MENU_SECURITY = 6,
};

void usersmenu() { runmenu(MENU_USERS, 8, LAYOUT_LIST); }
void sortmenu() { runmenu(MENU_SORT, 66, LAYOUT_LIST); }
void sortsingle() { runmenu(MENU_SORT1, 68, LAYOUT_LIST); }
void sortmultiple() { runmenu(MENU_SORTN, 76, LAYOUT_LIST); }
void securitymenu() { runmenu(MENU_SECURITY, 20, LAYOUT_LIST); }
void startfiler() { startsibling("QVXFILER.EXE"); }
void startsetup() { startsibling("QVXSETUP.EXE"); }
void startdiag() { startsibling("QVXDIAG.EXE"); }
// Returns int so that it can also serve as printer.define in smmain; printerport wraps it to fit
// the void() shape a menu handler needs.
int askprinter() { return defineprinter(&sm.settings, sm.files.settings, 1, 117) < 0 ? -1 : 0; }
void printerport() { askprinter(); }

// Items whose operations are not part of this program yet: shown and
// refused with the beep.
void add(int menu, const char* text, void (*handler)()) {
  addmenuitem(menu, text, handler);
  // The item just added is the last one, at itemcount - 1, so this greys out exactly that item
  // when it has no handler.
  if (!handler) menuentry(menu, menutable.menus[menu].itemcount - 1)->enabled = 0;
}

// A menu of such items only; the bulk operations hook theirs in later.
void placeholders(int menu, const char* title, std::initializer_list<const char*> items) {
  definemenu(menu, 0, title, "", "");
  for (const char* t : items) add(menu, t, nullptr);
}

// Only builds the tree; hookbulkoperations runs afterwards in smmain, so the placeholder menus
// must already exist when it is called.
void buildmenus() {
  buildcolormenu();
  definemenu(MENU_MAIN, 0, "Main Menu", "", "Use w/ Quorvex 14.2");
  add(MENU_MAIN, "Users File Maintenance", usersmenu);
  add(MENU_MAIN, "Directory  Maintenance (QVXFILER)", startfiler);
  add(MENU_MAIN, "Quorvex Configuration  (QVXSETUP)", startsetup);
  add(MENU_MAIN, "Analyze System Configuration", startdiag);
  add(MENU_MAIN, "Define Printer Port", printerport);
  add(MENU_MAIN, "Define Text & Graphics Editors", defineeditors);
  add(MENU_MAIN, "Customize Colors", customizecolors);

  definemenu(MENU_USERS, 0, "Users File Maintenance", "", "");
  add(MENU_USERS, "Edit  Users File", editusers);
  add(MENU_USERS, "Sort  Users File", sortmenu);
  add(MENU_USERS, "Pack  Users File", nullptr);
  add(MENU_USERS, "Print Users File", printusers);
  add(MENU_USERS, "Make  Users File Index", makeindex);
  add(MENU_USERS, "Adjust Security Levels", securitymenu);
  add(MENU_USERS, "Insert Group Conference", nullptr);
  add(MENU_USERS, "Remove Group Conference", nullptr);
  add(MENU_USERS, "Move Users BETWEEN Conferences", nullptr);
  add(MENU_USERS, "Adjust Expiration Dates", nullptr);
  add(MENU_USERS, "Standardize Phone Formats", nullptr);
  add(MENU_USERS, "Undo (restore backup file)", undousers);

  definemenu(MENU_SORT, 0, "Sort Options", "", "");
  add(MENU_SORT, "Single Field Sorts", sortsingle);
  add(MENU_SORT, "Multiple Field Sorts", sortmultiple);

  placeholders(MENU_SORT1, "Sort Single Field",
               {"Name", "Password", "Business / Data Phone", "Home / Voice    Phone", "Registration Expiration",
                "Comment Number 1", "Comment Number 2", "User City"});
  placeholders(MENU_SORTN, "Sort Multiple Fields",
               {"Security Level then Name", "Num Times On   then Name", "Num Files Downloaded  then Name",
                "Num Files Uploaded    then Name", "Files Upld:Dnld Ratio then Name",
                "Num Bytes Downloaded  then Name", "Num Bytes Uploaded    then Name",
                "Bytes Upld:Dnld Ratio then Name"});
  placeholders(MENU_SECURITY, "Adjust Security Levels",
               {"Adjust by Ranges", "Adjust by Ranges (Expired)", "Adjust by Up/Dn File Ratio",
                "Adjust by Up/Dn Byte Ratio", "Adjust by Number of Uploads", "Adjust by Number of Downloads",
                "Create Up/Dn File Ratio Table", "Create Up/Dn Byte Ratio Table", "Create Upload Table",
                "Create Download Table", "Change Security to Expired Level", "Initialize Upld/Dnld Counters"});
}

// Runs the steps in the order given. After a retry abort, none of the remaining steps run. An
// unknown or unavailable word sets exit code 1 but does not stop the steps after it.
void runbatch(const SmCommand& cmd) {
  smscreen(nullptr);
  for (const SmStep& step : cmd.steps) {
    if (retry.retryabort) break;
    switch (step.word) {
      case SM_INDE: makeindex(); break;
      case SM_ADJU:
      // These two words are accepted and do nothing.
      case SM_COPY: break;
      default: {
        if (runbulkword(step)) break;
        // SMKEYWORDS holds four-letter words back to back, numbered from 1, so word 3 starts at
        // offset 8. %.4s prints just those four letters, since nothing ends them there.
        const char* name = SMKEYWORDS + 4 * (step.word - 1);
        batcherrorf("qvxsm: /%.4s is not available in this version", name);
        sm.exitcode = 1;
        break;
      }
    }
  }
}

void closeprinter() { printclose(); }

}  // namespace

void smscreen(const char* subtitle) {
  clearscreenattr(clr(0));
  screenframe(SMTITLE, subtitle ? subtitle : "");
}

void smfailed() {
  // In an interactive run a failure leaves the exit code alone; the screen has already told the
  // sysop.
  if (unattended()) sm.exitcode = 1;
}

bool smconfirm() {
  uint8_t saved[4000];
  savescreen(saved);
  openwindow(19, 18, 59, 22, clr(0), 1);
  uint8_t yes = 0;
  inputnum(33, 20, 1, "Are you sure", &yes, IN_FLAG, 84);
  restorescreen(saved);
  // ESC refuses even when the flag was set. fieldexit is reset so that the caller's own form loop
  // does not read this box's ESC as its own.
  bool go = fieldexit != FE_ESC && yes;
  fieldexit = FE_NONE;
  return go;
}

int smmain(int argc, char** argv) {
  clearexitkeys();
  SmCommand cmd = parsesmcommand(argc, argv);
  sm.altprefix = cmd.altprefix;
  setunattended(cmd.batchmode != 0);
  sm.exitcode = 0;
  // Only an interactive run needs a terminal; batch runs go on without one.
  if (!cmd.batchmode) requireinteractive();
  if (cmd.batchmode) {
    // Line buffering makes each batch message appear as soon as its line ends.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Nothing is written, not even the settings file, for a board not there.
    std::string why = boardunreachable(BOARD_CONFERENCES | BOARD_USERS);
    if (!why.empty()) {
      batcherrorf("qvxsm: %s\nqvxsm: nothing was done", why.c_str());
      return 1;
    }
  }

  // The settings are loaded here, so the printer destination can be copied from them only after
  // this call.
  startframe(&sm.files, SMTITLE, "", &sm.settings);
  std::snprintf(printer.destination, sizeof printer.destination, "%s", sm.settings.printer);
  printer.owneronly = 1;  // listings of the users file hold passwords
  printer.define = askprinter;
  // The printer is closed even when the program leaves through exit(); the explicit close at the
  // end covers the normal return.
  std::atexit(closeprinter);

  clk::DateTime t = clk::now();
  char today[16];
  // datetodays takes the date as MM-DD-YY text, so the year is cut to two digits here.
  std::snprintf(today, sizeof today, "%02d-%02d-%02d", t.month, t.day, t.year % 100);
  sm.today = datetodays(today);
  sm.todayplus30 = sm.today + 30;
  sm.earliest = datetodays("1-1-80");

  if (readconfig(VERSION_FILER, CONFIG_MAINONLY) != 0) missingconfig("qvxsm");
  // A failure here only marks a batch run as failed; the start goes on.
  if (createsuitefiles(&sm.files, &sm.settings) != 0) smfailed();
  buildmenus();
  hookbulkoperations();
  installhandlers();
  // /RETRY:n holds for what the start puts right too.
  if (cmd.batchmode) retry.retrylimit = cmd.retrylimit;
  // Runs after the handlers are installed and the retry limit is set, so any waiting it does
  // follows the batch policy.
  healusersatstart();

  if (cmd.batchmode) {
    runbatch(cmd);
  } else {
    runmenu(MENU_MAIN, 1, LAYOUT_LIST);
  }
  // An abort or a refusal makes the run count as failed, even when every step that ran succeeded.
  if (retry.retryabort || retry.refused) sm.exitcode = 1;
  printclose();
  // The printer is closed before the screen is given back, so any message about closing it still
  // has a screen.
  leavescreen();
  return sm.exitcode;
}
