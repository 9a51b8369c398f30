// The fatal report: a cleared screen, the terminal given back, then the
// module and line on standard output, and exit code 1 through exit() so the
// registered exit routines still run.
#include "lib/fatal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/screen.h"
#include "platform/terminal.h"

void fatalerror(int line, const char* module, const char* message, const char* detail) {
  int err = errno;  // the cause, before the screen calls below touch errno
  if (!module) module = "";
  if (!message) message = "";
  if (!detail) detail = "";
  clearscreen();
  setcursor(0, 0);
  term::render();
  term::close();
  std::printf("FILE: %s, LINE: %d\n", module, line);
  // The message in the runtime's system-error form: "message: reason".
  auto systemerror = [&]() {
    if (*message) std::printf("%s: %s\n", message, std::strerror(err));
    else std::printf("%s\n", std::strerror(err));
  };
  if (*detail && *message) {
    std::printf("(%s) ", detail);
    systemerror();
  } else if (*detail) {
    std::printf("%s\n", detail);
  } else {
    systemerror();
  }
  std::fflush(stdout);
  std::exit(1);
}
