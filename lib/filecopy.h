/// Copying, appending and moving files through the retrying file access, with
/// the file's date and time kept on copies and moves.
#pragma once

// Result codes of copyfile and appendfile; -1 when a file failed to open.
enum CopyResult { COPY_OK = 0, COPY_NOMEMORY = 3, COPY_READFAIL = 4, COPY_WRITEFAIL = 5 };
// movefile: the source could not be removed after its copy (a node holds
// it), so the copy was removed again and nothing moved.
constexpr int MOVE_SOURCEKEPT = 6;

// Copies source over destination. stopeof: a 1Ah in the data ends the copy.
// flush: the copy is on disk when this returns (a caller that flushes many
// copies together passes false and flushes them itself).
int copyfile(const char* source, const char* destination, int stopeof, bool flush = true);
// Appends source to the end of destination, which must exist.
int appendfile(const char* source, const char* destination, int stopeof);
// Appends source to an open destination handle (a work file the caller holds
// for its whole run). stopeof as above.
int appendtohandle(const char* source, int to, int stopeof);
// Moves a file, asking before it overwrites one: 0 moved, -1 the sysop refused
// (or a file failed to open), MOVE_SOURCEKEPT, otherwise a resolvepath or
// copyfile code.
int movefile(const char* source, const char* destination);

#include <string>

// The work file beside a file: the same name with the extension "$$$".
std::string workname(const char* path);
// Puts a complete work file (written and flushed) in place of path in one
// step, waiting through the retry policy while another program holds either
// file; the old file stays whole until then. 0, or -1 when given up.
int replacefile(const char* work, const char* path);

// Whether the last failure was the board refusing writes (access denied,
// write protected): nothing to retry and, for a file made at start, nothing
// to tell.
bool writerefused();
// The work file of a small file rewritten whole: the last character of the
// extension becomes "$" (QVXSM.CNF -> QVXSM.CN$), so that two such files
// beside each other never share one.
std::string smallworkname(const char* path);
// Makes data the whole content of path: written to its work file, flushed,
// then put in place of path in one rename, so that path holds the old bytes
// or the new ones after any failure or kill, never nothing. Failures go
// through the retry policy, named by path. quiet: a folder that may not be
// written (access denied, write protected) is only returned, as for a file
// the program would create for itself at start. 0 or -1.
int writewhole(const char* path, const void* data, unsigned length, bool quiet = false);
