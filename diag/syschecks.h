/// The system checks, the first half of the analysis section: the disk of
/// the current path, the terminal, the environment, the processor and
/// kernel, file sharing, the modem port and the number of files a program
/// may open, as this machine answers them.
#pragma once

// The heading and every check, in order (the file and path checks follow).
void systemchecks();

// Creates "$$0$$", "$$1$$", ... until no handle is left and writes the
// counts; every test file is removed again, also when a signal ends the run.
void openfiletest();
