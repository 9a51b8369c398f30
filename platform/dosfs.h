/// The DOS file services on Linux: drive letters mapped to host folders
/// (QVX_DRIVES), case-insensitive lookup, a DOS handle table, extended errors
/// with suggested actions, SHARE-style sharing modes and record locks enforced
/// between processes, 8.3 directory searches, DOS dates and free space.
#pragma once
#include <cstdint>
#include <string>

namespace dos {

struct ExtError {
  uint16_t code;   // DOS extended error (2, 3, 4, 5, 6, 17, 19, 31, 32, 33, ...)
  uint8_t action;  // suggested action: 1 retry, 2 delayed retry, 3 user
  const char* detail = nullptr;  // why, where the code alone would mislead
};
// Error of the most recent failed call (INT 21h 59h).
ExtError lasterror();

// Host path for a DOS path: drive letter mapped, separators turned, each
// existing component matched case-insensitively. A missing last component
// keeps the caller's spelling (a new file gets the name the program gives).
std::string hostpath(const char* dospath);
// The folder holding a host path ("." for a bare name).
std::string parentof(const std::string& host);

// Handles (3Dh/3Ch/3Eh/3Fh/40h/42h). mode: access bits 0-1, sharing 4-6.
int open(const char* path, int mode);
// A write (access 1 or 2) never follows a symbolic link off the board's
// mapped drives: refused with 5 and a detail.
// Read/write in compatibility mode; with mode (access and sharing bits as
// open takes them) the handle then stands in that mode, as after a close and
// an open in it, without either.
int create(const char* path, int attributes, int mode = -1);
// open for a path the user gave on the host ("/tmp/list.txt"): used as
// given, with no drive mapping and no case lookup.
int openhostpath(const char* host, int mode);
// Attribute for create: a file made new is readable and writable by its
// owner only (personal data); an existing one keeps its mode.
enum : int { A_OWNERONLY = 0x80 };
int close(int handle);
// Gives a handle's number back while the file stays open with its sharing
// locks: a program that keeps many files from others (every name index
// during a rewrite, say) needs no handle for each. A token for unpark
// (a handle again, or -1 when none is free) or letgo (closes it), or -1.
int park(int handle);
int unpark(int token);
void letgo(int token);
int read(int handle, void* buffer, unsigned length);          // bytes or -1
int write(int handle, const void* buffer, unsigned length);   // bytes or -1
// Positions and lengths are 64-bit: a host file can pass 2 GiB.
int64_t seek(int handle, int64_t offset, int origin);          // position or -1
int truncate(int handle);  // write of 0 bytes: file ends at the position
int commit(int handle);    // flush to disk (fsync)
// Starts writing what the handle wrote to the disk without waiting, so that
// a later flush finds most of it there. 0, or -1 when the handle is bad.
int startwriteback(int handle);
int lock(int handle, uint32_t offset, uint32_t length);    // 5Ch 00h
// How far from the position the first byte another handle has locked lies
// within the next length bytes, or -1 when none is: a reader of a large
// block can take the bytes before a lock, as a reader of smaller ones would.
int64_t lockedwithin(int handle, unsigned length);
int unlock(int handle, uint32_t offset, uint32_t length);  // 5Ch 01h
int getftime(int handle, uint16_t* date, uint16_t* time);
int setftime(int handle, uint16_t date, uint16_t time);
int64_t filelength(int handle);  // -1 on failure

// Names and folders.
int remove(const char* path);
int rename(const char* from, const char* to);  // 17 when across file systems
// Puts a file in place of another in one step (an existing target is
// replaced, and its owner, group and mode go to the new file); 32 while
// either is open elsewhere, 17 across drives, 5 for a symbolic link that
// leads off the board.
int replace(const char* from, const char* to);
int mkdir(const char* path);
int rmdir(const char* path);
int chdir(const char* path);
std::string getcwd();  // as a DOS path, e.g. "C:\\QVX"
int getattr(const char* path);  // DOS attributes, -1 when missing
// A regular file (through a symbolic link): what may be read as a listing.
bool isfile(const char* path);
// Whether the last part of path is a symbolic link (the host's, DOS has none).
bool islink(const char* path);

// Directory search (4Eh/4Fh): upper-case 8.3 names, DOS wildcards.
enum : uint8_t { A_RDONLY = 0x01, A_HIDDEN = 0x02, A_SYSTEM = 0x04, A_LABEL = 0x08, A_DIR = 0x10, A_ARCH = 0x20 };
struct FindData {
  char name[13];
  uint8_t attrib;
  uint16_t time;
  uint16_t date;
  uint64_t size;
  void* state;  // search in progress; as on DOS it needs no closing (the
                // last few searches are kept), findclose ends one early
};
int findfirst(const char* spec, int attributes, FindData* out);  // 0 or -1 (18 no more files)
int findnext(FindData* data);
void findclose(FindData* data);

// Free space (36h), in DOS terms.
struct DiskFree {
  uint32_t clusters_free;
  uint32_t clusters_total;
  uint32_t sectors_per_cluster;
  uint32_t bytes_per_sector;
};
int diskfree(int drive, DiskFree* out);  // drive 0 current, 1 A:, 3 C:

// Dates: packed DOS date/time from a Unix time in local time, and back.
void packtime(int64_t unixtime, uint16_t* date, uint16_t* time);
int64_t unpacktime(uint16_t date, uint16_t time);

// Handles in use; open handles are closed by the process's exit.
int handlesinuse();

// Drives (0Eh/19h/47h). setdrive/getdrive count from 0 (A:); validdrive and
// getcurdir from 1 (A:), 0 meaning the current drive, as 36h and 47h do.
int getdrive();
int setdrive(int drive);
bool validdrive(int drive);
std::string getcurdir(int drive);  // "D:\DATA"; "" for an invalid drive

// Durability: fsync of the folder holding path, so that a rename or create
// in it survives a crash.
int commitdir(const char* path);

// Records an error as the most recent one (the file layer's own codes).
void seterror(uint16_t code, uint8_t action);

// Closes every handle and reads QVX_FILES and QVX_DRIVES again (tests).
void reset();

}  // namespace dos
