/*
 * Checks that a terminating signal removes tracked work files. A forked child makes a record store
 * whose only record spills to virtdisk.$$$, writes two DIR files and a plain file, tracks both DIR
 * files and untracks one, then signals readiness through a pipe and sleeps. The parent sends
 * SIGTERM, and on a second pass SIGHUP, then expects exit code 128 + sig, both spill files and the
 * still-tracked DIR1.$$$ gone, and the untracked DIR2.$$$ and the untracked KEEP.TXT kept.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "lib/fileio.h"
#include "lib/openfiles.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

namespace {

bool exists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }

// A batch run ended by SIGTERM or SIGHUP leaves no spill file of its record
// store and no half-written replacement behind; finished files stay.
TEST(WorkFiles, TerminationRemovesTrackedWorkFiles) {
  for (int sig : {SIGTERM, SIGHUP}) {
    char tmpl[] = "/tmp/qvx-workfiles.XXXXXX";
    std::string dir = ::mkdtemp(tmpl);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      if (::chdir(dir.c_str()) != 0) ::_exit(2);
      dos::reset();
      installhandlers();
      // A 1 KB budget is below the reserve of 16 * 128 + 1024 = 3072 bytes, so the first record
      // already goes to the work file.
      setenv("QVX_STORE_KB", "1", 1);  // the record spills: the work file exists
      vopen(100, 16);
      char rec[16] = "record";
      if (vstore(0, rec) != 0) ::_exit(2);
      std::ofstream(dir + "/DIR1.$$$") << "half a listing";
      std::ofstream(dir + "/DIR2.$$$") << "put in place";
      std::ofstream(dir + "/KEEP.TXT") << "kept";
      trackworkfile((dir + "/DIR1.$$$").c_str());
      trackworkfile((dir + "/DIR2.$$$").c_str());
      // Untracking stands for a replacement already put in place, which the signal must spare.
      untrackworkfile((dir + "/DIR2.$$$").c_str());
      // The parent checks and signals only after this byte, so the kill cannot land before the
      // files exist.
      if (::write(ready[1], "y", 1) != 1) ::_exit(2);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char y = 0;
    ASSERT_EQ(::read(ready[0], &y, 1), 1);
    ::close(ready[0]);
    ASSERT_TRUE(exists(dir + "/virtdisk.$$$"));
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    EXPECT_FALSE(exists(dir + "/virtdisk.$$$")) << sig;
    EXPECT_FALSE(exists(dir + "/virtdlte.$$$")) << sig;
    EXPECT_FALSE(exists(dir + "/DIR1.$$$")) << sig;
    EXPECT_TRUE(exists(dir + "/DIR2.$$$")) << sig;
    EXPECT_TRUE(exists(dir + "/KEEP.TXT")) << sig;
    std::system(("rm -rf '" + dir + "'").c_str());
  }
}

}  // namespace
