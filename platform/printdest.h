/// Printer destinations on Linux: a print job handed to the print command
/// (QVX_PRINTER, default "lpr", started without a shell), and report files
/// that hold user records, created readable by their owner only.
#pragma once
#include <cstddef>
#include <string>

namespace proc {

// Runs the print command with the data on its standard input and waits for
// it. 0 when it took the job and ended with status 0; -1 otherwise, with DOS
// error 29 (write fault) set.
int printjob(const char* data, size_t length);
// The print command as it is run ("lpr" unless QVX_PRINTER names another).
std::string printcommand();

}  // namespace proc

namespace dos {

// Creates the file when it does not exist yet (readable and writable by its
// owner only with owneronly); an existing file is left as it is. With
// hostgiven the path is the host's, used as given. 0 or -1.
int createnew(const char* path, int owneronly, bool hostgiven = false);

}  // namespace dos
