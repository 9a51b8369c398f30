// Chaining to a sibling program in place of this one.
#include "sysmgr/launcher.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/help.h"
#include "lib/notice.h"
#include "lib/pathsearch.h"
#include "lib/printer.h"
#include "lib/screen.h"
#include "platform/exec.h"
#include "sysmgr/cmdline.h"
#include "sysmgr/sysmgr.h"

// siblingname applies sm.altprefix, and findonpath rewrites path in place. A search failure or an
// empty result shows the name up to its first dot and returns to the caller.
void startsibling(const char* name) {
  std::string program = siblingname(name, sm.altprefix);
  char path[260];
  std::snprintf(path, sizeof path, "%s", program.c_str());
  if (findonpath(path, sizeof path) != 0 || !path[0]) {
    std::string bare = program.substr(0, program.find('.'));
    std::string text = bare + " not found in the current directory or PATH";
    notice(Notice::error, {{16, text.c_str(), clr(2)}});
    return;
  }
  // exec replaces the process without running our exit procedures.
  printclose();
  restorehandlers();
  helpclose();
  clearscreen();
  setcursor(0, 0);
  setcursorshape(1);
  // Control comes back only if the exec failed. The screen and handlers are already torn down by
  // then, so the program exits with 1.
  proc::execprogram(path, {"/QVXSM"});
  std::fprintf(stderr, "qvxsm: cannot start %s\n", path);
  std::exit(1);
}
