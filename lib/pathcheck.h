/// Resolving and checking paths: a path made absolute and looked up as a file
/// or a directory, missing directories created on request, and the
/// "ERROR IN PATH" dialogue that lets the sysop create a missing directory.
#pragma once
#include <cstddef>
#include <cstdio>

// What resolvepath is asked to find.
enum PathKind {
  PATH_FILE = 0,         // a file; missing directories on its way are created
  PATH_DIR = 1,          // a directory, created with its parents when missing
  PATH_FILEINDIR = 2,    // a file whose directory must exist
  PATH_DIREXISTS = 3,    // a directory that must exist
};

// What resolvepath found.
enum PathResult {
  PATH_OK = 0,
  PATH_FOUNDFILE = 1,    // a file where a directory was wanted
  PATH_FOUNDDIR = 2,     // a directory where a file was wanted
  PATH_MISSING = 3,      // the file (or a directory on its way) does not exist
  PATH_NODIR = 4,        // a directory that must exist does not (or cannot be made)
  PATH_BADDRIVE = 5,
};

struct PathCheckState {
  // Set by the caller before a series of checks; cleared when the sysop
  // answers ESC, so that the caller stops checking.
  int checkpaths = 1;
};
extern PathCheckState pathcheck;

// Upper-cases path in place, makes it absolute into full (fullsize bytes) and
// looks it up as kind; creations and mismatches are written to log when given.
int resolvepath(FILE* log, char* path, char* full, size_t fullsize, int kind);
// Trims trailing blanks from path and checks it, asking the sysop about a
// missing directory. 0 when the path is acceptable (a missing file is),
// otherwise the result code. show: the path is shown at the cursor meanwhile.
int checkpath(char* path, int kind, int show);
