/// The DIR.LST editor: one conference's list of download DIRs held in memory
/// as DirEntry records, edited on two screens (subdirectory and sort, or
/// description) and written back as 96-byte records only when saved.
#pragma once
#include "filer/direntry.h"

// The editor's state while it runs.
struct DirLstEditor {
  DirEntry* entries = nullptr;  // one per DIR, DIR 1 first
  int count = 0;
  int mode = 0;      // 0 subdirectory and sort, 1 description
  int top = 0;       // entry shown on the first row
  int row = 0;       // cursor row, 0-14
  int field = 0;     // 0 path, 1 subdirectory or description, 2 sort
  int modified = 0;
};
extern DirLstEditor dirlsted;

// Fills up to count entries (zeroed by the caller) from the records of path,
// fields as they stand with their blanks; the records read, or -1 when the
// file is missing or cannot be opened (after the retry dialogue).
int loaddirlst(DirEntry* entries, int count, const char* path);

// Writes the entries that have a path as 96-byte records, through a work
// file that replaces path once it is complete. Returns the number of records
// written, or -1 when nothing was saved (path is then as it was).
int savedirlst(const DirEntry* entries, int count, const char* path);

void editdirlst(int conf, int ask);
