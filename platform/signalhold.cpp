// Signal holds. Ctrl-C and Ctrl-\ are keys while the terminal is raw, but
// the same signals sent by kill end the program as surely as SIGTERM and
// SIGHUP do; a hold keeps all four waiting.
#include "platform/signalhold.h"

#include <initializer_list>

namespace proc {

SignalHold::SignalHold() {
  sigset_t block;
  sigemptyset(&block);
  for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&block, s);
  sigprocmask(SIG_BLOCK, &block, &saved_);
}

SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace proc
