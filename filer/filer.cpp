// The filer's frame: start-up in the suite's fixed order, the three menus
// (or the batch words when run unattended), and the end, which hands control
// back to the system manager when it started us.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/boardcheck.h"
#include "config/datafile.h"
#include "filer/boardcheck.h"
#include "filer/cmdline.h"
#include "filer/colorchooser.h"
#include "filer/defaults.h"
#include "filer/dircount.h"
#include "filer/filer.h"
#include "filer/fileslist.h"
#include "filer/locate.h"
#include "filer/program.h"
#include "filer/scanfiles.h"
#include "filer/batchpass.h"
#include "filer/undo.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/menu.h"
#include "lib/notice.h"
#include "lib/scale.h"
#include "lib/version.h"
#include "lib/screen.h"
#include "lib/suiteframe.h"
#include "platform/brokenpipe.h"

Settings filersettings;

namespace {

enum { MENU_MAIN = 0, MENU_EDIT = 1, MENU_CONF = 2 };
constexpr int CONFMENUITEMS = 39;

const char* const TITLE = "QvxFiler - A Utility for Quorvex Directories";
const char* const SUBTITLE = "Directory Listings, DIR.LST and Download Files";

SuiteFiles files;

// The conference data file went between the check and the reading: a batch
// run gives up instead of asking for another name.
bool conffilelost = false;
int refuseconffile(char*) {
  conffilelost = true;
  return FE_ESC;
}

void editdirs() { runmenu(MENU_EDIT, 341, LAYOUT_LIST); }
void sortcolorize() { sortcolorizeall(0); }
void locatedisk() { locateondisk(); }
void locatespec() { locateindirs(0); }
void locatetext() { locateindirs(1); }
void defaultspage1() { editdefaults(1); }
void defaultspage2() { editdefaults(2); }
void mainboard() { filemaintenance(0); }
void conferencedir() { filemaintenance(menuitem + 1); }

// Conferences above the highest number are shown greyed, cut to the number.
void fillconferencemenu() {
  for (int k = 1; k <= CONFMENUITEMS; k++) {
    MenuItem* item = menuentry(MENU_CONF, k - 1);
    bool exists = k <= mainconfig.numconf && mainconfig.conftable;
    if (exists)
      std::snprintf(item->text, sizeof item->text, "%2d) %s", k, mainconfig.conftable[k].confname);
    else
      std::snprintf(item->text, sizeof item->text, "%2d) ", k);
    item->enabled = exists ? 1 : 0;
  }
}

void conferences() {
  fillconferencemenu();
  runmenu(MENU_CONF, 124, LAYOUT_GRID);
}

void buildmenus() {
  definemenu(MENU_MAIN, 0, "Main Menu", "", "Use w/ Quorvex 14.2");
  addmenuitem(MENU_MAIN, "Edit DIR Files", editdirs);
  addmenuitem(MENU_MAIN, "Sort / Colorize all DIR Files", sortcolorize);
  addmenuitem(MENU_MAIN, "Create Files List", createfileslist);
  addmenuitem(MENU_MAIN, "Scan for Duplicate/Missing Files", scanfiles);
  addmenuitem(MENU_MAIN, "Locate File Spec on Disk", locatedisk);
  addmenuitem(MENU_MAIN, "Locate File Spec in DIR Files", locatespec);
  addmenuitem(MENU_MAIN, "Locate Text in DIR Files", locatetext);
  addmenuitem(MENU_MAIN, "Edit QvxFiler Defaults Page 1", defaultspage1);
  addmenuitem(MENU_MAIN, "Edit QvxFiler Defaults Page 2", defaultspage2);
  addmenuitem(MENU_MAIN, "Choose DIR File Colorizer Colors", choosecolors);

  definemenu(MENU_EDIT, 0, "Edit DIR Files", "", "");
  addmenuitem(MENU_EDIT, "Main Board Directories", mainboard);
  addmenuitem(MENU_EDIT, "Conference Directories", conferences);
  addmenuitem(MENU_EDIT, "Off-Line Directory", offlinecycle);
  addmenuitem(MENU_EDIT, "Undo last change", undochanges);

  definemenu(MENU_CONF, 0, "Conferences Menu", "", "");
  for (int k = 1; k <= CONFMENUITEMS; k++) addmenuitem(MENU_CONF, "", conferencedir);
  fillconferencemenu();
}

void runbatch(const FilerCommand& cmd) {
  clearscreenattr(clr(0));
  screenframe(app.apptitle, app.appsubtitle);
  for (const BatchStep& step : cmd.steps) {
    if (retry.retryabort) break;
    switch (step.word) {
      case BATCH_COLOR: sortcolorizeall(step.sort); break;
      case BATCH_LIST: createfileslist(step.html != 0); break;
      case BATCH_SCAN: scanfiles(); break;
    }
  }
}


}  // namespace

