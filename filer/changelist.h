/// The change list "changed.lst": the record of the latest processing (or
/// sort-and-colorize-all) run. It names the DIR files that were backed up,
/// the files waiting for deletion and every rename, move and copy, so the
/// changed DIR files can be sorted and checked afterwards and the run undone.
#pragma once
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

constexpr const char* CHANGELISTNAME = "changed.lst";
// First line of a list whose DIR files were not backed up: readers skip it
// like every "=" line, and undo finds nothing to undo.
constexpr const char* NOUNDOMARK = "=! nothing to undo";
// First line of a processing run's list, and its last once the run completed
// (or was rolled back): a list that starts but does not end is a run that
// was cut short, which the next start of the filer rolls back. Readers skip
// both like every other "=" line that is not a move.
constexpr const char* RUNSTARTMARK = "=> processing";
constexpr const char* RUNENDMARK = "=< run ended";

// The list while a run writes it: held open deny-write, so a second run on
// the same board waits (or gives up) instead of emptying it.
struct ChangeListState {
  int handle = -1;
  // The DIR lines of the held list, so that a run of a thousand DIR files
  // never reads the list back to find one: by path (upper case, "\\"
  // separators), and by base name in list order for the backup names.
  bool indexed = false;
  std::set<std::string> listed;
  std::map<std::string, std::vector<std::string>> byname;
};
extern ChangeListState changelist;

// Writing. Each returns 0, or -1 after the write error was reported. Every
// line is on disk before the call returns: it is written before the change
// it records is made.
// Opens the list and empties it (processing: starts it with RUNSTARTMARK);
// -1 when it cannot be had, the list then untouched.
int openchangelist(bool processing = false);
// Holds the list as it is (deny-write) unless this run holds it already, so
// that no second run starts on the listings while this one's pass works on
// them; -1 when it cannot be had.
int holdchangelist();
void closechangelist();
int addchangeline(const char* text);  // one line, the line end added
// Several lines written together and flushed once.
int addchangelines(const std::vector<std::string>& texts);
int markcomplete();  // the run completed or was undone: RUNENDMARK
int addnoundomark();
// The DIR line "path sort" (" *nc* " before the sort code when the
// description contains " upload").
int addchangeddir(const char* path, int sort, const char* description);
std::string changeddirline(const char* path, int sort, const char* description);
// Whether the open list already has a DIR line for path (compared up to the
// first blank, case-insensitively); the stream position stays where it was.
bool changelisted(const char* path);

// Reading "changed.lst" from the current directory.
struct ChangedDir {
  std::string path;
  int sort = 0;
  bool nocolor = false;  // the "*nc*" marker: sorted, never colorized
};
// Every line of the list, whole at any length, line ends cut. -1 when the
// list cannot be opened.
// A last line without its line end was cut off by a crash while it was
// written; with wholeonly it is left out (its change never began).
int readchangelines(std::vector<std::string>* lines, bool wholeonly = false);
// The DIR lines in list order (undo records, empty lines and the no-undo
// marker skipped). noundo, when given, says whether the list starts with the
// marker. -1 when the list cannot be opened.
int readchangeddirs(std::vector<ChangedDir>* dirs, bool* noundo = nullptr);
// Takes a DIR line apart; false for any other line.
bool parsechangeddir(const std::string& line, ChangedDir* dir);


// DOS names: one file under any spelling of its path.
bool samedospath(const std::string& a, const std::string& b);
// The text after the last separator, or after the drive colon; the key
// form is upper case.
std::string dosbasename(const char* path);
std::string basenamekey(const char* path);

// The held list's index by base name, which the backup names follow: the
// DIR files of path's base name listed so far, and a DIR line counted in
// before it is written.
int changelistordinal(const char* path);
void notechangeddir(const std::string& line);
