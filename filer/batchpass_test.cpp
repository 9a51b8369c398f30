// The passes over the change list, with and without the helper process.
#include "filer/batchpass.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config/datafile.h"
#include "filer/changelist.h"
#include "filer/listingtesting.h"
#include "filer/passahead.h"
#include "lib/fileio.h"
#include "filer/logwindow.h"
#include "lib/notice.h"
#include "platform/dosfs.h"
#include "platform/helperproc.h"

namespace {

class ChangedPass : public ListingFixture {
 protected:
  void SetUp() override {
    ListingFixture::SetUp();
    processlog = LogState{};
    processlog.continuous = true;
    retry = RetrySettings{};
  }
};

// A listing that the pass rewrites loses its end-of-file mark, which tells
// a rewritten file from one left alone.
const std::string UNSORTED = std::string(DIRHEADING1) + "\r\n" + entry("B.ZIP", 2, "01-01-90", "b") + "\r\n" +
                             "   | b note\r\n" + entry("A.ZIP", 1, "01-01-91", "a") + "\r\n\x1A";
const std::string SORTED = std::string(DIRHEADING1) + "\r\n" + entry("A.ZIP", 1, "01-01-91", "a") + "\r\n" +
                           entry("B.ZIP", 2, "01-01-90", "b") + "\r\n" + "   | b note\r\n";

TEST_F(ChangedPass, SortsAndColorizesWhatTheListAsksFor) {
  defaults.work.colorize = 1;
  for (const char* name : {"NAMEUP", "UPLOAD", "NOSORT", "TEXTONLY", "DATEDOWN"}) mkfile(name, UNSORTED);
  mkfile("TEXTONLY", "only\r\ntext\r\n\x1A");
  mkfile("changed.lst",
         "=! nothing to undo\r\n"
         "D:\\NAMEUP 1\r\n"
         "-- D:\\GONE.ZIP\r\n"
         "== D:\\A to D:\\B\r\n"
         "\r\n"
         "D:\\UPLOAD  *nc* 1\r\n"
         "D:\\NOSORT 0\r\n"
         "D:\\TEXTONLY 3\r\n"
         "D:\\DATEDOWN 4\r\n");
  EXPECT_EQ(changedpass(), 0);
  EXPECT_EQ(slurp("NAMEUP"), SORTED);
  EXPECT_EQ(slurp("UPLOAD"), SORTED);
  EXPECT_EQ(slurp("NOSORT"), UNSORTED);     // colour only
  EXPECT_EQ(slurp("TEXTONLY"), "only\r\ntext\r\n\x1A");
  EXPECT_EQ(slurp("DATEDOWN"), SORTED);     // 91 before 90
  EXPECT_TRUE(exists("NAMEUPG"));
  EXPECT_FALSE(exists("UPLOADG"));          // an upload DIR is never colorized
  EXPECT_TRUE(exists("NOSORTG"));
  EXPECT_TRUE(exists("TEXTONLYG"));
  EXPECT_FALSE(exists("GONE.ZIPG"));
  EXPECT_EQ(virtualstore.isopen, 0);
}

TEST_F(ChangedPass, WithoutColourOnlySortedFilesAreWritten) {
  defaults.work.colorize = 0;
  mkfile("DIR1", UNSORTED);
  mkfile("DIR2", UNSORTED);
  mkfile("changed.lst", "D:\\DIR1 0\r\nD:\\DIR2 2\r\nD:\\MISSING 0\r\n");
  EXPECT_EQ(changedpass(), 0);
  EXPECT_EQ(slurp("DIR1"), UNSORTED);
  EXPECT_EQ(slurp("DIR2"), std::string(DIRHEADING1) + "\r\n" + entry("B.ZIP", 2, "01-01-90", "b") +
                               "\r\n   | b note\r\n" + entry("A.ZIP", 1, "01-01-91", "a") + "\r\n");
  EXPECT_FALSE(exists("DIR1G"));
  EXPECT_FALSE(exists("DIR2G"));
}

// Unattended, a listing longer than the editor's line limit is sorted like
// any other; one that cannot be handled (a named pipe under its name) is
// said on standard error and makes the run end with code 1.
TEST_F(ChangedPass, LongListingsAreSortedAndFailuresEndTheRunWithOne) {
  defaults.work.colorize = 0;
  defaults.work.maxeditorlines = 3;
  setunattended(true);
  std::string unsorted = std::string(DIRHEADING1) + "\r\n", sorted = unsorted;
  for (int k = 40; k > 0; k--) unsorted += entry(("F" + std::to_string(k + 100) + ".ZIP").c_str(), k, "01-01-90", "x") + "\r\n";
  for (int k = 1; k <= 40; k++) sorted += entry(("F" + std::to_string(k + 100) + ".ZIP").c_str(), k, "01-01-90", "x") + "\r\n";
  mkfile("LONG", unsorted);
  mkfile("changed.lst", "D:\\LONG 1\r\n");
  EXPECT_EQ(changedpass(), 0);
  EXPECT_EQ(slurp("LONG"), sorted);
  EXPECT_EQ(filer.exitcode, 0);
  ASSERT_EQ(::mkfifo((root + "/PIPE").c_str(), 0666), 0);
  mkfile("LONG", unsorted);
  mkfile("changed.lst", "D:\\PIPE 1\r\nD:\\LONG 1\r\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(changedpass(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Not a regular file, left alone: D:\\PIPE"), std::string::npos) << err;
  EXPECT_EQ(filer.exitcode, 1);
  EXPECT_EQ(slurp("LONG"), sorted);  // the pass goes on
}

