/*
 * Makes a write to a closed pipe fail instead of ending the process, and reports lost output at a
 * run's end.
 */
#include "platform/brokenpipe.h"

#include <signal.h>

#include <cstdio>

namespace proc {

void ignorebrokenpipe() { ::signal(SIGPIPE, SIG_IGN); }

bool stdoutlost(const char* program, const char* what) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return false;
  std::fprintf(stderr, "%s: %s could not be written to standard output\n", program, what);
  return true;
}

}  // namespace proc
