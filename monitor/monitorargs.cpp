// Command line and screen geometry of the node monitor.
#include "monitor/monitorargs.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "monitor/noderecord.h"

const char MSG_CMDERROR[] = "\nCommand Line Error!";
const char MSG_OPENERROR[] = "\nUnable to open USERNET.DAT file!";
const char USAGETEXT[] =
    "Command Line Example Below.\n"
    "\n"
    "qvxmoni <usernet.dat> [nn [mm]]\n"
    "\n"
    "   <usernet.dat> = complete drive+path+filename\n"
    "            [nn] = option number of nodes to monitor (max 99)\n"
    "            [mm] = optional maximum lines on screen\n"
    "\n"
    "\n"
    "QVXMONI determines the number of nodes to monitor automatically.  You can\n"
    "use the [nn] parameter to override the default.\n"
    "\n"
    "QVXMONI will automatically use the entire screen if necessary (25, 43 or 50\n"
    "lines depending on screen mode).  You can override the default with the [mm]\n"
    "parameter, but you must supply both [nn] and [mm] to change the screen lines.\n";
const char SCRIPTUSAGE[] =
    "\n"
    "For scripts and monitoring systems (no terminal needed):\n"
    "\n"
    "qvxmoni --once <usernet.dat> [nn]    node table once, as plain text\n"
    "qvxmoni --json <usernet.dat> [nn]    node table once, as a JSON array\n"
    "qvxmoni -h, --help                   this text\n"
    "qvxmoni --version                    the suite's version\n"
    "\n"
    "A switch or parameter not listed here is named on standard error and nothing\n"
    "is done (exit code 2).\n";

namespace {

// A whole signed decimal number; out-of-range values are pinned so that
// the holding to 1..99 still applies.
bool parsenumber(const char* text, int* value) {
  // strtol takes "" as 0 with end at the terminator, so an empty word would otherwise pass as
  // zero.
  if (*text == 0) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  // Trailing text such as "12x" makes the whole word invalid.
  if (*end != 0) return false;
  // Halving the int range keeps later arithmetic such as mm - 1 in pagelinesfor from overflowing;
  // "99999999999" becomes INT_MAX / 2 and is then cut down by the node and line limits.
  if (v > INT_MAX / 2) v = INT_MAX / 2;
  if (v < INT_MIN / 2) v = INT_MIN / 2;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

MonitorArgs parsemonitorargs(int argc, char** argv) {
  MonitorArgs a{};
  a.mode = MM_SCREEN;
  // --help wins wherever it stands, then --version.
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      a.mode = MM_HELP;
      return a;
    }
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], "--version") == 0) {
      a.mode = MM_VERSION;
      return a;
    }
  // A lone "-" and negative numbers are no switches (nn may be negative).
  std::vector<char*> words;
  for (int i = 1; i < argc; i++) {
    const char* w = argv[i];
    // A lone "-" or "-5" counts as a plain word, not a switch.
    bool option = w[0] == '-' && w[1] != 0 && !std::isdigit(static_cast<unsigned char>(w[1]));
    bool known = std::strcmp(w, "--once") == 0 || std::strcmp(w, "--json") == 0;
    // --once and --json count only before any plain word; "qvxmoni path --once" reports "unknown
    // word --once".
    if (option && !(known && words.empty()))
      a.unknown.push_back(std::string("unknown word ") + w);
    else
      words.push_back(argv[i]);
  }
  int count = static_cast<int>(words.size());
  int first = 0;
  int maxargs = 3;  // path, nn, mm
  if (count > 0 && (std::strcmp(words[0], "--once") == 0 || std::strcmp(words[0], "--json") == 0)) {
    // The third character is 'o' for --once and 'j' for --json.
    a.mode = words[0][2] == 'o' ? MM_ONCE : MM_JSON;
    first = 1;
    maxargs = 2;  // path, nn
  }
  count -= first;
  // Words past the allowed count are named; with "--once path 5 7", count is 3, maxargs 2, so
  // words[3] = "7" is reported.
  for (int i = first + maxargs; i < first + count; i++)
    a.unknown.push_back(std::string("unknown parameter ") + words[i]);
  if (count >= 2) {
    if (!parsenumber(words[first + 1], &a.nn))
      a.unknown.push_back(std::string("unknown parameter ") + words[first + 1] + " (nn is a number of nodes)");
    // Set even when parsing failed; such a run ends as MM_UNKNOWN anyway.
    a.nngiven = 1;
  }
  // In --once or --json mode mm is never parsed, because the loop above already named a third
  // word.
  if (count >= 3 && maxargs >= 3) {
    if (!parsenumber(words[first + 2], &a.mm))
      a.unknown.push_back(std::string("unknown parameter ") + words[first + 2] + " (mm is a number of lines)");
    a.mmgiven = 1;
  }
  // Unknown words win over a missing path, so any bad word exits with 2 rather than the command
  // line error.
  if (!a.unknown.empty()) {
    a.mode = MM_UNKNOWN;
    return a;
  }
  if (count < 1) {
    a.mode = MM_CMDERROR;
    return a;
  }
  a.path = words[first];
  return a;
}

int nodecountfor(int64_t filesize, const MonitorArgs& args) {
  // Without nn the count is the number of whole records in the file; int64_t keeps a large file
  // size from overflowing before the clamp.
  int64_t n = args.nngiven ? args.nn : filesize / NODERECSIZE;
  if (n < 1) n = 1;
  if (n > MAXNODES) n = MAXNODES;
  return static_cast<int>(n);
}

int pagelinesfor(int rows, int nodecount, const MonitorArgs& args) {
  // With 25 rows: l = 21, returned as 22; with mm 10, l = 9 and 10 lines; with 5 nodes, l = 4 and
  // 5 lines; with mm 0, l is -1, raised to 0, giving 1 line.
  int l = rows - 4;  // title row, heading row and bottom frame row
  if (args.mmgiven && args.mm - 1 < l) l = args.mm - 1;
  if (nodecount - 1 < l) l = nodecount - 1;
  // An mm of 0 or less would leave no node line at all.
  if (l < 0) l = 0;
  return l + 1;
}
