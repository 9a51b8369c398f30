/// The system manager as a whole: program-wide state set at start-up, the
/// menu tree or the batch words, and the screen frame every operation uses.
#pragma once
#include <cstdint>

#include "lib/daynum.h"
#include "lib/settings.h"
#include "lib/suiteframe.h"

struct SmState {
  int altprefix = 0;
  DayNum today = 0;
  DayNum todayplus30 = 0;
  DayNum earliest = 0;  // 1-1-80, the lowest date a date criterion takes
  int exitcode = 0;
  Settings settings{};
  SuiteFiles files;
};
extern SmState sm;

constexpr const char* SMTITLE = "Quorvex System Manager";

// Runs the program; returns its exit code.
int smmain(int argc, char** argv);

// Clears the screen in role 0 and draws the title with a subtitle.
void smscreen(const char* subtitle);

// An operation failed: in a batch run the exit code becomes 1.
void smfailed();

// Asks "Are you sure" in a box over the screen; true for yes.
bool smconfirm();
