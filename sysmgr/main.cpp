// qvxsm: the system manager, the suite's front door: users file upkeep and
// the launcher of the other programs, interactive or with batch words.
#include <cstdio>
#include <cstring>

#include "helpsig.h"
#include "lib/keyboard.h"
#include "lib/version.h"
#include "platform/brokenpipe.h"
#include "sysmgr/cmdline.h"
#include "sysmgr/sysmgr.h"

namespace {

const char USAGE[] =
    "usage: qvxsm [/WORD[;PARAM...] ...] [/RETRY:n]\n"
    "\n"
    "Without arguments qvxsm shows its Main Menu. Run from the board's folder\n"
    "(the one holding quorvex.dat).\n"
    "\n"
    "Batch words (first four letters count; carried out last to first):\n"
    "  /INDE      make the users file name indexes\n"
    "  /PACK[;REMO;DAYS:n;SINC:date;EXPD:date;KEEP:n;LOCK;PRIN]  pack the users file\n"
    "  /SORT[;NAME|PASS|DATA|HOME|EXPD|USER|SYSO|CITY|SECU|TIME|DLFI|UPFI|FRAT|\n"
    "        DLBY|UPBY|BRAT;REVE|PRIR;SECR]  sort the users file\n"
    "  /GROU;INSE|REMO;FIRS:n;LAST:n[;MAIN;EXPI;SCAN;RESE];LOWS:n;HIGH:n\n"
    "        insert or remove a group of conferences\n"
    "  /EXPI;[NORM|EXPI;]LOWS:n;HIGH:n;DATE:mm-dd-yy|DAYS:n[;PRIN]  expiration dates\n"
    "  /STAN      standardize phone formats\n"
    "  /ADJU /COPY                    accepted, do nothing\n"
    "  /RETRY:n   a file another node holds is tried again three times at once,\n"
    "             then every 10 seconds; give up with exit code 1 after n of those\n"
    "             waits (n + 4 tries in all) instead of waiting for ever\n"
    "\n"
    "Exit codes: 0 done; 1 an operation failed or was abandoned, or the board\n"
    "could not be reached; 2 an unknown word or parameter (nothing is done), or\n"
    "no terminal for an interactive run; 3 a key script ran out.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(USAGE, stdout);
      return 0;
    }
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(versionline("qvxsm").c_str(), stdout);
    return 0;
  }
  // A wrong word anywhere stops the whole run before anything is touched.
  SmCommand cmd = parsesmcommand(argc, argv);
  if (!cmd.errors.empty()) {
    for (const std::string& e : cmd.errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::fputs("qvxsm: nothing was done (qvxsm --help lists the words)\n", stderr);
    return 2;
  }
  // A log reader that went away must not kill a rewrite halfway: the
  // write fails instead, and the run says so at its end.
  if (cmd.batchmode) proc::ignorebrokenpipe();
  app.helpsignature = helpsignature;
  int rc = smmain(argc, argv);
  if (cmd.batchmode && proc::stdoutlost("qvxsm", "the log") && rc == 0) rc = 1;
  return rc;
}
