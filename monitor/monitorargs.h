/// The node monitor's command line: the node status file, how many nodes to
/// watch and how many screen lines to use, plus the switches for scripts
/// (--once, --json, --help, --version), and the geometry that follows from them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum MonitorMode { MM_SCREEN, MM_ONCE, MM_JSON, MM_HELP, MM_VERSION, MM_CMDERROR, MM_UNKNOWN };

struct MonitorArgs {
  int mode;
  const char* path;  // USERNET.DAT as given
  int nn;            // number of nodes, when nngiven
  int nngiven;
  int mm;            // maximum node lines, when mmgiven
  int mmgiven;
  // MM_UNKNOWN: what is not known here ("unknown word --jsno"), one message
  // per word; such a run does nothing, so a mistyped switch in a script is
  // never taken for another job.
  std::vector<std::string> unknown;
};

MonitorArgs parsemonitorargs(int argc, char** argv);

extern const char MSG_CMDERROR[];   // "\nCommand Line Error!"
extern const char MSG_OPENERROR[];  // "\nUnable to open USERNET.DAT file!"
extern const char USAGETEXT[];      // "Command Line Example Below. ..."
extern const char SCRIPTUSAGE[];    // the script switches, for --help

// Node count N: nn when given, else whole records in the file; 1 to 99.
int nodecountfor(int64_t filesize, const MonitorArgs& args);
// Node lines P on a screen of `rows` rows: rows - 3, fewer with mm or when
// fewer nodes are watched; never below 1.
int pagelinesfor(int rows, int nodecount, const MonitorArgs& args);
