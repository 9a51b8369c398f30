/// Named moments at which a fault trial stops the program dead, as a kill or
/// a power cut would, so that every step of a sequence of renames can be
/// proven safe. QVX_FAULTPOINT holds the names, separated by commas; unset
/// (always, outside the trials) nothing happens.
#pragma once

namespace proc {

// Ends the process with SIGKILL when name is listed.
void faultpoint(const char* name);

// Whether name is listed: a trial asks for a path the machine it runs on
// would not take (a file system without some service, say).
bool faultflag(const char* name);

}  // namespace proc
