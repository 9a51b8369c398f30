// Start-up and the ways out shared by the suite's menu programs.
#include "lib/suiteframe.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/colors.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/pathsearch.h"
#include "lib/screen.h"
#include "lib/settings.h"
#include "platform/exec.h"
#include "platform/terminal.h"

// The bare name is copied first so that a failed search restores it, whatever the search left in
// the buffer.
void locatefile(char* name, size_t size) {
  std::string bare = name;
  if (findonpath(name, size) != 0) std::snprintf(name, size, "%s", bare.c_str());
}

// app keeps pointers into files, so the SuiteFiles must outlive the library's use of them. The
// settings are read after libinit and the Initializing line, and only marked as wanted, not
// written.
void startframe(SuiteFiles* files, const char* title, const char* subtitle, Settings* settings) {
  locatefile(files->help, sizeof files->help);
  locatefile(files->colors, sizeof files->colors);
  locatefile(files->settings, sizeof files->settings);
  app.helpfile = files->help;
  app.colorfile = files->colors;
  app.apptitle = title;
  app.appsubtitle = subtitle;
  helpstate.generalhelp = 119;
  libinit();
  printxy(0, 0, "Initializing, please wait...", 0x0F);
  files->settingswanted = loadsettings(settings, files->settings) == 1;
}

// The flag is cleared before the save, so a later call does not write again even after a failure.
// A refused write leaves r as the colour file's result.
int createsuitefiles(SuiteFiles* files, const Settings* settings) {
  int r = createcolorfile();
  if (files->settingswanted) {
    files->settingswanted = false;
    if (savesettings(settings, files->settings, true) != 0 && !writerefused()) r = -1;
  }
  return r;
}

void leavescreen() {
  clearscreen();
  setcursor(0, 0);
  setcursorshape(1);
}

// The screen is cleared and the terminal closed before the message goes to standard error.
void missingconfig(const char* program) {
  clearscreen();
  setcursor(0, 0);
  term::close();
  std::fprintf(stderr, "%s: \"quorvex.dat\" not found in the current directory\n", program);
  std::exit(1);
}

void execsysmgr(const char* name) {
  char path[260];
  std::snprintf(path, sizeof path, "%s", name);
  // The call returns without doing anything when the name is not found or the search gives an
  // empty path.
  if (findonpath(path, sizeof path) != 0 || !path[0]) return;
  // The exit handlers run now, since exec replaces the process without them.
  restorehandlers();
  helpclose();
  clearscreen();
  setcursor(0, 0);
  proc::execprogram(path, {});
}
