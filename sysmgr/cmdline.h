/// The system manager's command line: interactive (no argument, or only
/// "/QVXSM" from a sibling handing back), or batch words carried out from
/// the last argument to the first, with /RETRY:n for unattended runs. An
/// argument, word or parameter it does not know makes the whole command line
/// wrong.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Batch words by their place in the keyword string.
constexpr char SMKEYWORDS[] = "PACKSORTINDEADJUGROUEXPISTANCOPY";
enum SmWord : int {
  SM_PACK = 1, SM_SORT = 2, SM_INDE = 3, SM_ADJU = 4, SM_GROU = 5, SM_EXPI = 6, SM_STAN = 7, SM_COPY = 8,
};

struct SmStep {
  int word;
  std::vector<std::string> params;  // the fields after the keyword, upper case
};

struct SmCommand {
  int batchmode = 0;
  int altprefix = 0;             // argument 0 contains RADAD: siblings are VOR...
  uint16_t retrylimit = 0xFFFF;  // n + 3 of /RETRY:n
  std::vector<SmStep> steps;     // in the order they run
  // Words and parameters the program does not know, one message each: a
  // typo must not run some other job, so then nothing runs at all.
  std::vector<std::string> errors;
};

SmCommand parsesmcommand(int argc, const char* const* argv);

// "QVXFILER.EXE" and so on, with VOR for QVX under the alternate prefix.
std::string siblingname(const char* name, int altprefix);
