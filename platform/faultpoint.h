/// Faults on purpose, for the trials that prove a sequence of file changes
/// safe. Named moments: QVX_FAULTPOINT holds names, separated by commas, at
/// which the program stops dead as a kill or a power cut would. Counted
/// calls: every call of the file layer that changes something (create,
/// write, flush, rename, remove) is numbered from 1; QVX_FAULTSTOP=N stops
/// the program dead at the Nth before it acts, QVX_FAULTIO=N:ERR makes the
/// Nth fail with ERR (EIO or ENOSPC; "write:N:ERR", "flush:N:ERR",
/// "rename:N:ERR" count calls of that kind only; "N+" fails the Nth and
/// every later one, a disk that stays broken), and QVX_FAULTCOUNT=FILE
/// writes the number of counted calls into FILE at exit, so that a trial
/// can pick a number within a run. Unset (always, outside the trials)
/// nothing happens.
#pragma once

namespace proc {

// Ends the process with SIGKILL when name is listed.
void faultpoint(const char* name);

// Whether name is listed: a trial asks for a path the machine it runs on
// would not take (a file system without some service, say).
bool faultflag(const char* name);

// Counts a changing call of the file layer of the given kind ("create",
// "write", "flush", "rename", "remove"): 0 to go on, or the errno the call
// is to fail with. May not return (a stop).
int faultcall(const char* kind);

// Reads the settings anew and counts from 0 again: a trial forked from a
// process that had already counted sets its own.
void faultreset();

}  // namespace proc
