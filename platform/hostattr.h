/// A file that takes the place of another takes its owner, group and
/// permission bits with it, so a run as root (cron) leaves the board's files
/// as writable for the board as they were.
#pragma once
#include <sys/stat.h>

#include <string>

namespace dos {

// Gives the regular file host the owner and group (the owner only as root,
// the group where the host allows) and the permission bits of like. 0, or
// -1 with the DOS error set.
int takeattributes(const std::string& host, const struct stat& like);

// The host descriptor of a DOS handle, -1 when the handle is not open.
int hostfd(int handle);

}  // namespace dos
