/// DOS file access with error retry: thin handle wrappers that record the DOS
/// extended error, the retry policy with its ten-second countdown dialogue and
/// the /RETRY:n limit, and buffered files for text lines and records.
#pragma once
#include <cstdint>
#include <cstdio>

struct FileError {
  uint16_t errcode;   // last DOS extended error, or 39/40/41, 0 after a good open
  uint8_t erraction;  // 1 retry, 2 delayed retry, 3+ needs the user
  uint8_t critcode;
  uint8_t critdrive;
};
extern FileError fileerror;

struct RetrySettings {
  uint16_t retrylimit = 0xFFFF;  // n + 3 of /RETRY:n; FFFFh no limit
  uint8_t retryabort = 0;        // 1 once the limit forced an abort
  uint8_t refused = 0;           // 1 once a write was refused because a link
                                 // leads off the board: the run ends with 1
};
extern RetrySettings retry;

// Open mode bytes: access in bits 0-1, sharing in bits 4-6, plus the buffered
// layer's append (bit 2) and create (bit 3).
enum : int {
  OPEN_READ = 0x00, OPEN_WRITE = 0x01, OPEN_RDWR = 0x02,
  OPEN_APPEND = 0x04, OPEN_CREATE = 0x08,
  SH_COMPAT = 0x00, SH_DENYALL = 0x10, SH_DENYWRITE = 0x20, SH_DENYREAD = 0x30, SH_DENYNONE = 0x40,
};

// The buffer is large (64 KB when it can be had): a file is read and
// written in few system calls, not one per 2 KB.
struct BufFile {
  int handle;        // 0 or less when closed
  uint8_t* buffer;
  uint32_t bufsize;
  uint32_t pos;
  uint32_t count;
  uint8_t flags;     // access bits, 0x40 unwritten data, 0x80 end of file
};

// Plain DOS wrappers; on failure they fill fileerror.
int dosopen(const char* path, int mode);
int doscreate(const char* path, int mode, int attributes);
int dosclose(int handle);
int dosread(int handle, void* buffer, unsigned length);
int doswrite(int handle, const void* buffer, unsigned length);
int64_t dosseek(int handle, int64_t offset, int origin);  // 64-bit: files pass 2 GiB
void doserror();
const char* errortext(const char* prefix);

// Retrying operations.
int openretry(const char* path, int mode);
int createretry(const char* path, int mode, int attributes);
int readretry(int handle, void* buffer, unsigned length);
int writeretry(int handle, const void* buffer, unsigned length);
int bopenretry(const char* path, int flags, BufFile* file);
FILE* fopenretry(const char* path, const char* mode);
int streamcheck(FILE* stream);

// Buffered files.
int bopen(const char* path, int flags, BufFile* file);
int bclose(BufFile* file);
int breadline(char* dest, int size, BufFile* file);
int bwrite(const char* text, BufFile* file);
int bread(void* dest, unsigned length, BufFile* file);
int brewind(BufFile* file);
int64_t bseek(BufFile* file, int64_t offset, int origin);
int bflush(BufFile* file);
int bwriteblock(const void* data, unsigned length, BufFile* file);
// Writes out pending data and flushes the file to disk: for a file that is
// about to replace another (users file rotation, DIR rewrites). 0 or -1.
int bcommit(BufFile* file);

// Dialogue and policy.
int ioretry(int count, const char* filename, const char* operation);
// An error no retry will mend: without /RETRY the user reads it and presses
// a key; with /RETRY the countdown runs and the run is abandoned
// (retryabort). Always -1.
int retrygiveup(const char* filename, const char* operation);
int errordialog(const char* filename, const char* operation, int automatic);

// Tries attempt until it succeeds, through the retry policy above: attempt
// returns 0 when done, -1 to go through the policy, 1 to give up at once
// (its error already reported). 0, or -1 once the run gave up.
template <class Attempt>
int retrying(const char* filename, const char* operation, Attempt attempt) {
  for (int count = 0;;) {
    int r = attempt();
    if (r == 0) return 0;
    if (r > 0) return -1;
    count = ioretry(count, filename, operation);
    if (count < 0) return -1;
  }
}
// The same for a call that leaves its error in errno (the dos:: services
// outside the handle wrappers): each failure is recorded before the policy.
template <class Attempt>
int retryingdos(const char* filename, const char* operation, Attempt attempt) {
  return retrying(filename, operation, [&] {
    if (attempt() == 0) return 0;
    doserror();
    return -1;
  });
}
void installhandlers();
void restorehandlers();

// The name a handle was opened under by a retrying open ("" when unknown).
const char* handlename(int handle);
void sethandlename(int handle, const char* path);
