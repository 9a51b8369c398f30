// qvxmoni: shows what every node of the board is doing, from USERNET.DAT.
#include <cstdio>
#include <string>

#include "lib/fileio.h"
#include "lib/keyboard.h"
#include "lib/screen.h"
#include "lib/version.h"
#include "monitor/monitorargs.h"
#include "monitor/nodefile.h"
#include "monitor/nodemonitor.h"
#include "monitor/nodereport.h"
#include "platform/brokenpipe.h"
#include "platform/terminal.h"

namespace {

int usageerror(const char* message) {
  std::fputs(message, stderr);
  std::fputs("\a\n\n", stderr);
  std::fputs(USAGETEXT, stderr);
  return 1;
}

int unreadable(int handle) {
  dosclose(handle);
  return usageerror(MSG_OPENERROR);
}

}  // namespace

int main(int argc, char** argv) {
  MonitorArgs args = parsemonitorargs(argc, argv);
  if (args.mode == MM_UNKNOWN) {
    for (const std::string& word : args.unknown) std::fprintf(stderr, "qvxmoni: %s\n", word.c_str());
    return 2;
  }
  if (args.mode == MM_VERSION) {
    std::fputs(versionline("qvxmoni").c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (args.mode == MM_HELP) {
    std::fputs(USAGETEXT, stdout);
    std::fputs(SCRIPTUSAGE, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (args.mode == MM_CMDERROR) return usageerror(MSG_CMDERROR);

  int handle = opennodefile(args.path);
  if (handle < 0) return usageerror(MSG_OPENERROR);
  int64_t size = nodefilesize(handle);
  if (size < 0) return unreadable(handle);
  int nodecount = nodecountfor(size, args);

  // One read before anything is shown: a file that opens but cannot be read
  // (a folder, a failing disk) is as unusable as a missing one.
  static NodeTable table;
  table.count = nodecount;
  if (readnodesfirst(handle, table) < 0) return unreadable(handle);

  if (args.mode == MM_ONCE || args.mode == MM_JSON) {
    proc::ignorebrokenpipe();
    std::string out = args.mode == MM_ONCE ? nodetabletext(table) : nodetablejson(table);
    std::fwrite(out.data(), 1, out.size(), stdout);
    dosclose(handle);
    return proc::stdoutlost("qvxmoni", "the node table") ? 1 : 0;
  }

  requireinteractive();
  // The monitor shows no clock or key-status line of its own.
  lib.clockon = 0;
  lib.statuson = 0;
  lib.frameon = 0;
  term::open();
  int rows = term::terminalrows();
  if (rows < 25) rows = 25;
  if (rows > term::MAXROWS) rows = term::MAXROWS;
  term::setrows(rows);
  videoinit();
  handle = runmonitor(handle, nodecount, pagelinesfor(screenrows(), nodecount, args), args.path);
  dosclose(handle);
  term::close();
  return 0;
}
