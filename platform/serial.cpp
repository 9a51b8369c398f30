// COM ports over termios.
#include "platform/serial.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"

namespace serial {
namespace {

const char* const NAMES[] = {
    "",
    "GENERAL ERROR", "INVALID PORT", "PORT IN USE", "INVALID BUFFER SIZE", "NO MEMORY",
    "NOT SETUP", "INVALID PORT", "BUFFER EMPTY", "BUFFER FULL", "TIME OUT",
    "NO CTS", "NO CD", "NO DSR", "NO 8250", "TRANSMIT STATUS",
    "USER ABORT", "FILE ERROR", "TRANSMIT ERROR", "NO WIDE RECEIVE", "CONFLICT",
};

struct Port {
  int fd = -1;
  struct termios found;  // the settings it had: given back at close
  int foundlines = -1;   // DTR and RTS as found, -1 when the device cannot say
};
Port ports[2];

bool validport(int port) { return port == 0 || port == 1; }

speed_t speedof(long baud) {
  switch (baud) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B0;
  }
}

// A UUCP lock file (LCK..ttyS0) naming a process that is still alive.
bool uucplocked(const char* device) {
  const char* base = std::strrchr(device, '/');
  base = base ? base + 1 : device;
  for (const char* dir : {"/var/lock", "/run/lock"}) {
    std::string name = std::string(dir) + "/LCK.." + base;
    FILE* f = std::fopen(name.c_str(), "r");
    if (!f) continue;
    char text[64] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    long pid = 0;
    if (n == 4 && !std::strchr(text, '\n')) {  // the old binary form: a 4-byte int
      int32_t bin;
      std::memcpy(&bin, text, 4);
      pid = bin;
    } else {
      pid = std::strtol(text, nullptr, 10);
    }
    if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) return true;
  }
  return false;
}

// Another process has the device open (a node's program that takes no
// lock): found through /proc, as far as this user may look.
bool openedelsewhere(const char* device) {
  struct stat dev;
  if (::stat(device, &dev) != 0 || !S_ISCHR(dev.st_mode)) return false;
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  std::string self = std::to_string(::getpid());
  bool found = false;
  while (struct dirent* p = ::readdir(proc)) {
    if (p->d_name[0] < '0' || p->d_name[0] > '9' || self == p->d_name) continue;
    std::string fds = std::string("/proc/") + p->d_name + "/fd";
    DIR* d = ::opendir(fds.c_str());
    if (!d) continue;
    while (struct dirent* f = ::readdir(d)) {
      if (f->d_name[0] == '.') continue;
      struct stat st;
      if (::stat((fds + "/" + f->d_name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == dev.st_rdev) {
        found = true;
        break;
      }
    }
    ::closedir(d);
    if (found) break;
  }
  ::closedir(proc);
  return found;
}

int openerror(int err) {
  switch (err) {
    case EBUSY:
    case EWOULDBLOCK:
      return PORT_IN_USE;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
    case ENOTTY:
      return INVALID_PORT;
    case ENOMEM:
      return NO_MEMORY;
    default:
      return GENERAL_ERROR;
  }
}

}  // namespace

const char* errorname(int code) {
  if (code >= 0 || code < -20) return "";
  return NAMES[-code];
}

const char* devicepath(int port) {
  const char* var = port == 0 ? "QVX_COM1" : "QVX_COM2";
  const char* value = std::getenv(var);
  if (value && *value) return value;
  return port == 0 ? "/dev/ttyS0" : "/dev/ttyS1";
}

int open(int port, long baud) {
  if (!validport(port)) return INVALID_PORT;
  if (ports[port].fd >= 0) return PORT_IN_USE;
  speed_t speed = speedof(baud);
  if (speed == B0) return GENERAL_ERROR;
  const char* device = devicepath(port);
  if (uucplocked(device) || openedelsewhere(device)) return PORT_IN_USE;
  // Non-blocking: an open of a modem line must not wait for carrier.
  int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return openerror(errno);
  if (!isatty(fd)) {
    ::close(fd);
    return INVALID_PORT;
  }
  // Another program's lock on the device: it is in use, and nothing of its
  // settings has been changed yet.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? PORT_IN_USE : GENERAL_ERROR;
  }
  ioctl(fd, TIOCEXCL);
  struct termios t;
  if (tcgetattr(fd, &t) != 0) {
    ::close(fd);
    return GENERAL_ERROR;
  }
  ports[port].found = t;
  int had = 0;
  ports[port].foundlines = ioctl(fd, TIOCMGET, &had) == 0 ? had & (TIOCM_DTR | TIOCM_RTS) : -1;
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    ::close(fd);
    return GENERAL_ERROR;
  }
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);  // a device without modem lines has none to raise
  ports[port].fd = fd;
  return 0;
}

int carrier(int port, Carrier* state) {
  if (!validport(port) || ports[port].fd < 0) return NOT_SETUP;
  int lines = 0;
  if (ioctl(ports[port].fd, TIOCMGET, &lines) != 0) {
    *state = CD_UNKNOWN;
    return 0;
  }
  *state = (lines & TIOCM_CD) ? CD_ON : CD_OFF;
  return 0;
}

int sendline(int port, const char* text) {
  if (!validport(port) || ports[port].fd < 0) return NOT_SETUP;
  std::string data = std::string(text) + "\r\n";
  size_t done = 0;
  int64_t deadline = clk::monotonicms() + 5000;
  while (done < data.size()) {
    ssize_t n = ::write(ports[port].fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return TRANSMIT_ERROR;
    int64_t left = deadline - clk::monotonicms();
    if (left <= 0) return TIME_OUT;
    struct pollfd p = {ports[port].fd, POLLOUT, 0};
    ::poll(&p, 1, int(left));
  }
  return 0;
}

int close(int port) {
  if (!validport(port) || ports[port].fd < 0) return NOT_SETUP;
  int fd = ports[port].fd;
  // Give the line a moment to go out, then drop the rest: close would
  // otherwise wait out the driver's closing delay on a blocked line.
  int queued = 0;
  for (int i = 0; i < 20; i++) {
    if (ioctl(fd, TIOCOUTQ, &queued) != 0) queued = 0;
    if (queued == 0) break;
    ::poll(nullptr, 0, 50);
  }
  if (queued > 0) tcflush(fd, TCOFLUSH);
  // The port goes back as it was found: speed, framing and modem lines.
  tcsetattr(fd, TCSANOW, &ports[port].found);
  if (ports[port].foundlines >= 0) {
    int drop = (TIOCM_DTR | TIOCM_RTS) & ~ports[port].foundlines;
    if (drop) ioctl(fd, TIOCMBIC, &drop);
  }
  ioctl(fd, TIOCNXCL);
  ports[port].fd = -1;
  return ::close(fd) == 0 ? 0 : GENERAL_ERROR;
}

}  // namespace serial
