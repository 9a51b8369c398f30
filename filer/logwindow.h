/// The scrolling message log the filer's long operations share (rows 5-19),
/// pausing every 15 lines unless continuous.
#pragma once

// The message log of a run and the run's abort flag.
struct LogState {
  int linecount = 0;        // lines logged since the last pause
  bool continuous = false;  // no pauses (the defaults' nonstop, or C at a pause)
  bool abort = false;       // Esc or a failure ends the run, which is then undone
};
extern LogState processlog;

// The log window: one line, pausing every 15 lines unless continuous.
void logline(const char* text, int attr);
// Clears rows 2-23 and draws the rules above and below the log window.
void drawlogwindow();
// The progress word below the log window (row 19, columns 2-45); "" clears it.
void logstatus(const char* text);
void setloglinecount(int count);
// The last lines of an interactive run: what happened, the file that holds
// the result with its host path, and a pause until a key, a continuous log
// included. A batch run only logs them.
void logend(const char* what, const char* file);
// A failed operation: logged, and in a batch run also written to standard
// error with the exit code set to 1.
void runfailed(const char* reason);
