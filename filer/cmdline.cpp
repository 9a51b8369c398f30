// Command-line words. Only the first four letters of a word count, so /COLOR,
// /COLORIZE and /colo are one word; anything else is named and refused.
#include "filer/cmdline.h"

#include <cctype>
#include <cstring>
#include <string>

#include "lib/field.h"
#include "lib/fileutil.h"
#include "platform/textutil.h"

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
    "  /LIST[;HTML]   create the files list, with ;HTML also QVXFILES.HTM for the web\n"
    "  /SCAN          scan for duplicate and missing files\n"
    "  /RETRY:n       a file another node holds is tried again three times at once,\n"
    "                 then every 10 seconds; give up with exit code 1 after n of\n"
    "                 those waits (n + 4 tries in all) instead of waiting for ever\n"
    "A word or parameter not listed here is named on standard error and nothing is done.\n"
    "\n"
    "  -h, --help     this text\n"
    "  --version      the suite's version\n"
    "\n"
    "Exit codes: 0 done, 1 a /RETRY limit forced an abort, the board could not be\n"
    "reached or a file could not be read or written, 2 an unknown word or parameter\n"
    "or no terminal for the menus, 3 a key script ran out.\n";

namespace {

// The four letters after the slash, blank-padded as findkeyword compares them.
std::string key4(const char* word) {
  std::string k(word, strnlen(word, 4));
  return k;
}

// The parts of an argument after the slash, split at ";" (empty parts are
// no words).
std::vector<std::string> parts(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 1;
  while (at <= text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

bool digits(const std::string& s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "/RETRY[:n]": the count must be a plain number, or a typo such as
// "/RETRY:l0" would quietly become no retries at all.
void retryword(const std::string& arg, const char* typed, FilerCommand* cmd) {
  size_t colon = arg.find(':');
  std::string count = colon == std::string::npos ? "" : arg.substr(colon + 1);
  if (!digits(count) || arg.find(';') != std::string::npos) {
    cmd->unknown.push_back(std::string("unknown retry count ") +
                           (colon == std::string::npos ? typed : typed + colon + 1) + " in " + typed);
    return;
  }
  uint32_t n = decimalvalue(count.c_str());
  // The limit is 16 bits and FFFFh means "none": a huge count must not wrap
  // round into a tiny limit or into no limit at all.
  if (count.size() > 5 || n > 0xFFFEu - 3) n = 0xFFFEu - 3;
  cmd->retrylimit = uint16_t(n + 3);
}

// Adds the step of a word other than /RETRY, or names what is unknown in it.
void batchword(const std::string& arg, const char* typed, FilerCommand* cmd) {
  std::vector<std::string> words = parts(arg);
  std::vector<std::string> typedwords = parts(typed);
  int key = words.empty() || words[0].size() < 4 ? 0 : findkeyword("COLOLISTSCAN", key4(words[0].c_str()).c_str());
  if (key == 0) {
    cmd->unknown.push_back(std::string("unknown word ") + typed);
    return;
  }
  BatchStep step{key, 0};
  size_t before = cmd->unknown.size();
  for (size_t i = 1; i < words.size(); i++) {
    if (key == BATCH_COLOR && words[i].compare(0, 4, "SORT") == 0)
      step.sort = 1;
    else if (key == BATCH_LIST && words[i] == "HTML")
      step.html = 1;
    else
      cmd->unknown.push_back(std::string(key == BATCH_COLOR ? "unknown sort word " : "unknown parameter ") +
                             typedwords[i] + " in " + typed);
  }
  if (cmd->unknown.size() == before) cmd->steps.push_back(step);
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
    for (int i = 2; i < argc; i++) cmd.unknown.push_back(std::string("unknown word ") + argv[i] + " after /QVXSM");
    return cmd;
  }
  cmd.batchmode = 1;
  // The words run from the last to the first, and so are looked at; what is
  // unknown is named in the order typed.
  std::vector<std::vector<std::string>> unknown(argc);
  for (int i = argc - 1; i >= 1; i--) {
    FilerCommand one;
    if (argv[i][0] != '/') {
      one.unknown.push_back(std::string("unknown word ") + argv[i]);
    } else {
      cmd.nonstop = 1;
      std::string arg = upper(argv[i]);
      if (arg.compare(1, 4, "RETR") == 0) {
        one.retrylimit = cmd.retrylimit;
        retryword(arg, argv[i], &one);
        cmd.retrylimit = one.retrylimit;
      } else {
        batchword(arg, argv[i], &one);
      }
    }
    cmd.steps.insert(cmd.steps.end(), one.steps.begin(), one.steps.end());
    unknown[size_t(i)] = one.unknown;
  }
  for (const auto& words : unknown) cmd.unknown.insert(cmd.unknown.end(), words.begin(), words.end());
  return cmd;
}

const char* sysmgrname(int altprefix) { return altprefix ? "VORSM.EXE" : "QVXSM.EXE"; }
