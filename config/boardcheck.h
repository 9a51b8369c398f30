/// Whether an unattended run can reach the board at all: quorvex.dat in the
/// current folder, the conference data file and (for the users file words)
/// the users file, each a regular file that opens for reading. A run that
/// cannot reach them must end before it writes anything, with a message that
/// says which file was looked for where under which drive mapping.
#pragma once
#include <string>

// What a run needs besides quorvex.dat.
enum : int { BOARD_CONFERENCES = 1, BOARD_USERS = 2 };

// "" when every file needed is there; otherwise the message (without the
// program's name) for the first one that is not.
std::string boardunreachable(int needs);

// Why a file the run needs cannot be read ("" when it can): what it is,
// its DOS path, the host path it was looked for at and the drive mapping.
// A node holding it is no reason: the retry policy deals with that.
std::string filenotreadable(const char* what, const char* dospath);

// The drive mapping in use, for messages: "QVX_DRIVES=C=/srv/bbs" or
// "QVX_DRIVES not set, C: is /".
std::string drivesetting();
