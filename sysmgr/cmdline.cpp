// Batch words: "/", a keyword of which the first four letters count, and
// parameters each after a ";". Anything else on the command line is named
// as unknown, so that a mistyped cron word shows up instead of running
// another job or nothing.
#include "sysmgr/cmdline.h"

#include <cctype>
#include <cstring>

#include "lib/field.h"
#include "lib/fileutil.h"
#include "platform/textutil.h"
#include "sysmgr/confadjust.h"
#include "sysmgr/expiration.h"
#include "sysmgr/userpack.h"
#include "sysmgr/usersort.h"

namespace {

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

// The parameter keywords of a word; "" for a word that takes none, nullptr
// for the words that do nothing and so take anything.
const char* paramkeys(int word) {
  switch (word) {
    case SM_PACK: return PACKKEYWORDS;
    case SM_SORT: return SORTKEYWORDS;
    case SM_GROU: return GROUPKEYWORDS;
    case SM_EXPI: return EXPIKEYWORDS;
    case SM_ADJU:
    case SM_COPY: return nullptr;
    default: return "";
  }
}

void checkparams(const SmStep& step, const std::string& arg, std::vector<std::string>* errors) {
  const char* keys = paramkeys(step.word);
  if (!keys) return;
  for (const std::string& p : step.params) {
    if (p.empty()) continue;  // "/PACK;" or ";;": nothing given
    if (p.size() >= 4 && *keys && findkeyword(keys, p.substr(0, 4).c_str()) != 0) continue;
    std::string name = p.substr(0, p.find(':'));
    const char* kind = step.word == SM_SORT ? "sort word" : "parameter";
    errors->push_back("qvxsm: unknown " + std::string(kind) + " " + name + " in " + arg);
  }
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
  for (int i = 1; i < argc; i++) {
    std::string a = upper(argv[i]);
    if (a.empty() || a[0] != '/') {
      cmd.errors.push_back(std::string("qvxsm: unknown argument ") + (argv[i] ? argv[i] : "") +
                           " (batch words begin with /)");
      continue;
    }
    std::vector<std::string> f = fields(a.substr(1));
    if (f[0].compare(0, 4, "RETR") == 0) continue;
    int word = f[0].size() < 4 ? 0 : findkeyword(SMKEYWORDS, f[0].substr(0, 4).c_str());
    if (word == 0) {
      cmd.errors.push_back("qvxsm: unknown word /" + f[0]);
      continue;
    }
    SmStep step{word, std::vector<std::string>(f.begin() + 1, f.end())};
    checkparams(step, a, &cmd.errors);
    cmd.steps.insert(cmd.steps.begin(), step);  // the last argument runs first
  }
  if (!cmd.errors.empty()) cmd.steps.clear();
  return cmd;
}

std::string siblingname(const char* name, int altprefix) {
  std::string s = name;
  if (altprefix && s.compare(0, 3, "QVX") == 0) s.replace(0, 3, "VOR");
  return s;
}
