/// The diagnostics program as a whole: start-up, the main screen with its
/// three options and the output destination, the run of the report's
/// sections, the unattended --report run, and the hand-back to the system
/// manager when it started us.
#pragma once
#include <cstdint>

// Runs the program; returns its exit code.
int diagmain(int argc, char** argv);

// The three run options, each on by default.
struct RunOptions {
  uint8_t printconfig = 1;
  uint8_t analysis = 1;
  uint8_t users = 1;
};

// Writes the report's sections for the options to the open report, as the
// interactive run does after "Printing...".
void writereport(const RunOptions& options);
