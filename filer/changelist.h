/// The change list "changed.lst": the record of the latest processing (or
/// sort-and-colorize-all) run. It names the DIR files that were backed up,
/// the files waiting for deletion and every rename, move and copy, so the
/// changed DIR files can be sorted and checked afterwards and the run undone.
/// Also the scrolling message log the filer's long operations share.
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

// The message log of a run (rows 5-19) and the run's abort flag.
struct LogState {
  int linecount = 0;        // lines logged since the last pause
  bool continuous = false;  // no pauses (the defaults' nonstop, or C at a pause)
  bool abort = false;       // Esc or a failure ends the run, which is then undone
};
extern LogState processlog;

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
int markcomplete();  // the run completed or was undone: RUNENDMARK
int addnoundomark();
// The DIR line "path sort" (" *nc* " before the sort code when the
// description contains " upload").
int addchangeddir(const char* path, int sort, const char* description);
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

// Backup file of a DIR text file: the backup directory (or the current one)
// + its base name + ".BAK". ordinal counts the DIR files of one list that
// share the base name (0 first): later ones get ".B01" to ".B99", then
// ".100" on, so no backup of a run is overwritten by another.
std::string backupname(const char* path, int ordinal);
// The backup files of the DIR lines of a list, in list order.
std::vector<std::string> backupnames(const std::vector<ChangedDir>& dirs);

// The log window: one line, pausing every 15 lines unless continuous.
void logline(const char* text, int attr);
// Clears rows 2-23 and draws the rules above and below the log window.
void drawlogwindow();
// The progress word below the log window (row 19, columns 2-45); "" clears it.
void logstatus(const char* text);
void setloglinecount(int count);
// Backs a DIR text file up before its first change of the run and lists it.
int backupdirfile(const char* path, int sort, const char* description);
// DIR files backed up together, before any of them changes: each is copied
// as it is added, the copies are flushed to disk together, and only then
// their lines are added to the list (written together, flushed once).
struct BackupBatch {
  std::vector<std::string> lines;   // the DIR lines, once the copies are on disk
  std::vector<std::string> copies;  // the backup files made
};
// Like backupdirfile, without flushing: 0, or -1 when the backup failed.
int backupbatchadd(BackupBatch* batch, const char* path, int sort, const char* description);
// Flushes the batch's copies and lists them: 0 or -1; the batch is empty
// afterwards.
int backupbatchfinish(BackupBatch* batch);
// Undoes what the list records, from its last line to its first: 0, or -1
// when there was nothing to undo. A record whose change never happened (the
// run stopped between the two) is passed over; each restored DIR file takes
// its place in one step, so an Undo cut short can simply be run again.
int restorechanges();
// The same, counting the files that could not be put back.
int restorechanges(int* failures);
// Main menu "Undo last change".
void undochanges();
// A processing run that never completed (killed, power lost, terminal gone)
// is rolled back: 1 when one was, 0 when there was none (or another run
// still holds the list), -1 when it could not be.
int rollbackinterrupted();
// A failed operation: logged, and in a batch run also written to standard
// error with the exit code set to 1.
void runfailed(const char* reason);
