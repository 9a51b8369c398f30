/*
 * Tests the printer output against a scratch drive with the clock fixed by QVX_NOW, so each page
 * heading is dated 12-12-26. The fixture resets the global printer state before each test, and
 * afterwards closes any output and clears the environment and retry settings. The cases cover
 * classifying destinations, appending and page breaks in a file, owner-only report files, device
 * jobs through the command in QVX_PRINTER, host paths, NUL, and an empty destination when
 * unattended.
 */
#include "lib/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/notice.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace {

class Printer : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    // The global state would otherwise carry over between tests, so each starts closed with the
    // default destination.
    printer = PrinterState{};
    ::setenv("QVX_NOW", "2026-12-12T10:00:00", 1);
    clk::reset();
  }
  void TearDown() override {
    printclose();
    ::unsetenv("QVX_PRINTER");
    ::unsetenv("QVX_NOW");
    clk::reset();
    retry = RetrySettings{};
    ScratchDrive::TearDown();
  }
  std::string slurp(const std::string& rel) {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Names longer than 35 characters are cut to fit the destination.
  void to(const char* dest) { std::snprintf(printer.destination, sizeof printer.destination, "%s", dest); }
};

// "LPT1::" is a file because only one colon is dropped, and "LPT1.TXT" because six or more
// characters are never a device.
TEST(PrinterKind, OnlyPrnAndLptOneToThreeAreDevices) {
  struct {
    const char* dest;
    int kind;
  } cases[] = {
      {"PRN", PK_DEVICE},  {"prn:", PK_DEVICE},    {"LPT1", PK_DEVICE}, {"lpt2:", PK_DEVICE},
      {"Lpt3", PK_DEVICE}, {"LPT4", PK_FILE},      {"LPT", PK_FILE},    {"LPT1.TXT", PK_FILE},
      {"LPT1::", PK_FILE}, {"COM1", PK_FILE},      {"CON", PK_FILE},    {"PRN.TXT", PK_FILE},
      {"NUL", PK_NUL},     {"nul:", PK_NUL},       {"REPORT.TXT", PK_FILE},
  };
  for (const auto& c : cases) EXPECT_EQ(printerkind(c.dest), c.kind) << c.dest;
  char d[36] = "lpt2:  ";
  cleandestination(d);
  EXPECT_STREQ(d, "lpt2");
}

TEST_F(Printer, FileIsAppendedToAndPagesBreakBeforeTheNextLine) {
  mkfile("REPORT.TXT", "earlier listing\r\n");
  to("D:\\REPORT.TXT");
  std::snprintf(printer.title, sizeof printer.title, "%s", "Users File Listing");  // 18 characters
  ASSERT_EQ(pageheader(1), 0);
  for (int i = 1; i <= 56; i++) ASSERT_EQ(printline(("line " + std::to_string(i) + "\r\n").c_str(), 1), 0);
  ASSERT_EQ(printtext("\f\r\n"), 0);
  ASSERT_EQ(printflush(), 0);

  std::string out = slurp("REPORT.TXT");
  // For the 18-character title: 22 blanks before it, 21 after.
  std::string head1 = "12-12-26" + std::string(22, ' ') + "Users File Listing" + std::string(21, ' ') +
                      "Page:    1\r\n\r\n\r\n";
  ASSERT_EQ(out.rfind("earlier listing\r\n" + head1, 0), 0u) << out.substr(0, 200);
  size_t ff = out.find('\f');
  ASSERT_NE(ff, std::string::npos);
  EXPECT_EQ(out.substr(ff - 9, 9), "line 55\r\n");
  EXPECT_EQ(out.substr(ff, 3 + 8), "\f\r\n12-12-26");
  EXPECT_NE(out.find("Page:    2\r\n\r\n\r\nline 56\r\n\f\r\n"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 2);

  // Exactly a full page: the closing form feed follows, no heading alone.
  printclose();
  mkfile("FULL.TXT", "");
  to("D:\\FULL.TXT");
  pageheader(1);
  // 55 lines make the heading due, but no line follows, so no second page is started.
  for (int i = 0; i < 55; i++) printline("x\r\n", 1);
  printtext("\f\r\n");
  printclose();
  out = slurp("FULL.TXT");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1);
  EXPECT_EQ(out.find("Page:    2"), std::string::npos);
}

TEST_F(Printer, NewReportFilesCanBeOwnerOnly) {
  printer.owneronly = 1;
  to("D:\\USERS.RPT");
  ASSERT_EQ(printtext("secret\r\n"), 0);
  ASSERT_EQ(printclose(), 0);
  struct stat st;
  ASSERT_EQ(::stat((root + "/USERS.RPT").c_str(), &st), 0);
  // The report file did not exist before, so it is created with mode 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(slurp("USERS.RPT"), "secret\r\n");
}

TEST_F(Printer, DevicesPrintAJobPerFlushAndReportAFailingCommand) {
  ::setenv("QVX_PRINTER", ("tee -a " + root + "/spool").c_str(), 1);
  to("lpt1:");
  ASSERT_EQ(printtext("first\r\n"), 0);
  EXPECT_FALSE(exists("spool"));  // nothing printed before the flush
  ASSERT_EQ(printflush(), 0);
  ASSERT_EQ(printtext("second\r\n"), 0);
  ASSERT_EQ(printclose(), 0);
  EXPECT_EQ(slurp("spool"), "first\r\nsecond\r\n");
  EXPECT_FALSE(exists("lpt1")) ;

  ::setenv("QVX_PRINTER", "false", 1);
  to("PRN");
  ASSERT_EQ(printtext("lost\r\n"), 0);
  EXPECT_EQ(printflush(), -1);
  ::setenv("QVX_PRINTER", "/nonexistent/print-command", 1);
  // Buffering succeeds; the failing command only shows at printclose's flush.
  ASSERT_EQ(printtext("lost\r\n"), 0);
  EXPECT_EQ(printclose(), -1);
}

TEST_F(Printer, AHostPathIsUsedAsGivenAndNoLinkAtItsEndIsFollowed) {
  // C: maps elsewhere, so a host path taken as a DOS one would land under c/.
  mkdirs("c");
  ::setenv("QVX_DRIVES", ("C=" + root + "/c;D=" + root).c_str(), 1);
  dos::reset();
  std::string host = root + "/Out.Txt";
  to(host.c_str());
  EXPECT_EQ(printerplace(), host);
  ASSERT_EQ(printtext("listed\r\n"), 0);
  ASSERT_EQ(printclose(), 0);
  EXPECT_EQ(slurp("Out.Txt"), "listed\r\n");
  // A host path taken as a DOS name would have landed under c/ plus the root path.
  EXPECT_FALSE(exists("c" + root));

  ASSERT_EQ(::symlink((root + "/target").c_str(), (root + "/Link.txt").c_str()), 0);
  to((root + "/Link.txt").c_str());
  EXPECT_EQ(printtext("x"), -1);
  EXPECT_FALSE(exists("target"));

  ::setenv("QVX_PRINTER", "tee -a spool", 1);
  to("lpt2");
  EXPECT_EQ(printerplace(), "LPT2 through the print command \"tee -a spool\"");
}

TEST_F(Printer, NulDiscardsAndNoDestinationFailsWithoutAsking) {
  to("nul");
  ASSERT_EQ(printtext("gone\r\n"), 0);
  ASSERT_EQ(printclose(), 0);
  EXPECT_FALSE(exists("nul"));
  EXPECT_FALSE(exists("NUL"));

  to("");
  setunattended(true);
  EXPECT_EQ(printtext("x"), -1);
  setunattended(false);
}

}  // namespace
