// Printer devices for the report (until the shared printer output exists).
#include "diag/printdevice.h"

#include <strings.h>

bool isprinterdevice(const char* name) {
  return strcasecmp(name, "PRN") == 0 || strcasecmp(name, "LPT1") == 0 ||
         strcasecmp(name, "LPT2") == 0 || strcasecmp(name, "LPT3") == 0;
}

int printtodevice(const char*, const std::string&) { return -1; }
