#include "platform/exec.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Output a batch run has logged must reach its file before the program
// that takes over replaces the process.
TEST(Exec, LoggedOutputSurvivesTheHandOver) {
  char tmpl[] = "/tmp/qvx-exec.XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  std::string log = dir + "/run.log";
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(log.c_str(), "w", stdout)) ::_exit(98);
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);  // as when output goes to a file
    std::printf("logged line\n");
    proc::execprogram("/bin/true", {});
    ::_exit(97);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::ifstream in(log);
  std::string got(std::istreambuf_iterator<char>(in), {});
  std::system(("rm -rf '" + dir + "'").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(got, "logged line\n");

  EXPECT_EQ(proc::execprogram("/nonexistent/qvxsm", {}), -1);  // not started: we go on
}

// An outside program gets each argument as it stands: a file name with
// blanks and shell characters is one argument and runs nothing.
TEST(Exec, OutsideProgramsGetTheirArgumentsWholeAndReportHowTheyEnded) {
  char tmpl[] = "/tmp/qvx-spawn.XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  std::string name = dir + "/a b;touch qvx-HACKED";
  std::ofstream(name) << "x";
  EXPECT_EQ(proc::runprogram("test", {"-f", name}), 0);
  EXPECT_EQ(::access("qvx-HACKED", F_OK), -1);
  EXPECT_EQ(proc::runprogram("test", {"-d", name}), 1);
  EXPECT_EQ(proc::runprogram("sh", {"-c", "kill -TERM $$"}), 128 + SIGTERM);
  EXPECT_EQ(proc::runprogram("qvx-no-such-viewer", {name}), -1);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