TEST_F(ChangedPass, NoListNothingDone) { EXPECT_EQ(changedpass(), -1); }

TEST_F(ChangedPass, AHeldFileIsSkippedAndTheRetryLimitEndsThePass) {
  defaults.work.colorize = 1;
  mkfile("DIR1", UNSORTED);
  mkfile("DIR2", UNSORTED);
  mkfile("changed.lst", "D:\\DIR1 1\r\nD:\\DIR2 1\r\n");
  int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
  ASSERT_GE(h, 0);
  retry.retrylimit = 1 + 3;
  EXPECT_EQ(changedpass(), 0);
  dos::close(h);
  EXPECT_EQ(retry.retryabort, 1);
  EXPECT_EQ(slurp("DIR1"), UNSORTED);
  EXPECT_EQ(slurp("DIR2"), UNSORTED);
  EXPECT_FALSE(exists("DIR1G"));
  retry = RetrySettings{};
}

// A node holds the listing, so its sorted text cannot take its place: the
// colour copy is not written either, and a batch run ends with 1 and says
// why on standard error.
TEST_F(ChangedPass, NoColourCopyWithoutItsListingAndTheBatchRunFails) {
  defaults.work.colorize = 1;
  setunattended(true);
  mkfile("DIR1", UNSORTED);
  mkfile("changed.lst", "D:\\DIR1 1\r\n");
  int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYWRITE);
  ASSERT_GE(h, 0);
  retry.retrylimit = 1 + 3;
  testing::internal::CaptureStderr();
  EXPECT_EQ(changedpass(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  dos::close(h);
  EXPECT_EQ(slurp("DIR1"), UNSORTED);
  EXPECT_FALSE(exists("DIR1G"));
  EXPECT_EQ(filer.exitcode, 1);
  EXPECT_NE(err.find("qvxfiler: Unchanged : unable to write D:\\DIR1"), std::string::npos) << err;
  retry = RetrySettings{};
  filer = FilerState{};
  setunattended(false);
}

// DIR files whose work files share a name ("GAMES.1" and "GAMES.2"; a
// listing with an extension and its colour copy) each get their own text.
TEST_F(ChangedPass, ListingsThatShareAWorkNameKeepTheirOwnText) {
  defaults.work.colorize = 1;
  std::string other = std::string(DIRHEADING1) + "\r\n" + entry("Z.ZIP", 9, "01-01-99", "z") + "\r\n" +
                      entry("Y.ZIP", 8, "01-01-98", "y") + "\r\n";
  std::string othersorted = std::string(DIRHEADING1) + "\r\n" + entry("Y.ZIP", 8, "01-01-98", "y") + "\r\n" +
                            entry("Z.ZIP", 9, "01-01-99", "z") + "\r\n";
  mkfile("GAMES.1", UNSORTED);
  mkfile("GAMES.2", other);
  mkfile("NUL.DIR", other);
  mkfile("changed.lst", "D:\\GAMES.1 1\r\nD:\\GAMES.2 1\r\nD:\\NUL.DIR 1\r\n");
  EXPECT_EQ(changedpass(), 0);
  EXPECT_EQ(slurp("GAMES.1"), SORTED);
  EXPECT_EQ(slurp("GAMES.2"), othersorted);
  EXPECT_EQ(slurp("NUL.DIR"), othersorted);
  for (const char* copy : {"GAMES.1G", "GAMES.2G", "NUL.DIRG"}) {
    std::string text = slurp(copy);
    EXPECT_EQ(text.substr(0, 2), "\x1B[") << copy;
    EXPECT_NE(text.find(std::string(copy) == "GAMES.1G" ? "A.ZIP" : "Y.ZIP"), std::string::npos) << copy;
  }
  EXPECT_FALSE(exists("GAMES.$$$"));
  EXPECT_FALSE(exists("NUL.$$$"));
  EXPECT_EQ(filer.exitcode, 0);
}

// Killed once a group's files are written and flushed but before any of
// them took its place: every listing and colour copy is the old one, and
// the next pass makes the result a pass without the kill makes.
TEST_F(ChangedPass, AKillBetweenTheGroupFlushAndTheRenamesLeavesEveryFileOld) {
  defaults.work.colorize = 1;
  const char* list = "D:\\DIR1 1\r\nD:\\DIR2 4\r\nD:\\DIR3  *nc* 1\r\nD:\\DIR4 0\r\n";
  auto board = [&] {
    for (const char* name : {"DIR1", "DIR2", "DIR3", "DIR4"}) mkfile(name, UNSORTED);
    for (const char* copy : {"DIR2G", "DIR3G", "DIR4G"}) ::unlink((root + "/" + copy).c_str());
    mkfile("DIR1G", "old colour copy\r\n");
    mkfile("changed.lst", list);
  };
  board();
  ASSERT_EQ(changedpass(), 0);
  std::vector<std::string> clean;
  for (const char* name : {"DIR1", "DIR2", "DIR3", "DIR4", "DIR1G", "DIR2G", "DIR4G"}) clean.push_back(slurp(name));
  EXPECT_EQ(clean[0], SORTED);

  board();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("QVX_FAULTPOINT", "pass-renaming", 1);
    changedpass();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the pass never reached its renames";
  for (const char* name : {"DIR1", "DIR2", "DIR3", "DIR4"}) EXPECT_EQ(slurp(name), UNSORTED) << name;
  EXPECT_EQ(slurp("DIR1G"), "old colour copy\r\n");
  EXPECT_FALSE(exists("DIR2G"));
  EXPECT_FALSE(exists("DIR4G"));

  EXPECT_EQ(changedpass(), 0);
  std::vector<std::string> again;
  for (const char* name : {"DIR1", "DIR2", "DIR3", "DIR4", "DIR1G", "DIR2G", "DIR4G"}) again.push_back(slurp(name));
  EXPECT_EQ(again, clean);
}

// Listings of every awkward kind, for the helper that prepares them ahead
// of the pass: long lines, a NUL, other line ends, text only, deleted and
// off-line entries, and one listing named twice in the list.
struct AheadBoard {
  std::vector<std::pair<std::string, std::string>> files;
  std::string list;
};

AheadBoard aheadboard() {
  std::string longline = entry("LONG.ZIP", 7, "02-02-92", "") + std::string(150, 'x');
  std::string nul = entry("NUL.ZIP", 3, "03-03-93", "before") + std::string(1, '\0') + "after";
  std::string body;
  for (int k = 30; k > 0; k--) body += entry(("F" + std::to_string(k * 7 % 31) + ".ZIP").c_str(), k, k % 2 ? "01-01-90" : "05-05-95", "f") + "\r\n   | note " + std::to_string(k) + "\r\n";
  AheadBoard b;
  b.files = {
      {"DIR1", UNSORTED},
      {"DIR2", std::string(DIRHEADING1) + "\r\n" + longline + "\r\n" + nul + "\r\n" + entry("A.ZIP", 1, "01-01-91", "a") + "\r\n"},
      {"DIR3", "only\ntext\rlines\r\n"},
      {"DIR4", std::string(DIRHEADING1) + "\n" + entry("OLD.ZIP", 300, "DELETED ", "gone") + "\n   | old\n" +
                   entry("AWAY.ZIP", 400, "OFF-LINE", "away") + "\n" + entry("B.ZIP", 5, "01-01-89", "b") + "\n"},
      {"DIR5", std::string(DIRHEADING1) + "\r\n" + body + "-- end --\r\n\x1A"},
      {"DIR6", ""},
  };
  b.list = "D:\\DIR1 1\r\nD:\\DIR2 2\r\nD:\\DIR3 3\r\nD:\\DIR4 4\r\nD:\\DIR5 2\r\nD:\\DIR5 3\r\n"
           "D:\\DIR6 1\r\nD:\\DIR2  *nc* 1\r\nD:\\DIR1 0\r\n";
  return b;
}

// The helper that reads, sorts and formats listings ahead of the pass in a
// process of its own changes nothing: every file and every log line is what
// the pass alone makes, also when the helper dies at its first listing.
TEST_F(ChangedPass, TheHelperProcessChangesNothing) {
  defaults.work.colorize = 1;
  setunattended(true);
  AheadBoard b = aheadboard();
  auto run = [&](const char* ahead, const char* fault) {
    for (const auto& f : b.files) mkfile(f.first.c_str(), f.second);
    for (const auto& f : b.files) ::unlink((root + "/" + f.first + "G").c_str());
    mkfile("changed.lst", b.list);
    ::setenv("QVX_PASSAHEAD", ahead, 1);
    if (fault) ::setenv("QVX_FAULTPOINT", fault, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(changedpass(), 0);
    std::string log = testing::internal::GetCapturedStdout();
    ::unsetenv("QVX_PASSAHEAD");
    ::unsetenv("QVX_FAULTPOINT");
    std::vector<std::string> out{log};
    for (const auto& f : b.files) {
      out.push_back(slurp(f.first.c_str()));
      out.push_back(exists((f.first + "G").c_str()) ? slurp((f.first + "G").c_str()) : "(none)");
    }
    return out;
  };
  std::vector<std::string> alone = run("0", nullptr);
  EXPECT_EQ(alone[1], SORTED);
  EXPECT_NE(alone[0].find("Sorting   : D:\\DIR5 by Date (Ascending)"), std::string::npos) << alone[0];
  EXPECT_EQ(run("1", nullptr), alone);
  EXPECT_EQ(run("1", "pass-helper"), alone);
  EXPECT_EQ(filer.exitcode, 0);
}

// What the helper prepared is taken only for the very text the pass read,
// and is the text the pass would have made itself.
TEST_F(ChangedPass, TheHelpersTextIsTakenOnlyForTheTextItWasMadeFrom) {
  if (proc::processors() < 2) GTEST_SKIP() << "one processor: no helper";
  defaults.work.colorize = 1;
  AheadBoard b = aheadboard();
  for (const auto& f : b.files) mkfile(f.first.c_str(), f.second);
  std::vector<AheadJob> jobs;
  for (int k = 0; k < 4; k++) jobs.push_back({"D:\\" + b.files[size_t(k)].first, k + 1, k != 2});
  aheadstart(jobs);
  ASSERT_TRUE(aheadrunning());
  for (size_t k = 0; k < jobs.size(); k++) {
    SCOPED_TRACE(jobs[k].path);
    ASSERT_TRUE(aheadsettled(k));
    std::string data = b.files[k].second.substr(0, b.files[k].second.find('\x1A'));
    AheadResult r;
    EXPECT_FALSE(aheadtake(k, data + "x", &r)) << "a listing changed since the helper read it";
    ASSERT_TRUE(aheadtake(k, data, &r));
    PreparedListing own;
    ASSERT_EQ(preparelisting(data, jobs[k].order, jobs[k].color, &own), 0);
    EXPECT_EQ(r.sorted, own.sorted);
    EXPECT_EQ(std::string(r.plain), own.plain);
    EXPECT_EQ(std::string(r.color), own.color);
    EXPECT_EQ(own.color.empty(), !jobs[k].color);
    aheadfinish(k);
  }
  aheadstop();
  EXPECT_FALSE(aheadrunning());
}

// The helper is a copy of the program made while the program held files:
// it lets go of them at once, so a file closed by the program is free
// again while the helper still runs - also one the program holds under the
// number of standard input (a cron job started with "<&-").
TEST_F(ChangedPass, TheHelperHoldsNoFileOfTheProgram) {
  if (proc::processors() < 2) GTEST_SKIP() << "one processor: no helper";
  mkfile("DIR1", UNSORTED);
  mkfile("DIR2", UNSORTED);
  for (bool asstdin : {false, true}) {
    SCOPED_TRACE(asstdin ? "held as standard input" : "held");
    int saved = asstdin ? ::dup(0) : -1;
    if (asstdin) ::close(0);
    int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
    ASSERT_GE(h, 0);
    aheadstart({{"D:\\DIR1", 1, true}, {"D:\\DIR2", 1, true}});
    ASSERT_TRUE(aheadrunning());
    ASSERT_TRUE(aheadsettled(1));
    dos::close(h);
    int again = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
    EXPECT_GE(again, 0) << "the helper still holds the program's deny-all open";
    if (again >= 0) dos::close(again);
    aheadstop();
    if (asstdin) {
      ::dup2(saved, 0);
      ::close(saved);
    }
  }
}

}  // namespace
