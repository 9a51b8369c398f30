/// Telling and asking the sysop, the same way in every program: a box over
/// the screen, or, in an unattended run, a line in the batch log and the
/// stated default at once, without waiting for a key.
#pragma once
#include <initializer_list>

#include "lib/msgbox.h"

// Unattended: a batch run (set once at start from the command line), or no
// terminal and no key script, so nobody can answer.
void setunattended(bool on);
bool unattended();

// The batch log: notes to standard output, errors to standard error. When the
// run was started from a terminal both are kept and written after the screen
// is given back, so nothing is drawn into it.
void batchnote(const char* text);
void batcherror(const char* text);
void batchnotef(const char* format, ...) __attribute__((format(printf, 1, 2)));
void batcherrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));

enum class Notice { info, error };  // where an unattended run logs it

// Shows the lines (a row of 0 or a null text is left out) in a box sized to
// them until a key is pressed; the usual "press any key" line sits on row 20.
void notice(Notice kind, std::initializer_list<MsgLine> lines);
// The same with its own key line in place of the usual one.
void notice(Notice kind, std::initializer_list<MsgLine> lines, MsgLine keyline);

// Asks a one-character question on promptrow under the lines, with preset as
// the answer given; returns the answer, or 0 when it was left with ESC.
// Unattended, the lines and the question with the answer taken go with the
// errors (nobody had a say in it) and preset is returned.
char ask(std::initializer_list<MsgLine> lines, int promptrow, const char* question, char preset,
         const CharSet* allowed);
