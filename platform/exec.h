/// Handing the process over to another program of the suite (DOS exec in
/// overlay mode): the terminal is given back first, then execv replaces us.
/// Also running an outside program and waiting for it (DOS spawn), with the
/// terminal lent to it meanwhile.
#pragma once
#include <spawn.h>

#include <string>
#include <vector>

namespace proc {

// Runs the program at the DOS path with argument 0 = its own path and the
// further arguments, replacing this process. Returns -1 only when it could
// not be started; the terminal is then closed.
int execprogram(const char* dospath, const std::vector<std::string>& args);

// Runs program (looked up along PATH unless it holds a "/") with the
// arguments, each passed as it stands: no shell sees them. The terminal is
// handed over while it runs and taken back, screen redrawn, when it ends.
// Returns its exit status, 128 + the signal that ended it, or -1 when it
// could not be started.
int runprogram(const std::string& program, const std::vector<std::string>& args);

// Spawn attributes for an outside program (viewer, editor, print command):
// the break, hang-up, pipe and stop signals back at their defaults and none
// blocked, whatever this program does with them, so Ctrl-C reaches it as it
// would from the shell. It stays in this program's process group, the one
// the terminal sends its keys' signals to. Destroy with
// posix_spawnattr_destroy.
void outsideattributes(posix_spawnattr_t* attr);

}  // namespace proc
