/// Holding off the signals that end a program from outside (SIGINT, SIGQUIT,
/// SIGTERM, SIGHUP) while something must run to its end: a sequence of
/// renames, or test files that must be removed again. They wait, and arrive
/// when the hold ends.
#pragma once
#include <signal.h>

namespace proc {

// While one lives the signals wait. Holds nest: only the outermost one lets
// them through.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace proc
