/// DOS SHARE between processes: every open's access and deny bits held as
/// open-file-description locks on reserved bytes far beyond any DOS file
/// offset, and record locks as byte-range locks, so that running board nodes
/// and the suite see each other's opens.
#pragma once
#include <cstdint>

namespace dos::sharing {

// Takes the sharing locks of an open with DOS access (0 read, 1 write,
// 2 both) and sharing mode (0 compatibility, 1 deny all, 2 deny write,
// 3 deny read, 4 deny none). 0, or 32 when another open forbids it (the
// locks are then given back). *alone is set when the open now keeps every
// other open of the file out (it denies both reading and writing), so no
// other handle can hold a record lock in it while it stays open.
int acquire(int fd, int access, int share, bool* alone = nullptr);

// Gives back the sharing locks an open created in compatibility mode with
// read/write access holds beyond those of the given access and sharing mode:
// the same open then stands as one made in that mode. Nothing is checked, as
// nothing can have opened the file beside it.
void narrow(int fd, int access, int share, bool* alone);

// Record locks (5Ch): 0, or 33 when another handle holds part of the range.
int lockrange(int fd, bool writable, uint32_t offset, uint32_t length);
void unlockrange(int fd, uint32_t offset, uint32_t length);
// True when a handle other than fd's holds a record lock in the range.
bool rangelocked(int fd, int64_t offset, uint64_t length);
// Where the first byte locked by another handle lies in the range, or -1.
int64_t firstlocked(int fd, int64_t offset, uint64_t length);
// True when some open of the file holds it (delete of an open file).
bool fileinuse(int fd);

}  // namespace dos::sharing
