/*
 * Exercises the handle wrappers, the error texts and the retry policy: what each wrapper leaves in
 * fileerror, how many dialogues ioretry shows and when a /RETRY limit forces an abort, where the
 * error window is drawn, waiting out a file held by another process, and the signal handlers. The
 * fixture works in a fresh /tmp folder with no terminal and no key script, so dialogues go to
 * stderr as text and are counted there. Each colour role gets its own attribute, so a cell read
 * back shows which role drew it. Cases that need a second process fork one and exchange bytes with
 * it over pipes.
 */
#include "lib/fileio.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "lib/colors.h"
#include "lib/ioretry.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/terminal.h"

namespace {

// These mode values follow fileio.h: access in bits 0-1, deny-all 10h and deny-none 40h in the
// sharing bits.
enum { R = 0, W = 1, RW = 2, DALL = 0x10, DNONE = 0x40 };

// A scratch folder, no terminal, no key script, distinct attributes per
// colour role so that the roles show in the cell buffer.
class FileIo : public ::testing::Test {
 protected:
  std::string dir;
  ColorSets savedcolors;
  VideoState savedvideo;
  // fileerror and retry are globals that an earlier test may have left set, so they are cleared
  // here. Colours and video state are saved for TearDown.
  void SetUp() override {
    savedcolors = colors;
    savedvideo = video;
    char tmpl[] = "/tmp/qvx-fileio.XXXXXX";
    dir = ::mkdtemp(tmpl);
    ::unsetenv("QVX_KEYS");
    ::unsetenv("QVX_DRIVES");
    term::reset();
    dos::reset();
    fileerror = {};
    retry = RetrySettings{};
    video.boxesenabled = 1;
    // Role r gets attribute 10h + r; for example role 2 is 12h.
    for (int r = 0; r < NUMROLES; ++r) colors.table[r] = static_cast<uint8_t>(0x10 + r);
    // No snapshot hook is set unless a test installs one.
    errordialogdrawn = nullptr;
  }
  void TearDown() override {
    dos::reset();
    term::reset();
    ::unsetenv("QVX_KEYS");
    std::system(("rm -rf '" + dir + "'").c_str());
    colors = savedcolors;
    video = savedvideo;
    errordialogdrawn = nullptr;
    retry = RetrySettings{};
  }
  std::string path(const char* name) { return dir + "/" + name; }
  void mkfile(const char* name, const std::string& text) { std::ofstream(path(name), std::ios::binary) << text; }
};

int occurrences(const std::string& hay, const std::string& needle) {
  int n = 0;
  // The search resumes one past each match, so overlapping matches count: "aa" occurs twice in
  // "aaa".
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

std::string screentext(int col, int row, int len) {
  std::string s;
  // Each row of video memory is 80 two-byte cells (160 bytes), with the character at the even
  // offset and the attribute at the odd one. Column 3 of row 1 is byte 166.
  for (int i = 0; i < len; ++i) s += static_cast<char>(videomemory()[row * 160 + (col + i) * 2]);
  return s;
}
int attrat(int col, int row) { return videomemory()[row * 160 + col * 2 + 1]; }

TEST(ErrorText, TableAndPrefix) {
  struct {
    uint16_t code;
    const char* text;
  } cases[] = {{0, "Error 0"},
               {2, "File not found"},
               {14, ""},
               {32, "Sharing violation"},
               {33, "Lock violation"},
               {37, "unknown error"},
               {39, "Possible disk full condition"},
               {40, "Possible read past eof"},
               {41, "Insufficient memory for file operation"},
               {42, "Write protect error"},
               {54, "General failure (or SHARE violation)"},
               {55, "unknown error"},
               {65535, "unknown error"}};
  // Codes past the table (55, 65535) and code 37, whose entry holds those same words, must all
  // read "unknown error".
  for (auto& c : cases) {
    fileerror.errcode = c.code;
    EXPECT_STREQ(errortext(nullptr), c.text) << c.code;
  }
  fileerror.errcode = 32;
  EXPECT_STREQ(errortext("USERS"), "USERS: Sharing violation");
  std::string longprefix(400, 'p');
  EXPECT_LT(std::strlen(errortext(longprefix.c_str())), 256u);  // cut, never overrun
}

TEST_F(FileIo, WrappersRecordErrors) {
  mkfile("A.TXT", "abc");
  // The file was created as A.TXT; the open under a.txt expects the DOS layer to find it
  // regardless of case.
  int h = dosopen(path("a.txt").c_str(), R | DNONE);
  ASSERT_GE(h, 5);
  EXPECT_EQ(fileerror.errcode, 0);
  char buf[8];
  EXPECT_EQ(dosread(h, buf, 8), 3);  // short read: possible read past eof
  EXPECT_EQ(fileerror.errcode, 40);
  EXPECT_EQ(fileerror.erraction, 3);
  EXPECT_EQ(dosseek(h, 1, 0), 1);
  // The handle is read-only, so the write fails with 5, Access denied.
  EXPECT_EQ(doswrite(h, "x", 1), -1);
  EXPECT_EQ(fileerror.errcode, 5);
  EXPECT_EQ(dosclose(h), 0);
  // A second close of the same handle gives 6, Bad file number.
  EXPECT_EQ(dosclose(h), -1);
  EXPECT_EQ(fileerror.errcode, 6);

  // A created file is reopened in the caller's sharing mode.
  int c = doscreate(path("NEW.DAT").c_str(), RW | DALL, 0);
  ASSERT_GE(c, 5);
  // The new file is held deny-all, so even a deny-none read meets 32, Sharing violation, with
  // action 2 (delayed retry).
  EXPECT_EQ(dosopen(path("NEW.DAT").c_str(), R | DNONE), -1);
  EXPECT_EQ(fileerror.errcode, 32);
  EXPECT_EQ(fileerror.erraction, 2);
  dosclose(c);
}

// The retry policy, call by call, with the dialogues counted on stderr
// (without a terminal a dialogue also goes there as text, a countdown once
// a minute).
TEST_F(FileIo, RetryPolicy) {
  struct Case {
    const char* name;
    uint16_t code;
    uint8_t action;
    uint16_t limit;
    std::vector<int> results;  // of successive ioretry calls
    int dialogues;
    bool aborted;
  } cases[] = {
      {"passing error, no limit", 32, 2, 0xFFFF, {1, 2, 3, 4, 5}, 1, false},
      {"passing error, /RETRY:2", 32, 2, 5, {1, 2, 3, 4, 5, -1}, 1, true},
      {"passing error, /RETRY:0", 33, 1, 3, {1, 2, 3, -1}, 0, true},
      {"needs the user, no limit", 39, 3, 0xFFFF, {-1}, 1, false},
      {"needs the user, /RETRY:2", 2, 3, 5, {-1}, 1, true},
  };
  // With a limit of n + 3, a passing error is retried n + 3 times and the next call aborts:
  // /RETRY:2 gives counts 1 to 5, then -1. Without a limit the count keeps rising. An error that
  // needs the user gives -1 on the first call, after one dialogue, and counts as an abort only
  // under /RETRY.
  for (auto& c : cases) {
    retry = RetrySettings{};
    retry.retrylimit = c.limit;
    clearscreen();
    testing::internal::CaptureStderr();
    int count = 0;
    // Each call sets the error first, as a failing attempt would, and passes ioretry the count it
    // returned last.
    for (size_t i = 0; i < c.results.size(); ++i) {
      fileerror.errcode = c.code;
      fileerror.erraction = c.action;
      count = ioretry(count, "C:\\QVX\\USERS", "Testing");
      EXPECT_EQ(count, c.results[i]) << c.name << " call " << i + 1;
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(err, "Error Testing File - "), c.dialogues) << c.name;
    EXPECT_EQ(retry.retryabort, c.aborted ? 1 : 0) << c.name;
    const std::string abort = "An error has occured.  The /RETRY:## parameter has forced an abort!";
    // An abort is expected to write its message at the top left in attribute 0Fh, leave the cursor
    // just after it, and repeat the message on stderr.
    EXPECT_EQ(screentext(0, 0, static_cast<int>(abort.size())) == abort, c.aborted) << c.name;
    if (c.aborted) {
      EXPECT_EQ(attrat(0, 0), 0x0F);
      EXPECT_EQ(cursorcol(), static_cast<int>(abort.size()));
      EXPECT_NE(err.find(abort), std::string::npos);
    }
  }

  // A critical error (83) shows as the critical-error texts and is retried.
  retry = RetrySettings{};
  // ioretry turns code 83 into the critical-error range, here 42 with action 1, so it is retried
  // at once with count 1.
  fileerror = {83, 3, 0, 0};
  EXPECT_EQ(ioretry(0, "A:\\X", "Writing"), 1);
  EXPECT_EQ(fileerror.errcode, 42);
  EXPECT_EQ(fileerror.erraction, 1);
  EXPECT_STREQ(errortext(nullptr), "Write protect error");
}

// 80 by 25 cells of 2 bytes each.
uint8_t snapshot[4000];
// The hook runs while the window is on screen, so the snapshot holds the window even though
// errordialog restores the screen before it returns.
void takesnapshot() { std::memcpy(snapshot, videomemory(), 4000); }

TEST_F(FileIo, ErrorDialogWindow) {
  clearscreen();
  printxy(0, 15, "underneath", 0x07);
  setcursor(5, 3);
  uint8_t before[4000];
  std::memcpy(before, videomemory(), 4000);
  errordialogdrawn = takesnapshot;

  fileerror = {32, 2, 0, 0};
  EXPECT_EQ(errordialog("C:\\QVX\\USERS", "Opening", 1), 0);  // the countdown ran out: retry
  // Width 52 at least with the countdown: columns 11 to 67, rows 14 to 22.
  auto at = [](int col, int row) { return snapshot[row * 160 + col * 2]; };
  auto attr = [](int col, int row) { return snapshot[row * 160 + col * 2 + 1]; };
  EXPECT_NE(at(11, 14), ' ');
  EXPECT_NE(at(67, 22), ' ');
  EXPECT_EQ(attr(11, 14), clr(0));
  EXPECT_EQ(attr(10, 14), 0x07);  // outside the window: untouched
  EXPECT_EQ(attr(68, 14), 0x07);
  std::string line1 = "(32:2) Error Opening File - Sharing violation";
  // The line is centred on column 39. The 45-character text starts at 39 - 22 = 17.
  int c1 = 39 - static_cast<int>(line1.size()) / 2;
  std::string got;
  for (size_t i = 0; i < line1.size(); ++i) got += static_cast<char>(at(c1 + static_cast<int>(i), 16));
  EXPECT_EQ(got, line1);
  EXPECT_EQ(attr(c1, 16), clr(2));
  // The 12-character name also centres on 39, so its first letter is at column 33.
  EXPECT_EQ(at(39 - 6, 18), 'C');  // "C:\QVX\USERS" centred
  EXPECT_EQ(attr(39 - 6, 18), clr(10));
  std::string line3 = "Automatic retry in 10 seconds.  Press ESC to cancel.";
  got.clear();
  // The 52-character countdown line starts two columns inside the window's left edge, which is at
  // column 11.
  for (size_t i = 0; i < line3.size(); ++i) got += static_cast<char>(at(13 + static_cast<int>(i), 20));
  EXPECT_EQ(got, line3);
  EXPECT_EQ(attr(13, 20), clr(13));
  // Screen and cursor come back as they were.
  EXPECT_EQ(std::memcmp(before, videomemory(), 4000), 0);
  EXPECT_EQ(cursorcol(), 5);
  EXPECT_EQ(cursorrow(), 3);

  // Without the countdown: at least 25 wide, the request for a key.
  fileerror = {2, 3, 0, 0};
  EXPECT_EQ(errordialog("X", "Opening", 0), 0);
  std::string line = "(2:3) Error Opening File - File not found";
  // Without the countdown, the window runs from 39 minus half of (length + 4) to length + 4
  // columns further. For this 41-character line that is columns 17 to 62.
  int left = 39 - (static_cast<int>(line.size()) + 4) / 2;
  EXPECT_NE(at(left, 14), ' ');
  EXPECT_EQ(attr(left - 1, 14), 0x07);
  EXPECT_NE(at(left + static_cast<int>(line.size()) + 4, 22), ' ');
  EXPECT_EQ(attr(left + static_cast<int>(line.size()) + 5, 22), 0x07);
  got.clear();
  // The 25-character request is centred too: 39 - 12 = 27.
  for (int i = 0; i < 25; ++i) got += static_cast<char>(at(27 + i, 20));
  EXPECT_EQ(got, "press any key to continue");

  // A name wider than the screen gives the widest window, nothing more.
  std::string longname(120, 'N');
  EXPECT_EQ(errordialog(longname.c_str(), "Reading", 1), 0);
  // A 120-character name clamps the window to columns 0 to 78; column 79 stays untouched.
  EXPECT_EQ(attr(0, 14), clr(0));
  EXPECT_EQ(attr(78, 22), clr(0));
  EXPECT_EQ(attr(79, 14), 0x07);
}

TEST_F(FileIo, EscapeCancelsTheCountdown) {
  ::setenv("QVX_KEYS", "ESC", 1);
  term::reset();
  fileerror = {33, 2, 0, 0};
  // ESC during the countdown gives up the operation but is not counted as a /RETRY abort.
  EXPECT_EQ(ioretry(3, "LOCKED", "Reading"), -1);
  EXPECT_EQ(retry.retryabort, 0);
}

TEST_F(FileIo, RetryLimitAbortsAnOpenThatStaysShared) {
  mkfile("USERS", "u");
  // The raw dos::open stands in for another node. Holding USERS even deny-none makes the deny-all
  // open below meet a sharing violation on every try.
  int node = dos::open(path("USERS").c_str(), R | DNONE);
  ASSERT_GE(node, 5);
  retry.retrylimit = 2 + 3;  // /RETRY:2
  testing::internal::CaptureStderr();
  EXPECT_EQ(openretry(path("users").c_str(), RW | DALL), -1);
  std::string err = testing::internal::GetCapturedStderr();
  // The dialogue text appears once although the open is tried up to the limit, as for any passing
  // error in RetryPolicy.
  EXPECT_EQ(occurrences(err, "(32:2) Error Opening File - Sharing violation\n" + path("users") + "\n"), 1);
  EXPECT_EQ(retry.retryabort, 1);
  dos::close(node);
}

// A batch run waiting for a held file says so once a minute (every sixth
// ten-second countdown), naming the file and how to give up; with /RETRY:n
// it names n.
TEST_F(FileIo, BatchWaitLogsOnceAMinute) {
  // 0xFFFF means no limit; 16 + 3 is /RETRY:16.
  for (uint16_t limit : {uint16_t{0xFFFF}, uint16_t{16 + 3}}) {
    retry = RetrySettings{};
    retry.retrylimit = limit;
    testing::internal::CaptureStderr();
    int count = 0;
    for (int i = 0; i < 3 + 13; ++i) {  // three quick tries, then 13 countdowns
      fileerror = {32, 2, 0, 0};
      count = ioretry(count, "C:\\QVX\\MAIN\\DIR1", "Opening");
      ASSERT_EQ(count, i + 1);
    }
    std::string err = testing::internal::GetCapturedStderr();
    // Three logs across 13 countdowns fits one log every sixth countdown: the 1st, the 7th and the
    // 13th.
    EXPECT_EQ(occurrences(err, "Sharing violation\nC:\\QVX\\MAIN\\DIR1\n"), 3) << err;
    const std::string hint = limit == 0xFFFF ? "/RETRY:n gives up after n such waits" : "/RETRY:16 gives up after 16 such waits";
    EXPECT_EQ(occurrences(err, "Waiting: C:\\QVX\\MAIN\\DIR1 is held by another program"), 3) << err;
    EXPECT_EQ(occurrences(err, hint), 3) << err;
  }
}

TEST_F(FileIo, UserErrorsShowOnceThenFail) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(openretry(path("missing.txt").c_str(), R | DNONE), -1);
  EXPECT_EQ(fopenretry(path("nodir/x.txt").c_str(), "w"), nullptr);
  BufFile f;
  // /dev/full accepts opens and fails every write with ENOSPC. The buffered bwrite only fills the
  // buffer, so the failure shows at bclose's flush, as code 39.
  ASSERT_EQ(bopenretry("/dev/full", W | DALL, &f), 0);  // a disk that is always full
  EXPECT_EQ(bwrite("some text", &f), 0);
  EXPECT_EQ(bclose(&f), -1);
  FILE* s = fopenretry("/dev/full", "w");
  ASSERT_NE(s, nullptr);
  std::fputs("text", s);
  std::fflush(s);
  EXPECT_EQ(streamcheck(s), -1);
  std::fclose(s);
  std::string err = testing::internal::GetCapturedStderr();
  // Each error that needs the user shows once and is not retried. No /RETRY is set, so none of
  // them aborts the run.
  EXPECT_EQ(occurrences(err, "(2:3) Error Opening File - File not found\n"), 1);
  EXPECT_EQ(occurrences(err, "(3:3) Error Opening File - Path not found\n"), 1);
  EXPECT_EQ(occurrences(err, "(39:3) Error Writing File - Possible disk full condition\n/dev/full\n"), 2);
  EXPECT_EQ(retry.retryabort, 0);
}

// Unattended (/RETRY given), a stream that cannot be opened or written ends
// the run as a retry abort, so cron sees exit 1 instead of a quiet success.
TEST_F(FileIo, StreamErrorsUnderRetryLimitAbortTheRun) {
  // Under /RETRY:1, a failed stream open or write goes through retrygiveup, which forces the
  // abort. retryabort is cleared between the two so that each is seen to set it.
  retry.retrylimit = 1 + 3;  // /RETRY:1
  testing::internal::CaptureStderr();
  EXPECT_EQ(fopenretry(path("nodir/changed.lst").c_str(), "w+b"), nullptr);
  EXPECT_EQ(retry.retryabort, 1);
  retry.retryabort = 0;
  FILE* s = fopenretry("/dev/full", "w");
  ASSERT_NE(s, nullptr);
  std::fputs("text", s);
  std::fflush(s);
  EXPECT_EQ(streamcheck(s), -1);
  std::fclose(s);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(retry.retryabort, 1);
  EXPECT_EQ(occurrences(err, "(3:3) Error Opening File - Path not found\n"), 1);
  EXPECT_EQ(occurrences(err, "forced an abort!"), 2);
}

// A board node (another process) holds the file; it lets go once our
// retries have reached the countdown dialogue, which it reads from our
// stderr. The caller must then succeed without ever seeing an error.
struct NodeCase {
  const char* name;
  bool lockrecord;  // the node locks a record instead of holding the file shared
};

TEST_F(FileIo, RetriesOutlastAnotherProcess) {
  for (NodeCase c : {NodeCase{"shared open", false}, NodeCase{"record lock", true}}) {
    mkfile("USERS.DAT", std::string(64, 'u'));
    std::string p = path("USERS.DAT");
    int ready[2], errpipe[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(errpipe), 0);
    // The child takes the file as another node would and reports over ready whether it could. It
    // then reads the parent's stderr through errpipe and lets go at the first text of the expected
    // error: 32 for the open held shared, 33 for the locked record.
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      ::close(errpipe[1]);
      // To lock bytes 0 to 63 the child opens read-write. The parent's open then succeeds, but its
      // read meets a lock violation.
      int h = dos::open(p.c_str(), (c.lockrecord ? RW : R) | DNONE);
      bool ok = h >= 0 && (!c.lockrecord || dos::lock(h, 0, 64) == 0);
      char y = ok ? 'y' : 'n';
      if (::write(ready[1], &y, 1) != 1) ::_exit(2);
      std::string seen;
      char buf[256];
      ssize_t n;
      bool released = false;
      while ((n = ::read(errpipe[0], buf, sizeof buf)) > 0) {
        seen.append(buf, static_cast<size_t>(n));
        if (!released && seen.find(c.lockrecord ? "(33:2) Error Reading File - Lock violation" : "(32:2) Error Opening File - Sharing violation") !=
                std::string::npos) {
          dos::close(h);
          released = true;
        }
      }
      ::_exit(released ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(errpipe[0]);
    char y = 0;
    ASSERT_EQ(::read(ready[0], &y, 1), 1);
    ASSERT_EQ(y, 'y');
    ::close(ready[0]);

    struct sigaction ign = {}, old;
    ign.sa_handler = SIG_IGN;
    // Once the child has exited, a write to stderr would raise SIGPIPE and kill this process, so
    // the signal is ignored here.
    sigaction(SIGPIPE, &ign, &old);
    // stderr goes into the pipe so that the child sees the dialogue text. Closing the parent's
    // extra write end lets the child's read end once stderr is restored.
    int savederr = ::dup(2);
    ::dup2(errpipe[1], 2);
    ::close(errpipe[1]);
    int result;
    char data[64];
    if (c.lockrecord) {
      int h = openretry(p.c_str(), R | DNONE);
      result = h >= 0 ? readretry(h, data, 64) : -2;
      if (h >= 0) dosclose(h);
    } else {
      result = openretry(p.c_str(), RW | DALL);
      if (result >= 0) dosclose(result);
    }
    ::dup2(savederr, 2);
    ::close(savederr);
    sigaction(SIGPIPE, &old, nullptr);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    if (c.lockrecord) EXPECT_EQ(result, 64) << c.name;
    else EXPECT_GE(result, 5) << c.name;
    EXPECT_EQ(retry.retryabort, 0) << c.name;
  }
}

}  // namespace

namespace {

// Ctrl-C must not kill a program mid-rewrite; SIGTERM ends it with its
// buffered output written out.
TEST_F(FileIo, BreakKeysIgnoredTerminationFlushes) {
  std::string p = path("OUT.TXT");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    // The child installs the handlers, then raises SIGINT and SIGQUIT at itself. It must survive
    // both to write to ready.
    installhandlers();
    BufFile f;
    if (bopen(p.c_str(), W | DALL, &f) != 0 || bwrite("pending line\r\n", &f) != 0) ::_exit(2);
    ::raise(SIGINT);
    ::raise(SIGQUIT);
    if (::write(ready[1], "y", 1) != 1) ::_exit(2);
    // The child waits here for SIGTERM, whose handler is expected to write out the pending line
    // and exit with 128 + SIGTERM.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char y = 0;
  ASSERT_EQ(::read(ready[0], &y, 1), 1);  // survived the break keys
  ::close(ready[0]);
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  std::ifstream in(p, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "pending line\r\n");

  // In the parent, SIGINT must be ignored while the handlers are installed and be back to its
  // earlier handler after restorehandlers.
  struct sigaction before, during, after;
  sigaction(SIGINT, nullptr, &before);
  installhandlers();
  sigaction(SIGINT, nullptr, &during);
  restorehandlers();
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(during.sa_handler, SIG_IGN);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
