/// New name indexes for a users file in its new order, written beside the
/// old ones before the users file is rotated and put in place right after,
/// so that at no time an index leads to the wrong user for longer than the
/// renames take.
#pragma once
#include <vector>

#include "config/userindex.h"

struct StagedIndexes {
  std::vector<UserIndexEntry> entries;  // (new record number, name) of every user
  bool staged = false;
};

// Adds the user that becomes record recno of the new file.
void stageuser(StagedIndexes* s, long recno, const UserRecord& rec);

// Writes all 26 letters into their work files ("qvxndx.#A" ...). A file of
// more than 65,535 users cannot be indexed and is refused. 0, or -1 with the
// reason shown and no work file left.
int writestaged(StagedIndexes* s);

// After the rotation: every work file takes its letter's name. When one
// cannot, the rotation is undone and the old file's indexes written again.
// 0, or -1 (the sysop was told).
int placestaged(StagedIndexes* s);

// Removes the work files of an operation that did not rotate.
void dropstaged(StagedIndexes* s);
