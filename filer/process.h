/// Processing of a DIR file the editor changed: the Process DIR Files screen,
/// then every mark and edit carried out on the files on disk, on this DIR
/// file and on the DIR files entries move to, with every change recorded in
/// the change list so the run can be undone.
#pragma once
struct DirEntry;
struct DirLine;

// State of one processing run, reset at its start.
struct ProcessState {
  char opchoice = 'N';      // Y attached subdirectory, N listings only, A all download paths
  char rebuilt[81] = "";    // DIR text file being rewritten; empty off line
  char target[81] = "";     // other DIR text file open for appending
  char foundpath[1024] = ""; // full path of the file locatefile found last
  bool ran = false;         // the Process DIR Files screen led to a run: its log is on the screen
};
extern ProcessState process;

// The run after the Process DIR Files screen, with process.opchoice set:
// 0 completed, -1 not started or aborted (and then undone).
int runprocess(const DirEntry& entry, const char* dlpathlist, int conf, int dir, int mode);

// Looks for subdirectory + name, then (choice A) along the download paths of
// the download path list (DLPATH.LST); the full path in process.foundpath. 1 found, 0 not.
int locatefile(char choice, const char* subdirectory, const char* dlpathlist, const char* name);
// Appends one line to the target DIR file (backed up first when it exists);
// an empty target means the one already open. 0 or -1.
int appendtotarget(const char* target, const DirLine& line, int sort, const char* description);
// Closes the target DIR file if one is open, flushed to disk: 0 or -1.
int closetarget();
// Makes "|" text lines typed below an entry its secondary lines.
void reattachsecondary();
// Deletes the files the list marks for deletion, after one question.
void deferreddeletion();
// A name from a listing that may be used for a file operation: no path
// separator, no drive colon, not "." or "..".
bool safefilename(const char* name);

enum { PROCESS_NORMAL = 0, PROCESS_OFFLINE = 1 };
// The Process DIR Files screen and the run it leads to (mode: PROCESS_*).
int processmarked(const DirEntry& entry, const char* dlpathlist, int conf, int dir, int mode);
extern char dupchoice;  // the duplicate-check answer of the last processing run
