// Command-line words. Only the first four letters of a word count, so /COLOR,
// /COLORIZE and /colo are one word; arguments without a slash are ignored.
#include "filer/cmdline.h"

#include <cctype>
#include <cstring>
#include <string>

#include "lib/field.h"
#include "lib/fileutil.h"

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

void batchword(const std::string& arg, FilerCommand* cmd) {
  std::string text = arg.substr(1);
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  char* word = nextpathdir(buf.data());
  if (!word) return;
  int key = findkeyword("COLOLISTSCAN", key4(word).c_str());
  if (key == 0) return;
  BatchStep step{key, 0};
  if (key == BATCH_COLOR)
    while (char* next = nextpathdir(nullptr))
      if (std::strncmp(next, "SORT", 4) == 0) step.sort = 1;
  cmd->steps.push_back(step);
}

}  // namespace

FilerCommand parsecommandline(int argc, const char* const* argv) {
  FilerCommand cmd;
  if (argc > 0 && argv[0] && upper(argv[0]).find("ZOVUDODU") != std::string::npos)
    cmd.altprefix = 1;
  if (argc < 2) return cmd;
  if (std::strcmp(argv[1], "/QVXSM") == 0) {
    cmd.startsm = 1;
    return cmd;
  }
  cmd.batchmode = 1;
  for (int i = argc - 1; i >= 1; i--) {
    if (argv[i][0] != '/') continue;
    cmd.nonstop = 1;
    retryword(upper(argv[i]), &cmd);
  }
  for (int i = argc - 1; i >= 1; i--)
    if (argv[i][0] == '/') batchword(upper(argv[i]), &cmd);
  return cmd;
}

const char* sysmgrname(int altprefix) { return altprefix ? "VORSM.EXE" : "QVXSM.EXE"; }
