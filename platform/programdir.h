/// The folder the running program was started from, and reading a file that
/// ships there (the help file lies beside the installed programs, which no
/// drive need map).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace proc {

// Host folder of the running binary; "" when it cannot be told.
std::string programfolder();

// Host path of the file `name` in that folder, matched case-insensitively;
// "" when there is none.
std::string besideprogram(const char* name);

// The whole content of a regular host file; false when it cannot be read.
bool readhostfile(const std::string& hostpath, std::vector<uint8_t>* out);

}  // namespace proc
