#include "platform/brokenpipe.h"

#include <signal.h>

namespace proc {

void ignorebrokenpipe() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace proc
