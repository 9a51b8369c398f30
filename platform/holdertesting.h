/// For tests of sharing and record locks: a second process that holds files
/// the way a board node does, until the test lets it go.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

struct Child {
  pid_t pid;
  int release;
};

// Runs fn in a child process, which holds its files until the parent says
// so: the parent gets a pipe to release it. fn says whether it got them.
template <class F>
Child holder(F fn) {
  int ready[2], release[2];
  EXPECT_EQ(::pipe(ready), 0);
  EXPECT_EQ(::pipe(release), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    char ok = fn() ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    char c;
    while (::read(release[0], &c, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char ok = 0;
  EXPECT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, 'y');
  ::close(ready[0]);
  return {pid, release[1]};
}

// Lets the child go and checks that it ended well.
inline void finish(Child c) {
  ::close(c.release);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
