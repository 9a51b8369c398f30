// The reachability check of an unattended run.
#include "config/boardcheck.h"

#include <cstdint>
#include <cstdlib>

#include "config/datafile.h"
#include "lib/fileio.h"
#include "platform/dosfs.h"
#include "platform/drives.h"

std::string filenotreadable(const char* what, const char* dospath) {
  dos::Resolved r = dos::resolve(dospath);
  // r.drive counts from 0 for A, so drive 2 shows as "(drive C: is not mapped)"; a host path is
  // only shown when the DOS path resolved.
  std::string where = r.valid ? r.host : std::string("(drive ") + char('A' + r.drive) + ": is not mapped)";
  std::string tail = std::string(what) + " " + dospath + ", looked for at " + where + " (" + drivesetting() + ")";
  if (!r.valid) return "cannot reach the " + tail;
  // The checks run from coarsest to finest, so the message names the first thing that fails:
  // unmapped drive, absent file, wrong kind, unreadable.
  if (dos::getattr(dospath) < 0) return "cannot find the " + tail;
  // A FIFO would wait for a writer, a device never end.
  if (!dos::isfile(dospath)) return "not a regular file: the " + tail;
  // A shared read open is only a probe; the handle is closed at once and nothing is read.
  int h = dos::open(dospath, OPEN_READ | SH_DENYNONE);
  if (h >= 0) {
    dos::close(h);
    return "";
  }
  uint16_t code = dos::lasterror().code;
  // DOS errors 32 and 33 are sharing and lock violations, so a file held by another node counts as
  // reachable.
  if (code == 32 || code == 33) return "";
  return "cannot read the " + tail;
}

std::string drivesetting() {
  const char* env = std::getenv("QVX_DRIVES");
  if (!env) return "QVX_DRIVES not set, C: is /";
  return std::string("QVX_DRIVES=") + env;
}

std::string boardunreachable(int needs) {
  std::string why = filenotreadable("configuration file", "quorvex.dat");
  if (!why.empty()) return why;
  std::string format;
  if (loadconfig(VERSION_FILER, CONFIG_MAINONLY, &format) == -2) return "";  // the normal start says why
  std::string conf = mainconfig.confdatafile;
  std::string users = mainconfig.usersfile;
  // Both names are copied out before freeconfig clears mainconfig, so the check leaves no
  // configuration loaded behind it.
  freeconfig();
  if (needs & BOARD_CONFERENCES) {
    if (conf.empty()) return "quorvex.dat names no conference data file";
    why = filenotreadable("conference data file", conf.c_str());
    if (!why.empty()) return why;
  }
  if (needs & BOARD_USERS) why = filenotreadable("users file", users.c_str());
  return why;
}
