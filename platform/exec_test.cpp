#include "platform/exec.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
