// "changed.lst" as the sort pass, the deferred deletion, Undo and the
// roll-back at start read it: its DIR lines, backup names, and whether it
// is a run cut short. (Undo's file operations are not driven from here: a
// list may name any path of the host's mapped drives.)
#include "filer/backups.h"
#include "filer/changelist.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  fuzzing::writefile("changed.lst", data, size);
  std::vector<std::string> lines;
  readchangelines(&lines, true);
  readchangelines(&lines);
  std::vector<ChangedDir> dirs;
  bool noundo = false;
  if (readchangeddirs(&dirs, &noundo) == 0) backupnames(dirs);
  for (const std::string& l : lines) {
    ChangedDir d;
    parsechangeddir(l, &d);
  }
  return 0;
}
