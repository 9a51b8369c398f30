/*
 * Runs the serial kit against a pseudo-terminal: the fixture opens a master, points both QVX_COM1
 * and QVX_COM2 at its one slave, and reads from the master whatever the kit sends. Because both
 * ports name the same device, a second open of either one shows how the kit refuses a device that
 * is already held. The tests cover sent text and line settings, settings given back on close,
 * refusals when a lock or another process holds the device, unusable paths and port numbers, and
 * the table of error names.
 */
#include "platform/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// A pseudo-terminal pair: the port is the slave, the test reads the master.
class SerialPort : public ::testing::Test {
 protected:
  int master = -1;
  std::string slave;

  void SetUp() override {
    // grantpt and unlockpt must both succeed before the slave that ptsname names can be opened.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    slave = ptsname(master);
    // Overwriting is needed because a test such as PortsThatCannotBeOpened points QVX_COM1
    // elsewhere.
    setenv("QVX_COM1", slave.c_str(), 1);
    setenv("QVX_COM2", slave.c_str(), 1);
  }
  void TearDown() override {
    // The kit keeps its ports in static state, so a port a failed test left open would make the
    // next test's open return PORT_IN_USE; NOT_SETUP from an already closed port is ignored.
    serial::close(0);
    serial::close(1);
    ::close(master);
    unsetenv("QVX_COM1");
    unsetenv("QVX_COM2");
  }
  // Reads until want bytes have come or two seconds pass with nothing arriving, so text that is
  // short or missing shows up as a mismatch instead of a hang.
  std::string readmaster(size_t want) {
    std::string got;
    char buf[64];
    while (got.size() < want) {
      struct pollfd p = {master, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, size_t(n));
    }
    return got;
  }
};

TEST_F(SerialPort, SentTextArrives) {
  ASSERT_EQ(serial::open(0, 19200), 0);
  // Starting from CD_ON shows that carrier really wrote CD_UNKNOWN.
  serial::Carrier cd = serial::CD_ON;
  EXPECT_EQ(serial::carrier(0, &cd), 0);
  EXPECT_EQ(cd, serial::CD_UNKNOWN);  // a pseudo-terminal has no modem lines
  EXPECT_EQ(serial::sendline(0, "TEST STRING"), 0);
  // 13 bytes: the 11 characters of TEST STRING plus CR and LF.
  EXPECT_EQ(readmaster(13), "TEST STRING\r\n");
  struct termios t;
  int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B19200);
  // The kit asked for 8 data bits, no parity, one stop bit and CLOCAL.
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB | CLOCAL), tcflag_t(CS8 | CLOCAL));
  ::close(fd);
  EXPECT_EQ(serial::close(0), 0);
  // The first close reset the slot's descriptor to -1.
  EXPECT_EQ(serial::close(0), serial::NOT_SETUP);
}

// The modem test gives the port back as it found it: another program's
// speed and framing, not the test's 19200 raw.
TEST_F(SerialPort, ClosingGivesBackTheSettingsFound) {
  int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  struct termios mine;
  ASSERT_EQ(tcgetattr(fd, &mine), 0);
  // Seven bits with parity and canonical echo at 2400 differ from the kit's raw 19200 in every
  // field checked below.
  mine.c_cflag = (mine.c_cflag & ~CSIZE) | CS7 | PARENB | CREAD;
  mine.c_lflag |= ICANON | ECHO;
  cfsetispeed(&mine, B2400);
  cfsetospeed(&mine, B2400);
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &mine), 0);
  // Reading back keeps what the driver actually stored, so the later comparison does not depend on
  // bits it ignores.
  ASSERT_EQ(tcgetattr(fd, &mine), 0);
  ::close(fd);

  ASSERT_EQ(serial::open(0, 19200), 0);
  EXPECT_EQ(serial::sendline(0, "ATZ"), 0);
  EXPECT_EQ(readmaster(5), "ATZ\r\n");
  EXPECT_EQ(serial::close(0), 0);

  fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  struct termios back;
  ASSERT_EQ(tcgetattr(fd, &back), 0);
  ::close(fd);
  EXPECT_EQ(cfgetospeed(&back), B2400);
  EXPECT_EQ(cfgetispeed(&back), B2400);
  EXPECT_EQ(back.c_cflag, mine.c_cflag);
  EXPECT_EQ(back.c_lflag, mine.c_lflag);
  EXPECT_EQ(back.c_iflag, mine.c_iflag);
  EXPECT_EQ(back.c_oflag, mine.c_oflag);
}

TEST_F(SerialPort, APortHeldElsewhereIsInUseAndUntouched) {
  int holder = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  // The kit's own non-blocking flock then fails with EWOULDBLOCK, before tcsetattr runs.
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  struct termios before, after;
  ASSERT_EQ(tcgetattr(holder, &before), 0);
  EXPECT_EQ(serial::open(0, 300), serial::PORT_IN_USE);
  ASSERT_EQ(tcgetattr(holder, &after), 0);
  EXPECT_EQ(cfgetospeed(&before), cfgetospeed(&after));
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  ::close(holder);

  // COM2 on the device COM1 holds, and COM1 opened twice.
  ASSERT_EQ(serial::open(0, 2400), 0);
  // COM2 is the same slave, which the kit already holds open and locked.
  EXPECT_EQ(serial::open(1, 2400), serial::PORT_IN_USE);
  // Refused by the ports[0] check before the device is touched.
  EXPECT_EQ(serial::open(0, 2400), serial::PORT_IN_USE);
}

TEST_F(SerialPort, APortAnotherProcessHasOpenIsInUse) {
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  // A separate process is needed because the /proc search skips the kit's own process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A node's program: the port open, no lock of any kind.
    int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // The child reports through ready whether its open worked, then waits on done so the device
    // stays open until the parent has checked.
    char c = fd >= 0 ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(serial::open(0, 2400), serial::PORT_IN_USE);
  (void)!::write(done[1], "x", 1);
  waitpid(child, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  // The child's descriptor closed when it exited, so nothing holds the device any more.
  EXPECT_EQ(serial::open(0, 2400), 0);
}

TEST_F(SerialPort, PortsThatCannotBeOpened) {
  setenv("QVX_COM1", "/nonexistent/ttyS9", 1);
  EXPECT_EQ(serial::open(0, 2400), serial::INVALID_PORT);
  char plain[] = "/tmp/qvx-serial.XXXXXX";  // a file, not a serial line
  int fd = mkstemp(plain);
  ASSERT_GE(fd, 0);
  ::close(fd);
  setenv("QVX_COM1", plain, 1);
  // A regular file opens but fails isatty.
  EXPECT_EQ(serial::open(0, 2400), serial::INVALID_PORT);
  ::unlink(plain);
  EXPECT_EQ(serial::open(2, 2400), serial::INVALID_PORT);
  EXPECT_EQ(serial::sendline(1, "x"), serial::NOT_SETUP);
}

TEST(SerialErrors, NamesOfTheKitsCodes) {
  EXPECT_STREQ(serial::errorname(-1), "GENERAL ERROR");
  EXPECT_STREQ(serial::errorname(-3), "PORT IN USE");
  // -7 carries the same name as -2.
  EXPECT_STREQ(serial::errorname(-7), "INVALID PORT");
  EXPECT_STREQ(serial::errorname(-10), "TIME OUT");
  EXPECT_STREQ(serial::errorname(-20), "CONFLICT");
  EXPECT_STREQ(serial::errorname(0), "");
  EXPECT_STREQ(serial::errorname(-21), "");
}

}  // namespace
