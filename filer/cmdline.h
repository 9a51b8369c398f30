/// The filer's command line: interactive, interactive with a return to the
/// system manager ("/QVXSM"), or unattended batch words carried out from the
/// last argument to the first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Batch words by their place in the keyword string "COLOLISTSCAN".
enum BatchWord : int { BATCH_COLOR = 1, BATCH_LIST = 2, BATCH_SCAN = 3 };

struct BatchStep {
  int word;
  int sort;  // BATCH_COLOR: sort before colorizing
  int html = 0;  // BATCH_LIST: the web page beside the list
};

struct FilerCommand {
  int batchmode = 0;
  int startsm = 0;      // first argument "/QVXSM": exec the system manager at the end
  int altprefix = 0;    // argument 0 names a ZOVUDODU copy: the manager is "VORSM"
  int nonstop = 0;      // some argument began with "/"
  uint16_t retrylimit = 0xFFFF;
  std::vector<BatchStep> steps;  // in the order they run
  int help = 0;                  // --help or -h: usage on standard output, nothing else
  int version = 0;               // --version
  // What the program does not know, one message per word ("unknown word
  // /COLR"), in the order typed: a run with any of them does nothing, so a
  // mistyped cron word never runs another job.
  std::vector<std::string> unknown;
};

FilerCommand parsecommandline(int argc, const char* const* argv);

// The usage text of --help.
extern const char FILERUSAGE[];

// "QVXSM.EXE", or "VORSM.EXE" for the ZOVUDODU copy.
const char* sysmgrname(int altprefix);
