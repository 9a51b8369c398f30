/// Whether an unattended run can reach the board at all: quorvex.dat where
/// the program runs and the conference data file it names. A run that cannot
/// must end before it writes anything, saying where it looked.
#pragma once
#include <string>

// "" when both files can be read; else the reason, naming the file, the
// host path it was looked for at and the drive mapping in use.
std::string boardunreachable();

// The QVX_DRIVES setting as a message shows it: "QVX_DRIVES is not set" or
// "QVX_DRIVES=C=/srv/bbs".
std::string drivessetting();

// Why a DOS path cannot be read as a file, or "" when it can: the path, the
// host path it names (or the unmapped drive) and the drive mapping.
std::string unreadablefile(const char* what, const char* dospath);
