/// Handing the process over to another program of the suite (DOS exec in
/// overlay mode): the terminal is given back first, then execv replaces us.
#pragma once
#include <string>
#include <vector>

namespace proc {

// Runs the program at the DOS path with argument 0 = its own path and the
// further arguments, replacing this process. Returns -1 only when it could
// not be started; the terminal is then closed.
int execprogram(const char* dospath, const std::vector<std::string>& args);

}  // namespace proc
