// Exec of a sibling program: no shell is involved, so no name can inject a
// command; the terminal is restored before the new program takes it over.
#include "platform/exec.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/dosfs.h"
#include "platform/programdir.h"
#include "platform/terminal.h"

namespace proc {

int execprogram(const char* dospath, const std::vector<std::string>& args) {
  std::string host = dos::hostpath(dospath);
  // A bare program name that is not in the current folder names the sibling
  // installed beside this program.
  if (::access(host.c_str(), X_OK) != 0 && !std::strpbrk(dospath, "\\/:")) {
    std::string name = dospath;
    std::string beside = besideprogram(name.c_str());
    if (beside.empty() && name.size() > 4) beside = besideprogram(name.substr(0, name.size() - 4).c_str());
    if (!beside.empty()) host = beside;
  }
  std::vector<char*> argv;
  argv.push_back(host.data());
  std::vector<std::string> copy(args);
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  term::close();
  // Lines a run has logged but not yet written out would vanish with us.
  std::fflush(nullptr);
  ::execv(host.c_str(), argv.data());
  return -1;
}

}  // namespace proc
