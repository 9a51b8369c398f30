// The terminal type check before curses takes the terminal: newterm accepts
// "dumb" and then draws nothing usable, and leaks when the type is unknown.
#include "platform/termcheck.h"

#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace termcheck {

bool usable() {
  int err = 0;
  TERMINAL* before = cur_term;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return false;
  const char* cup = tigetstr("cup");
  bool placescursor = cup && cup != reinterpret_cast<char*>(-1);
  TERMINAL* probe = set_curterm(before);
  if (probe && probe != before) del_curterm(probe);
  return placescursor;
}

}  // namespace termcheck
