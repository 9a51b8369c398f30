/*
 * Checks the report text of the open-file count, sharing detection and sharing test, the
 * network-dependent sharing lines of systemchecks, and the modem test, each on a DiagBoard scratch
 * folder. The modem tests swap the serial kit for lambdas that answer from a global FakePort and
 * log each call, then put the original kit back. Tests compare captured report text exactly or by
 * substring. Most tests end by checking that the scratch folder holds no file.
 */
#include "diag/syschecks.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "diag/diagtesting.h"
#include "diag/modemtest.h"
#include "diag/sharetest.h"

namespace {

class SysChecks : public DiagBoard {
 protected:
  void TearDown() override {
    ::unsetenv("QVX_FILES");
    DiagBoard::TearDown();
  }
  // Only the scratch folder itself, no test file left behind.
  void expectclean() {
    // Any entry at all fails the test, so files a test made itself must be deleted before this is
    // called.
    for (const auto& e : std::filesystem::directory_iterator(root)) ADD_FAILURE() << "left behind: " << e.path();
  }
};

TEST_F(SysChecks, OpenFileTestCountsTheHandles) {
  struct Case {
    const char* files;
    int taken;  // handles the program already holds, besides DOS's five
    const char* text;
  } cases[] = {
      {"20", 0,
       "Files:\r\nCurrent number of files open = 5\r\nMaximum number of open files (this process) = 20\r\n\r\n"},
      {"20", 2,
       "Files:\r\nCurrent number of files open = 7\r\nMaximum number of open files (this process) = 20\r\n\r\n"},
      {"15", 0,
       "Files:\r\nCurrent number of files open = 5\r\nMaximum number of open files (this process) = 15\r\n"
       "It is recommended that you set FILES=20 for a stanalone system=\r\n"
       "or FILES=32 if you are running a network or multi-tasker\r\n\r\n"},
      {"6", 1, "Error creating files for OPEN-FILE test\r\n\r\n"},
  };
  // In the last case, DOS's five handles plus one held handle reach the limit of 6. The first
  // create fails with no file made, which gives the error line.
  for (const Case& c : cases) {
    ::setenv("QVX_FILES", c.files, 1);
    dos::reset();
    mkfile("HELD", "");
    std::vector<int> held;
    // Every handle held on HELD raises the lowest handle the test files get, so "Current number of
    // files open" grows by one per held handle.
    for (int i = 0; i < c.taken; i++) held.push_back(dos::open("HELD", 0x40));
    EXPECT_EQ(capture([] { openfiletest(); }), c.text) << c.files << " " << c.taken;
    for (int h : held) dos::close(h);
    // HELD is closed and deleted before expectclean, which would otherwise report it as left
    // behind.
    std::filesystem::remove(root + "/HELD");
    expectclean();
  }
}

TEST_F(SysChecks, SharingIsDetectedAndTested) {
  EXPECT_TRUE(detectsharing());
  // Every line is expected to read OKAY: the deny-all share and the second lock and read are
  // refused, and the deny-none share and first lock succeed.
  EXPECT_EQ(capture([] { sharingtest(); }),
            "\r\nTest SHARE functions:\r\n"
            "Open DENY ALL  / attempt to share file by second process failed    - OKAY\r\n"
            "Open DENY NONE / attempt to share file by second process succeeded - OKAY\r\n"
            "Attempt to lock record #1 by first  process succeeded - OKAY\r\n"
            "Attempt to lock record #1 by second process failed    - OKAY\r\n"
            "Attempt to read record #1 by second process failed    - OKAY\r\n"
            "\r\n");
  expectclean();
}

TEST_F(SysChecks, SharingLinesFollowTheNetworkSetting) {
  // With both flags set, the "is loaded" line is written and the detailed sharing test also runs
  // inside systemchecks.
  diag.sharing = diag.sharesignature = true;
  mainconfig.network = 1;
  mainconfig.nodenumber = 0;
  set(mainconfig.commport, "NONE");
  std::string r = capture([] { systemchecks(); });
  EXPECT_TRUE(contains(r, "\r\nAnalysis Section:\r\n-----------------\r\nDisk Drive Analysis:\r\nCurrent Path    = "));
  EXPECT_TRUE(contains(r, "DOS's SHARE command is loaded\r\nand Quorvex is set to make network calls\r\n\r\n"));
  EXPECT_TRUE(contains(r, "Error:  Quorvex is set up as a network but the Node Number is set to 0\r\n\r\n"));
  EXPECT_TRUE(contains(r, "Comm port is set to NONE in QvxSetup.\r\nMust be COM1 or COM2 to connect to a modem\r\n"));

  diag.sharing = diag.sharesignature = false;
  mainconfig.network = 0;
  r = capture([] { systemchecks(); });
  EXPECT_TRUE(contains(r, "DOS's SHARE command is NOT loaded\r\nand is not needed for current Quorvex configuration\r\n\r\n"));
  // With sharing off, sharingcheck never calls sharingtest, so its heading must be absent.
  EXPECT_FALSE(contains(r, "Test SHARE functions"));
  expectclean();
}

// A serial kit that records what the test did to the port.
struct FakePort {
  // The three results set what open, carrier and sendline return, and log collects one entry per
  // call in order.
  int openresult = 0;
  int cd = 0;
  int sendresult = 0;
  std::string log;
};
// A global, because the kit's lambdas capture nothing and can reach the fake only this way.
FakePort fake;

class ModemTest : public DiagBoard {
 protected:
  // Copied when the fixture is built and restored in TearDown, so later tests get the original kit
  // back.
  SerialKit saved = serialkit;
  void SetUp() override {
    DiagBoard::SetUp();
    fake = FakePort{};
    serialkit.open = [](int port, long baud) {
      fake.log += "open " + std::to_string(port) + " " + std::to_string(baud) + ";";
      return fake.openresult;
    };
    // The carrier state comes from fake.cd, and the read itself always reports success.
    serialkit.carrier = [](int, int* state) {
      *state = fake.cd;
      return 0;
    };
    serialkit.sendline = [](int, const char* text) {
      fake.log += std::string("send ") + text + ";";
      return fake.sendresult;
    };
    serialkit.close = [](int) {
      fake.log += "close;";
      return 0;
    };
    set(mainconfig.commport, "COM2");
    mainconfig.openingbaud = 2400;
  }
  void TearDown() override {
    serialkit = saved;
    DiagBoard::TearDown();
  }
  std::string run() {
    return capture([] { modemtest(); });
  }
};

TEST_F(ModemTest, PortsThatCannotBeTestedAreNotTouched) {
  set(mainconfig.commport, "NONE");
  EXPECT_EQ(run(), "Comm port is set to NONE in QvxSetup.\r\nMust be COM1 or COM2 to connect to a modem\r\n\r\n");
  set(mainconfig.commport, "COM1");
  mainconfig.openingbaud = 14400;
  EXPECT_EQ(run(), "COM1: opening baud rate of 14400 is invalid, correct it in QvxSetup\r\n\r\n");
  // Neither refused configuration reaches the kit, so nothing was logged.
  EXPECT_EQ(fake.log, "");
}

TEST_F(ModemTest, OpenSendClose) {
  EXPECT_EQ(run(),
            "Opened COM2: at 2400 baud - okay\r\nCD is not being forced on\r\n"
            "Modem on COM2: appears to be working\r\n\r\n");
  EXPECT_EQ(fake.log, "open 1 2400;send TEST STRING;close;");

  // Carrier forced on: said, and the test line still goes out.
  fake = FakePort{};
  fake.cd = 1;
  EXPECT_EQ(run(),
            "Opened COM2: at 2400 baud - okay\r\n"
            "COM2: Carrier Detect (CD) is being forced ON, it must be set to follow\r\n"
            "the true state of Carrier Detect (see your modem manual)\r\n\r\n"
            "Modem on COM2: appears to be working\r\n\r\n");
  EXPECT_EQ(fake.log, "open 1 2400;send TEST STRING;close;");

  fake = FakePort{};
  // A carrier state of 2 gives the "cannot be read" line, and a send result of -10 gives TIME OUT
  // with no "appears to be working".
  fake.cd = 2;
  fake.sendresult = -10;
  EXPECT_EQ(run(),
            "Opened COM2: at 2400 baud - okay\r\nCOM2: Carrier Detect (CD) cannot be read from this device\r\n"
            "Error sending data to COM2: - TIME OUT\r\n\r\n");
}

TEST_F(ModemTest, APortInUseIsLeftAlone) {
  fake.openresult = -3;
  EXPECT_EQ(run(), "Error opening COM2: at 2400 baud - PORT IN USE\r\n\r\n");
  // After a refused open, only the open is logged: nothing is sent and no close is made.
  EXPECT_EQ(fake.log, "open 1 2400;");
}

}  // namespace
