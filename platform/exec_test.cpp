#include "platform/exec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/printdest.h"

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

// The signal state an outside program starts in, as the kernel shows it:
// "SigIgn" and "SigBlk" of its status.
uint64_t statusmask(const std::string& status, const char* field) {
  std::ifstream in(status);
  std::string line, key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.compare(0, key.size(), key) == 0) return std::stoull(line.substr(key.size()), nullptr, 16);
  ADD_FAILURE() << "no " << field << " in " << status;
  return ~uint64_t{0};
}

// Viewers, editors and print commands start as from the shell although this
// program ignores the break keys, and blocks others while it renames: Ctrl-C
// and a hang-up reach them.
TEST(Exec, OutsideProgramsStartWithDefaultSignals) {
  char tmpl[] = "/tmp/qvx-signals.XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  std::string script = dir + "/dump.sh", status = dir + "/status";
  std::ofstream(script) << "#!/bin/sh\nexec cat /proc/self/status > '" << status << "'\n";
  ::chmod(script.c_str(), 0755);
  // The print command reads its page first: one that ended before the page
  // was written would fail the job, however quickly it ran.
  std::string printscript = dir + "/print.sh";
  std::ofstream(printscript) << "#!/bin/sh\ncat >/dev/null\nexec cat /proc/self/status > '" << status << "'\n";
  ::chmod(printscript.c_str(), 0755);

  struct sigaction ign = {}, old[4];
  ign.sa_handler = SIG_IGN;
  const int ignored[4] = {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP};
  for (int i = 0; i < 4; i++) sigaction(ignored[i], &ign, &old[i]);
  sigset_t block, oldmask;
  sigemptyset(&block);
  sigaddset(&block, SIGTERM);
  sigaddset(&block, SIGHUP);
  sigprocmask(SIG_BLOCK, &block, &oldmask);

  uint64_t wanted = 0;
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP}) wanted |= uint64_t{1} << (sig - 1);
  ASSERT_EQ(proc::runprogram(script, {}), 0);
  EXPECT_EQ(statusmask(status, "SigIgn") & wanted, 0u) << "viewer";
  EXPECT_EQ(statusmask(status, "SigBlk"), 0u) << "viewer";
  ::unlink(status.c_str());
  ::setenv("QVX_PRINTER", printscript.c_str(), 1);
  EXPECT_EQ(proc::printjob("page\r\n", 6), 0);
  ::unsetenv("QVX_PRINTER");
  EXPECT_EQ(statusmask(status, "SigIgn") & wanted, 0u) << "print command";
  EXPECT_EQ(statusmask(status, "SigBlk"), 0u) << "print command";

  sigprocmask(SIG_SETMASK, &oldmask, nullptr);
  for (int i = 0; i < 4; i++) sigaction(ignored[i], &old[i], nullptr);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
