/// The users file lock, the work file and the backup rotation, and Undo.
/// An operation that rewrites the whole users file holds it open deny-all
/// (no node can start meanwhile) from before it reads the first record
/// until the work file has taken the file's name; the old file becomes the
/// backup without a moment in which there is no users file.
#pragma once
#include <cstdint>
#include <string>

#include "config/userrecord.h"

struct UsersLock {
  int handle = -1;  // the users file, read-only deny-all
  int work = -1;    // the work file while it is written
  long count = 0;   // records
};
extern UsersLock userslock;

// Takes the users file: draws the screen (title as subtitle, none without
// one), waits for the nodes through the retry dialogue. The record count,
// or -1 after "LOCK FAILED" (nothing changed).
long lockusers(const char* title);

// Lets the users file go without a rotation.
void unlockusers();

// Creates the work file empty (a leftover one is replaced) and, with
// extend, reserves room for the whole file first. 0, or -1 with the work
// file gone and the error shown.
int creatework(int extend);

// The common record-by-record rewrite: every record (from record 2 with
// keepfirst) through change, which returns 0 or -1 to abort; ESC aborts
// too. With print, a form feed ends the printed listing. Then the rotation.
// 0 when the users file was replaced, -1 when it was left as it was.
int rewriteusers(int keepfirst, int print, int (*change)(UserRecord* rec, long recno));
// The same, leaving users file and backup alone when no record changed:
// 0 rotated, 1 nothing changed (work file removed), -1 left as it was.
// *changed counts the records change altered.
int rewritechanged(int keepfirst, int print, int (*change)(UserRecord* rec, long recno), long* changed);
// The loop of both without the ending: writes the work file. 0, or -1
// (failure, ESC); the caller then calls finishusers.
int rewritework(int keepfirst, int print, int (*change)(UserRecord* rec, long recno), long* changed);

struct StagedIndexes;

// Ends an operation: on success the rotation (work file flushed, old file to
// the backup, work file to the users file, folder flushed; SIGTERM and
// SIGHUP wait for it), then the lock is let go. With staged (the users of
// the new file in their new order) the name indexes are written before and
// put in place right after the users file turns, while it and every index
// are still held. On failure the work file is removed. 0 rotated, -1 not
// (users file, backup and indexes as they were).
int finishusers(int success, StagedIndexes* staged = nullptr);

// Undo (restore backup file), the menu item.
void undousers();
// The exchange of users file and backup behind it, without the question,
// with the indexes of the file that comes back; the caller holds the users
// file; progress, when given, draws the index rebuild's screen. 0, or -1
// with the reason in *why (nothing changed).
int swapbackup(const char** why, void (*progress)(char c, int nth) = nullptr);

// Puts right what a rotation or an Undo cut short left, a backup that is a
// second name of the users file (older versions could leave one), and name
// indexes a rewrite left unfinished (all are made again). With lockhandle
// (the caller's deny-all handle of the users file) the leftovers of every
// step are finished or removed; with -1 only the backup and the indexes are
// mended. 0, or -1 when something could not be put right (the users file
// stays whole); *note says what was done or not in pairs of lines (split at
// "\n"), empty when there was nothing to do.
int healusers(int lockhandle, std::string* note);
// The same at the program's start, under the lock when it can be had at
// once; says what it did and makes a batch run fail when it could not.
void healusersatstart();
