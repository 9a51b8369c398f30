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

// A path that exists but is no regular file (a FIFO, a device, a folder).
// Such a file is never opened as a listing or list: a FIFO would wait for a
// writer for ever, a device never end.
bool notregular(const char* path);
// The text that says such a file was skipped; unattended it also goes to
// standard error and the run ends with exit code 1.
std::string skippednotregular(const char* path);

// Why a DOS path cannot be read as a file, or "" when it can: the path, the
// host path it names (or the unmapped drive) and the drive mapping.
std::string unreadablefile(const char* what, const char* dospath);
