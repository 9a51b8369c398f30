// Batch words: "/", a keyword of which the first four letters count, and
// parameters each after a ";". Arguments without a slash and unknown words
// are ignored.
#include "sysmgr/cmdline.h"

#include <cctype>
#include <cstring>

#include "lib/field.h"
#include "lib/fileutil.h"

namespace {

std::string upper(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> fields(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t semi = text.find(';', start);
    out.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

}  // namespace

SmCommand parsesmcommand(int argc, const char* const* argv) {
  SmCommand cmd;
  if (argc > 0 && argv[0] && upper(argv[0]).find("RADAD") != std::string::npos) cmd.altprefix = 1;
  if (argc < 2) return cmd;
  // A sibling handing back passes "/QVXSM": that is the menu, not a batch run.
  if (argc == 2 && upper(argv[1]) == "/QVXSM") return cmd;
  cmd.batchmode = 1;
  for (int i = 1; i < argc; i++) {
    std::string a = upper(argv[i]);
    if (a.size() < 5 || a[0] != '/' || a.compare(1, 4, "RETR") != 0) continue;
    size_t colon = a.find(':');
    uint32_t n = colon == std::string::npos ? 0 : decimalvalue(a.c_str() + colon + 1);
    // FFFFh means no limit: a huge count must not wrap into "for ever".
    if (n > 0xFFFEu - 3) n = 0xFFFEu - 3;
    cmd.retrylimit = static_cast<uint16_t>(n + 3);
  }
  for (int i = argc - 1; i >= 1; i--) {
    std::string a = upper(argv[i]);
    if (a.empty() || a[0] != '/') continue;
    std::vector<std::string> f = fields(a.substr(1));
    if (f[0].size() < 4) continue;
    int word = findkeyword(SMKEYWORDS, f[0].substr(0, 4).c_str());
    if (word == 0) continue;
    cmd.steps.push_back(SmStep{word, std::vector<std::string>(f.begin() + 1, f.end())});
  }
  return cmd;
}

std::string siblingname(const char* name, int altprefix) {
  std::string s = name;
  if (altprefix && s.compare(0, 3, "QVX") == 0) s.replace(0, 3, "VOR");
  return s;
}
