// The users file lock, the rotation through the backup and Undo, proven
// with a node holding the file, a full disk and a stop at every changing call.
#include "sysmgr/usersfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <cstring>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "sysmgr/smtesting.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/faultpoint.h"
#include "platform/safereplace.h"
#include "sysmgr/sysmgr.h"
#include "sysmgr/userpack.h"
#include "sysmgr/usersort.h"

namespace {

class UsersFile : public UsersBoard {
 protected:
  // n records whose bytes all tell the record and a generation apart.
  static std::string users(int n, char generation) {
    std::string s;
    for (int i = 0; i < n; i++) {
      std::string rec(USERRECSIZE, generation);
      std::snprintf(&rec[0], 26, "USER %06d", i);
      rec[10] = ' ';
      s += rec;
    }
    return s;
  }
};

// Every byte from offset 300 on becomes the next generation's letter.
int nextgeneration(UserRecord* rec, long) {
  for (int i = 300; i < USERRECSIZE; i++) rec->raw[i] = static_cast<uint8_t>(rec->raw[i] + 1);
  return 0;
}
int failat3(UserRecord* rec, long recno) { return recno == 3 ? -1 : nextgeneration(rec, recno); }

std::string generation(const std::string& file, char g) {
  std::string s = file;
  for (size_t r = 0; r < s.size(); r += USERRECSIZE)
    for (int i = 300; i < USERRECSIZE; i++) s[r + i] = g;
  return s;
}

TEST_F(UsersFile, RewriteRotatesThroughTheBackupOrLeavesEverythingAsItWas) {
  const std::string a = users(40, 'a');
  mkfile("USERS", a);
  mkfile("USERS.bak", "old backup");
  mkfile("USERS.tmp", std::string(100000, 'x'));  // left over: replaced, not extended
  ASSERT_EQ(lockusers("Test"), 40);
  EXPECT_NE(row(7).find("Successful LOCK:  All nodes will be forced to stay down during operation"),
            std::string::npos);
  ASSERT_EQ(rewriteusers(1, 0, nextgeneration), 0);
  std::string b = slurp("USERS");
  EXPECT_EQ(b.substr(0, USERRECSIZE), a.substr(0, USERRECSIZE));  // keep-first
  EXPECT_EQ(b.substr(USERRECSIZE), generation(a, 'b').substr(USERRECSIZE));
  EXPECT_EQ(slurp("USERS.bak"), a);
  EXPECT_FALSE(exists("USERS.tmp"));
  EXPECT_FALSE(exists("USERS.bak$"));
  EXPECT_EQ(dos::handlesinuse(), 0);

  // A change that fails: nothing rotates, the work file goes.
  ASSERT_EQ(lockusers(""), 40);
  EXPECT_EQ(rewriteusers(0, 0, failat3), -1);
  EXPECT_EQ(slurp("USERS"), b);
  EXPECT_EQ(slurp("USERS.bak"), a);
  EXPECT_FALSE(exists("USERS.tmp"));

  // Without a backup yet, and with an empty users file.
  ::unlink((root + "/USERS.bak").c_str());
  mkfile("USERS", "");
  ASSERT_EQ(lockusers(""), 0);
  EXPECT_EQ(rewriteusers(0, 0, nextgeneration), 0);
  EXPECT_EQ(slurp("USERS"), "");
  EXPECT_TRUE(exists("USERS.bak"));
}

TEST_F(UsersFile, ANodeHoldingTheFileMakesTheLockFailCleanly) {
  mkfile("USERS", users(3, 'a'));
  // A running node: the file open for reading and writing, deny none.
  int node = dos::open((root + "/USERS").c_str(), 0x42);
  ASSERT_GE(node, 0);
  retry.retrylimit = 4;
  EXPECT_EQ(lockusers("Pack Users File"), -1);
  EXPECT_NE(row(7).find("LOCK FAILED:  All nodes must be down before proceeding"), std::string::npos);
  dos::close(node);
  EXPECT_EQ(slurp("USERS"), users(3, 'a'));
  EXPECT_FALSE(exists("USERS.tmp"));
}

TEST_F(UsersFile, AFullDiskLeavesUsersFileAndBackupIntact) {
  const std::string a = users(500, 'a');  // 200,000 bytes
  mkfile("USERS", a);
  mkfile("USERS.bak", "backup");
  pid_t pid = ::fork();
  if (pid == 0) {
    // The disk holds 100,000 more bytes: the work file cannot get its room.
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    retry.retrylimit = 3;
    if (lockusers("") != 500) ::_exit(2);
    ::_exit(rewriteusers(0, 0, nextgeneration) == -1 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(slurp("USERS"), a);
  EXPECT_EQ(slurp("USERS.bak"), "backup");
  EXPECT_FALSE(exists("USERS.tmp"));
}

TEST_F(UsersFile, SigkillAnywhereInARewriteLeavesAWholeUsersFile) {
  // The run stops dead at each changing call in turn, from the first to the
  // last: every phase is struck, reading, writing, flushing, the renames.
  const int n = 40;
  std::string gen[3] = {users(n, 'a'), "", ""};
  gen[1] = generation(gen[0], 'b');
  gen[2] = generation(gen[0], 'c');
  int oldkept = 0, newtaken = 0;
  bool finished = false;
  for (int stop = 1; !finished && stop < 10000; stop++) {
    SCOPED_TRACE("stopped at changing call " + std::to_string(stop));
    mkfile("USERS", gen[1]);
    mkfile("USERS.bak", gen[0]);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("QVX_FAULTSTOP", std::to_string(stop).c_str(), 1);
      proc::faultreset();
      if (lockusers("") != n) ::_exit(2);
      ::_exit(rewriteusers(0, 0, nextgeneration) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A stop past the last call: the run went through.
    finished = !WIFSIGNALED(status);
    if (finished) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }
    std::string u = slurp("USERS");
    ASSERT_TRUE(u == gen[1] || u == gen[2]) << "users file of " << u.size() << " bytes";
    ASSERT_FALSE(dos::samefile("D:\\USERS", "D:\\USERS.bak"));
    // The next lock finishes what the stop cut short.
    ASSERT_EQ(lockusers(""), n);
    unlockusers();
    ASSERT_EQ(slurp("USERS"), u);
    std::string b = slurp("USERS.bak");
    if (u == gen[1]) {
      oldkept++;
      // The backup is the one before, or already the file it replaces.
      ASSERT_TRUE(b == gen[0] || b == gen[1]);
    } else {
      newtaken++;
      ASSERT_TRUE(b == gen[1]);
    }
    // What a run left over is cleared by the next start; here every file is
    // simply made anew.
    for (const char* f : {"USERS", "USERS.bak", "USERS.tmp", "USERS.tmp$", "USERS.bak$"})
      ::unlink((root + "/" + f).c_str());
  }
  ASSERT_TRUE(finished) << "the rewrite never ran to its end";
  EXPECT_GT(oldkept, 0);
  EXPECT_GT(newtaken, 1) << "no stop struck after the new file took its name";
}

TEST_F(UsersFile, UndoExchangesUsersFileAndBackupOrRefuses) {
  const std::string a = users(5, 'a'), b = users(7, 'b');
  mkfile("USERS", a);
  mkfile("USERS.bak", b);
  const char* why = nullptr;
  ASSERT_EQ(lockusers(""), 5);
  ASSERT_EQ(swapbackup(&why), 0) << why;
  unlockusers();
  EXPECT_EQ(slurp("USERS"), b);
  EXPECT_EQ(slurp("USERS.bak"), a);
  ASSERT_EQ(lockusers(""), 7);
  ASSERT_EQ(swapbackup(&why), 0) << why;
  unlockusers();
  EXPECT_EQ(slurp("USERS"), a);
  EXPECT_EQ(slurp("USERS.bak"), b);

  struct {
    const char* backup;  // nullptr: none
    const char* reason;
  } refused[] = {
      {nullptr, "There is no backup file"},
      {"", "The backup file is empty"},
      {"x", "The backup file holds no whole user record"},
  };
  ASSERT_EQ(lockusers(""), 5);
  for (const auto& r : refused) {
    ::unlink((root + "/USERS.bak").c_str());
    if (r.backup) mkfile("USERS.bak", r.backup);
    EXPECT_EQ(swapbackup(&why), -1);
    EXPECT_STREQ(why, r.reason);
    EXPECT_EQ(slurp("USERS"), a);
    if (r.backup) {
      EXPECT_EQ(slurp("USERS.bak"), r.backup);
    }
  }
}

// Writes into the users file in place, as the editor and the nodes do.
void editinplace(const std::string& path) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(5);
  f.put('#');
}

TEST_F(UsersFile, AStopAtAnyStepOfARotationOrUndoLeavesTwoFilesThatTheNextLockPutsRight) {
  // Generations: a the backup before, b the users file before, c the new one.
  const int n = 30;
  const std::string gen[3] = {users(n, 'a'), generation(users(n, 'a'), 'b'), generation(users(n, 'a'), 'c')};
  struct {
    const char* points;  // QVX_FAULTPOINT of the run
    int undo;            // Undo instead of a rewrite
    int killed;
    int users, backup;             // generation after the stop (-1: no file)
    int usershealed, backuphealed;  // after the next lock
  } steps[] = {
      {"rotate-marked", 0, 1, 1, 0, 1, 0},
      {"rotate-exchanged", 0, 1, 2, 0, 2, 1},
      {"rotate-named", 0, 1, 2, 1, 2, 1},
      {"noexchange,rotate-copied", 0, 1, 1, 0, 1, 0},
      // The previous backup stays until the new file has its name.
      {"noexchange,rotate-placed", 0, 1, 2, 0, 2, 1},
      {"noexchange,rotate-named", 0, 1, 2, 1, 2, 1},
      {"noexchange", 0, 0, 2, 1, 2, 1},
      {"noexchange,undo-copied", 1, 1, 1, 0, 1, 0},
      {"noexchange,undo-restored", 1, 1, 0, -1, 0, 1},
      {"noexchange", 1, 0, 0, 1, 0, 1},
  };
  const std::string u = root + "/USERS", b = root + "/USERS.bak";
  for (const auto& s : steps) {
    std::string what = std::string(s.points) + (s.undo ? " (Undo)" : "");
    for (const char* f : {"USERS", "USERS.bak", "USERS.tmp", "USERS.tmp$", "USERS.bak$", "USERS.und$"})
      ::unlink((root + "/" + f).c_str());
    mkfile("USERS", gen[1]);
    mkfile("USERS.bak", gen[0]);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("QVX_FAULTPOINT", s.points, 1);
      setunattended(true);
      const char* why = nullptr;
      if (lockusers("") != n) ::_exit(2);
      ::_exit((s.undo ? swapbackup(&why) : rewriteusers(0, 0, nextgeneration)) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (s.killed) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what << ": the step was never reached";
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what;
    }
    auto check = [&](int users, int backup, const char* when) {
      ASSERT_EQ(slurp("USERS"), gen[users]) << what << " " << when;
      if (backup < 0) {
        ASSERT_FALSE(exists("USERS.bak")) << what << " " << when;
      } else {
        ASSERT_EQ(slurp("USERS.bak"), gen[backup]) << what << " " << when;
        // Two files: a record written in place reaches the users file only.
        ASSERT_FALSE(dos::samefile("D:\\USERS", "D:\\USERS.bak")) << what << " " << when;
        editinplace(u);
        ASSERT_EQ(slurp("USERS.bak"), gen[backup]) << what << " " << when;
        mkfile("USERS", gen[users]);
      }
    };
    check(s.users, s.backup, "after the stop");
    setunattended(true);
    ASSERT_EQ(lockusers(""), n) << what;
    unlockusers();
    check(s.usershealed, s.backuphealed, "after the next lock");
    for (const char* f : {"USERS.tmp", "USERS.tmp$", "USERS.bak$", "USERS.und$"})
      EXPECT_FALSE(exists(f)) << what << ": " << f << " left";
  }
}

TEST_F(UsersFile, ABackupThatIsASecondNameOfTheUsersFileBecomesACopyAtStart) {
  // As an older version's rotation stopped between its renames left them.
  const std::string a = users(4, 'a');
  mkfile("USERS", a);
  ASSERT_EQ(::link((root + "/USERS").c_str(), (root + "/USERS.bak").c_str()), 0);
  setunattended(true);
  // Even while a node holds the users file: only the backup is touched.
  int node = dos::open("D:\\USERS", 0x42);
  ASSERT_GE(node, 0);
  healusersatstart();
  dos::close(node);
  EXPECT_EQ(sm.exitcode, 0);
  EXPECT_FALSE(dos::samefile("D:\\USERS", "D:\\USERS.bak"));
  EXPECT_EQ(slurp("USERS.bak"), a);
  editinplace(root + "/USERS");
  EXPECT_EQ(slurp("USERS.bak"), a);
  EXPECT_FALSE(exists("USERS.bak$"));
}

TEST_F(UsersFile, AWorkFileThatIsASecondNameOfTheUsersFileIsNeverWrittenThrough) {
  // As an Undo of an older version stopped after its first step left it.
  const std::string a = users(6, 'a');
  mkfile("USERS", a);
  mkfile("USERS.bak", users(6, 'z'));
  ASSERT_EQ(::link((root + "/USERS").c_str(), (root + "/USERS.tmp").c_str()), 0);
  ASSERT_EQ(lockusers(""), 6);
  ASSERT_EQ(rewriteusers(0, 0, nextgeneration), 0);
  EXPECT_EQ(slurp("USERS"), generation(a, 'b'));
  EXPECT_EQ(slurp("USERS.bak"), a);
}

TEST_F(UsersFile, EveryWholeFileRewriteKeepsATrailingPartialRecord) {
  // Five records and the start of a sixth that the board never finished.
  std::string start = users(5, 'a');
  for (int r = 0; r < 5; r++) start[static_cast<size_t>(r * USERRECSIZE + 9)] = static_cast<char>('E' - r);
  start[userrecordoffset(3) + 107] = 0;  // record 3 locked out: packed away
  const std::string tail = "PARTIAL RECORD \x01\x02\x1A" + std::string(100, 'z');
  start += tail;
  struct {
    const char* name;
    int (*run)();
  } writers[] = {
      {"rewrite", [] { return lockusers("") < 0 ? -1 : rewriteusers(1, 0, nextgeneration); }},
      {"sort", [] { return sortusers(SortOptions{}); }},
      {"pack", [] {
         PackCriteria c;
         c.removedeleted = 1;
         long removed = 0;
         return packusers(c, &removed);
       }},
  };
  for (const auto& w : writers) {
    mkfile("USERS", start);
    ::unlink((root + "/USERS.bak").c_str());
    ASSERT_EQ(w.run(), 0) << w.name;
    std::string now = slurp("USERS");
    ASSERT_EQ(now.size() % USERRECSIZE, tail.size()) << w.name;
    EXPECT_EQ(now.substr(now.size() - tail.size()), tail) << w.name;
    EXPECT_NE(now, start) << w.name;
    EXPECT_EQ(slurp("USERS.bak"), start) << w.name;
    // The backup keeps the part too, and Undo takes it back.
    const char* why = nullptr;
    ASSERT_EQ(lockusers(""), static_cast<long>(now.size() / USERRECSIZE)) << w.name;
    EXPECT_EQ(swapbackup(&why), 0) << w.name << ": " << (why ? why : "");
    unlockusers();
    EXPECT_EQ(slurp("USERS"), start) << w.name;
  }
}

}  // namespace
