// Command-line words. Only the first four letters of a word count, so /COLOR,
// /COLORIZE and /colo are one word; arguments without a slash are ignored.
#include "filer/cmdline.h"

#include <cctype>
#include <cstring>
#include <string>

#include "lib/field.h"
#include "lib/fileutil.h"

const char FILERUSAGE[] =
    "Usage: qvxfiler [/QVXSM | batch words...]\n"
    "Maintains the board's DIR files. Run it in the board's home, where quorvex.dat lies.\n"
    "\n"
    "Without arguments the menus are shown (a terminal of at least 80x25 is needed).\n"
    "  /QVXSM         return to the system manager when the main menu is left\n"
    "\n"
    "Batch words run unattended, from the last argument to the first, logging to\n"
    "standard output (only the first four letters of a word count):\n"
    "  /COLOR[;SORT]  colorize every DIR file, sorting it first with ;SORT\n"
    "  /LIST          create the files list\n"
    "  /SCAN          scan for duplicate and missing files\n"
    "  /RETRY:n       give up on a file another node holds after n more tries\n"
    "                 (exit code 1) instead of asking\n"
    "Other words are ignored and named on standard error.\n"
    "\n"
    "  -h, --help     this text\n"
    "  --version      the suite's version\n"
    "\n"
    "Exit codes: 0 done, 1 a /RETRY limit forced an abort or quorvex.dat is missing\n"
    "or of another version, 2 no terminal for the menus.\n";

namespace {

std::string upper(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The four letters after the slash, blank-padded as findkeyword compares them.
std::string key4(const char* word) {
  std::string k(word, strnlen(word, 4));
  return k;
}

void retryword(const std::string& arg, FilerCommand* cmd) {
  if (arg.compare(1, 4, "RETR") != 0) return;
  size_t colon = arg.find(':');
  uint32_t n = colon == std::string::npos ? 0 : decimalvalue(arg.c_str() + colon + 1);
  // The limit is 16 bits and FFFFh means "none": a huge or negative count
  // must not wrap round into a tiny limit or into no limit at all.
  if (n > 0xFFFEu - 3) n = 0xFFFEu - 3;
  cmd->retrylimit = uint16_t(n + 3);
}

// Adds the word's step; false when the word, or a word after its ";", does
// nothing.
bool batchword(const std::string& arg, FilerCommand* cmd) {
  std::string text = arg.substr(1);
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  char* word = nextpathdir(buf.data());
  int key = word ? findkeyword("COLOLISTSCAN", key4(word).c_str()) : 0;
  if (key == 0) return arg.compare(1, 4, "RETR") == 0;
  BatchStep step{key, 0};
  bool stray = false;
  while (char* next = nextpathdir(nullptr)) {
    if (key == BATCH_COLOR && std::strncmp(next, "SORT", 4) == 0)
      step.sort = 1;
    else
      stray = true;
  }
  cmd->steps.push_back(step);
  return !stray;
}

}  // namespace

FilerCommand parsecommandline(int argc, const char* const* argv) {
  FilerCommand cmd;
  if (argc > 0 && argv[0] && upper(argv[0]).find("ZOVUDODU") != std::string::npos)
    cmd.altprefix = 1;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) cmd.help = 1;
    if (std::strcmp(argv[i], "--version") == 0) cmd.version = 1;
  }
  if (cmd.help || cmd.version || argc < 2) return cmd;
  if (std::strcmp(argv[1], "/QVXSM") == 0) {
    cmd.startsm = 1;
    for (int i = 2; i < argc; i++) cmd.ignored.push_back(argv[i]);
    return cmd;
  }
  cmd.batchmode = 1;
  for (int i = argc - 1; i >= 1; i--) {
    if (argv[i][0] != '/') continue;
    cmd.nonstop = 1;
    retryword(upper(argv[i]), &cmd);
  }
  std::vector<bool> known(argc, false);
  for (int i = argc - 1; i >= 1; i--)
    if (argv[i][0] == '/') known[i] = batchword(upper(argv[i]), &cmd);
  // Named in the order typed, though the words run from the last.
  for (int i = 1; i < argc; i++)
    if (!known[i]) cmd.ignored.push_back(argv[i]);
  return cmd;
}

const char* sysmgrname(int altprefix) { return altprefix ? "VORSM.EXE" : "QVXSM.EXE"; }
