/// Changing name indexes so that they always agree with the users file for
/// everyone who honours the sharing rules. The letters to be written are
/// held deny-all (a node's lookup waits, as for any held file) from before
/// the users file changes until their new files have their names: the new
/// files are written under staging names ("qvxndx.#A" ...), themselves held
/// until placed. A staging file that outlives its program (a kill) tells the
/// next start that the indexes may not agree; it then rebuilds them all.
#pragma once
#include <vector>

#include "config/userindex.h"

struct StagedIndexes {
  RegenFlags letters;                   // the letters to write
  std::vector<UserIndexEntry> entries;  // (record number, name) of every user
  // Held files are parked (dos::park): open with their sharing locks,
  // without a handle each.
  int current[INDEXLETTERS];            // a letter's file as it is, held (-1 none)
  bool made[INDEXLETTERS];              // created empty here so that it could be held
  int staged[INDEXLETTERS];             // the new file under its staging name (-1 none)
  bool placed = false;
  bool keep = false;  // the users file has changed: staging files stay until placed
  void (*progress)(char c, int nth) = nullptr;  // told each letter as it is written
  StagedIndexes();
};

// Adds the user that becomes record recno.
void stageuser(StagedIndexes* s, long recno, const UserRecord& rec);

// Reads every user of the users file open as handle (from its start). A
// file of more than 65,535 users cannot be indexed and is refused. 0, or -1
// with the reason shown.
int loadusers(StagedIndexes* s, int handle);

// Takes the flagged letters' files (waiting for a node per the retry
// policy) and creates their staging files, on disk before it returns. 0,
// or -1 with everything let go again.
int holdletters(StagedIndexes* s, const RegenFlags& letters);

// Writes the entries into the staging files, then flushes them, with
// withfile (a DOS path, the users work file, say) when given, as one group.
// 0, or -1 (the reason shown; the holds stay for dropletters).
int writestaged(StagedIndexes* s, const char* withfile = nullptr);

// Every staging file takes its letter's name; the folder is flushed. 0, or
// -1 with the reason shown: the letters not yet placed keep their staging
// files, so that the next start rebuilds the indexes.
int placestaged(StagedIndexes* s);

// Lets every hold go. Before placestaged succeeded the staging files are
// removed and the letters keep their files as they were.
void dropletters(StagedIndexes* s);

// Hold, write and place in one: the flagged letters from s->entries. 0 or -1.
int replaceletters(StagedIndexes* s, const RegenFlags& letters);

// Whether a staging file of a program that has ended is left (one held by
// a running program is its own business).
bool stagingleft();
