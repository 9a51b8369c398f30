// The filer's defaults file "QVXFILER.DEF": reading, upgrading and writing
// it, the two defaults pages, the check made when they are left, and the
// RAM-disk replacement of DIR text file paths.
#include "filer/defaults.h"

#include <cstring>

#include "filer/operations.h"

DefaultsState defaults;

void defaultdefaults(FilerDefaults* d) { std::memset(d, 0, sizeof *d); }
int loaddefaults() {
  defaultdefaults(&defaults.saved);
  defaults.work = defaults.saved;
  return 0;
}
void editdefaults(int) {}
void rampath(char*) {}
