/// Drive letters on the host: the QVX_DRIVES map, the current drive and the
/// per-drive current folder, and DOS paths turned into host paths with
/// case-insensitive lookup of every existing component.
#pragma once
#include <string>

namespace dos {

struct Resolved {
  std::string host;  // host path ("" when the drive is invalid)
  int drive;         // 0 A: ... 25 Z:
  bool valid;        // false: the drive is not mapped
};
Resolved resolve(const char* dospath);

int currentdrive();                   // 0-based
std::string driveroot(int drive);     // host folder of a 0-based drive, "" unmapped
std::string drivecwd(int drive);      // host path of the drive's current folder
void setdrivecwd(int drive, const std::string& host);  // for a drive that is not current
void resetdrives();

// Whether a write to host stays on the board: true when no symbolic link is
// followed on the way, or when what it reaches lies in a folder QVX_DRIVES
// maps (without QVX_DRIVES every path is the board's, C: being /).
bool onboard(const std::string& host);

}  // namespace dos
