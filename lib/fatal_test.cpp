/*
 * Checks the fatal report in child processes, since fatalerror ends the process it runs in.
 * childreport forks, points the child's standard output at a pipe, draws text on a fresh screen
 * and runs the body; the parent reads the pipe to its end, then waits for the exit status. The
 * expected texts cover each shape of report: detail with message, detail alone, and message alone.
 */
#include "lib/fatal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/fileio.h"
#include "lib/screen.h"
#include "platform/terminal.h"

namespace {

// Runs body (which ends in fatalerror) in a child on a screen with text on
// it; returns the child's standard output and sets its exit status.
template <class Body>
std::string childreport(Body body, int* status) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    ::close(fds[0]);
    term::reset();
    videoinit();
    printxy(0, 0, "old screen", 7);
    body();
    // Exit code 9 marks a body that returned; every test expects 1.
    _exit(9);  // fatalerror returned
  }
  ::close(fds[1]);
  // Reading runs to end-of-file, which only comes once the parent's own write end is closed and
  // the child has exited.
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  waitpid(pid, status, 0);
  return out;
}

std::string report(int line, const char* module, const char* message, const char* detail, int err,
                   int* status) {
  return childreport(
      [&] {
        // errno is set just before the call since fatalerror takes it as the cause first thing.
        errno = err;
        fatalerror(line, module, message, detail);
      },
      status);
}

TEST(FatalError, ReportsModuleLineAndCause) {
  struct Case {
    int line;
    const char* module;
    const char* message;
    const char* detail;
    int err;
    std::string expected;
  } cases[] = {
      {319, "datafile", "unable to open", "quorvex.dat", EACCES,
       "FILE: datafile, LINE: 319\n(quorvex.dat) unable to open: Permission denied\n"},
      {49, "inputnum", "", "(inputnum) VarType Error", 0,
       "FILE: inputnum, LINE: 49\n(inputnum) VarType Error\n"},
      {175, "virtual", "insufficient memory for virtual memory table", "", ENOMEM,
       "FILE: virtual, LINE: 175\ninsufficient memory for virtual memory table: Cannot allocate memory\n"},
  };
  for (const Case& c : cases) {
    int status = 0;
    std::string out = report(c.line, c.module, c.message, c.detail, c.err, &status);
    EXPECT_EQ(out, c.expected);
    // A normal exit with status 1 shows the report ended through exit(), not through a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

// The configuration file held by a node: the report names the access error
// the failed open left behind.
TEST(FatalError, NamesTheCauseOfAFailedOpen) {
  char tmpl[] = "/tmp/qvx-fatal.XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  std::string file = dir + "/quorvex.dat";
  std::fclose(std::fopen(file.c_str(), "w"));
  // The parent holds the file with deny-all sharing so the child's open fails and leaves its own
  // errno.
  int held = dosopen(file.c_str(), OPEN_RDWR | SH_DENYALL);
  ASSERT_GT(held, 0);
  int status = 0;
  std::string out = childreport(
      [&] {
        errno = 0;
        // A successful open returns from the body, so the child exits with 9 and the status check
        // fails.
        if (dosopen(file.c_str(), OPEN_READ | SH_DENYNONE) >= 0) return;
        fatalerror(319, "datafile", "unable to open", "quorvex.dat");
      },
      &status);
  dosclose(held);
  std::system(("rm -rf '" + dir + "'").c_str());
  EXPECT_EQ(out, "FILE: datafile, LINE: 319\n(quorvex.dat) unable to open: Permission denied\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

TEST(FatalError, ClearsTheScreenFirst) {
  // The exit routine runs after fatalerror and writes to standard error, where the matcher looks
  // for "cleared".
  EXPECT_EXIT(
      {
        term::reset();
        videoinit();
        printxy(0, 0, "old screen", 0x1F);
        atexit([] {
          // Exit routines still run and see a cleared screen.
          bool clear = videomemory()[0] == ' ' && videomemory()[1] == 0x07 && cursorcol() == 0;
          fprintf(stderr, clear ? "cleared\n" : "not cleared\n");
        });
        fatalerror(61, "scrninpt", "memory error", "initquest");
      },
      ::testing::ExitedWithCode(1), "^cleared");
}

}  // namespace