int filermain(int argc, char** argv) {
  clearexitkeys();
  FilerCommand cmd = parsecommandline(argc, argv);
  if (cmd.help || cmd.version) {
    std::string text = cmd.help ? FILERUSAGE : versionline("qvxfiler");
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!cmd.unknown.empty()) {
    for (const std::string& word : cmd.unknown) std::fprintf(stderr, "qvxfiler: %s\n", word.c_str());
    return 2;
  }
  filer.altprefix = cmd.altprefix != 0;
  setunattended(cmd.batchmode != 0);
  filer.exitcode = 0;
  if (!cmd.batchmode) requireinteractive();
  // The batch log goes out a line at a time: cron's mail or a log file gets
  // it in order with the errors on standard error, and a run ended by a
  // signal loses no line it logged.
  if (cmd.batchmode) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    proc::ignorebrokenpipe();
  }

  // An unattended run that cannot reach the board stops before anything is
  // opened for writing, so no report, list or change list is replaced.
  if (cmd.batchmode) {
    std::string why = boardunreachable(BOARD_CONFERENCES);
    if (!why.empty()) {
      batcherrorf("qvxfiler: %s; nothing was done", why.c_str());
      return 1;
    }
    askconffile = refuseconffile;
  }
  locatefile(defaults.path, sizeof defaults.path);
  startframe(&files, TITLE, SUBTITLE, &filersettings);
  initscale(15, 0xB1, 5);
  if (readconfig(VERSION_FILER, CONFIG_CONFERENCES) != 0) missingconfig("qvxfiler");
  if (conffilelost) {
    leavescreen();
    batcherrorf("qvxfiler: %s; nothing was done",
                filenotreadable("conference data file", mainconfig.confdatafile).c_str());
    return 1;
  }
  if (createsuitefiles(&files, &filersettings) != 0 && cmd.batchmode) filer.exitcode = 1;
  buildmenus();
  if (loaddefaults() != 0 && cmd.batchmode) filer.exitcode = 1;
  if (cmd.nonstop) defaults.work.nonstop = 1;
  countalldirs();
  installhandlers();

  if (cmd.batchmode) retry.retrylimit = cmd.retrylimit;
  // A processing run cut short (killed, power lost, terminal closed) is
  // undone before anything reads the listings; a batch run whose roll-back
  // failed leaves the change list alone for the sysop's Undo.
  int rolledback = rollbackinterrupted();
  if (cmd.batchmode) {
    if (rolledback >= 0 && !retry.retryabort) runbatch(cmd);
  } else {
    runmenu(MENU_MAIN, 331, LAYOUT_LIST);
    if (cmd.startsm) execsysmgr(sysmgrname(cmd.altprefix));
  }
  if (retry.retryabort || retry.refused) filer.exitcode = 1;
  leavescreen();
  // A log lost on a full disk or a closed pipe is a failed run: cron must
  // not take it for a good one.
  if (cmd.batchmode && proc::stdoutlost("qvxfiler", "the log")) filer.exitcode = 1;
  return filer.exitcode;
}
