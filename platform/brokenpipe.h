/// A log on standard output that nobody reads any more (a pipe closed by the
/// reader) must not end a batch run in the middle of its work: the write
/// fails instead, and the run reports it at its end.
#pragma once

namespace proc {

// From now on a write to a closed pipe fails with an error instead of
// ending the process. For runs that start no outside program, which would
// inherit the ignored signal.
void ignorebrokenpipe();

// At the end of a run: flushes standard output and, when what was written
// there is lost (a full disk, a closed pipe), says so on standard error
// ("program: what could not be written to standard output") and returns
// true, so that cron does not take the run for a good one.
bool stdoutlost(const char* program, const char* what);

}  // namespace proc
