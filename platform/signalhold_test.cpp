#include "platform/signalhold.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t arrived = 0;
void count(int) { arrived = arrived + 1; }

// A signal raised during a hold arrives when the last of nested holds ends,
// not before; the mask the program had before is back afterwards.
TEST(SignalHoldTest, SignalsWaitForTheOutermostHold) {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    struct sigaction sa = {}, old;
    sa.sa_handler = count;
    sigemptyset(&sa.sa_mask);
    ASSERT_EQ(sigaction(sig, &sa, &old), 0);
    arrived = 0;
    {
      proc::SignalHold outer;
      {
        proc::SignalHold inner;
        raise(sig);
        EXPECT_EQ(arrived, 0) << sig;
      }
      EXPECT_EQ(arrived, 0) << sig;
    }
    EXPECT_EQ(arrived, 1) << sig;
    sigset_t now;
    sigprocmask(SIG_SETMASK, nullptr, &now);
    EXPECT_FALSE(sigismember(&now, sig)) << sig;
    sigaction(sig, &old, nullptr);
  }
}

}  // namespace
