/// Putting a rewritten file in place of one this process holds locked: the
/// users file and the name indexes stay open deny-all while their
/// replacement takes their name, so nothing of the DOS layer's "in use"
/// refusal may stand in the way. Also the backup made as a second name of
/// the old file, the swap of two files and room reserved for a work file.
#pragma once
#include <cstdint>

namespace dos {

// Renames from over to (both regular files, to may be missing) even while
// this process holds to open: the caller's own lock is what keeps others
// out. 0, or -1 with the DOS error set.
int replaceheld(const char* from, const char* to);

// Makes to (which must not exist) hold what from holds: a second name of the
// same file where the file system has links, else a copy flushed to disk.
// 0 or -1 (to is then gone).
int linkorcopy(const char* from, const char* to);

// Exchanges the names of two regular files in one step. 0; -1 with error 1
// (invalid function) where the file system cannot, other errors as usual.
int exchange(const char* a, const char* b);

// Reserves length bytes of disk for the file (its size becomes at least
// length). 0, or -1 with error 39 when the disk is full.
int reserve(const char* path, int64_t length);

// Removes the name path of a regular file even while this process holds
// the file open (under another name, say). 0, or -1 with the DOS error set
// (2 when there is no such file).
int removeheld(const char* path);

// Whether a and b are two names of one regular file (same inode).
bool samefile(const char* a, const char* b);

// A second name to (which must not exist) for the regular file from; no
// copy is ever made instead. 0, or -1 with error 1 where the file system
// has no links.
int hardlink(const char* from, const char* to);

// A real copy of the regular file from as to (which must not exist),
// flushed to disk before it returns, with from's owner, group and mode.
// 0 or -1 (to is then gone).
int copyflushed(const char* from, const char* to);

// The owner, group and mode of a regular file, kept while a writer deletes
// it and creates it anew, and given to the new file's handle.
struct FileOwner {
  bool valid = false;  // the file was there
  uint32_t uid = 0, gid = 0, mode = 0;
};
FileOwner ownerof(const char* path);
// 0, or -1 with the DOS error set; nothing to do when owner is not valid.
int giveowner(int handle, const FileOwner& owner);

}  // namespace dos
