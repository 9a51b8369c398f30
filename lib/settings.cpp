// The settings file: 108 bytes, or the older 85-byte form whose printer field
// was only 13 bytes long.
#include "lib/settings.h"

#include <cstring>

#include "lib/filecopy.h"
#include "lib/fileio.h"

namespace {

constexpr int OLDSIZE = 85;
constexpr int OLDPRINTER = 13;

// Every field ends in a NUL whatever the file held.
void terminate(Settings* s) {
  s->printer[sizeof s->printer - 1] = '\0';
  s->texteditor[sizeof s->texteditor - 1] = '\0';
  s->grapheditor[sizeof s->grapheditor - 1] = '\0';
}

}  // namespace

int savesettings(const Settings* settings, const char* path, bool quiet) {
  return writewhole(path, settings, sizeof(Settings), quiet);
}

int loadsettings(Settings* settings, const char* path) {
  std::memset(settings, 0, sizeof(Settings));
  int handle = dosopen(path, OPEN_READ | SH_DENYWRITE);
  if (handle < 0) {
    std::strcpy(settings->printer, "prn");
    // Only a file that is not there is created; one that is busy or unreadable
    // is left alone.
    return fileerror.errcode == 2 || fileerror.errcode == 3 ? 1 : 0;
  }
  uint8_t raw[sizeof(Settings)] = {};
  int got = dosread(handle, raw, sizeof raw);
  dosclose(handle);
  if (got == static_cast<int>(sizeof raw)) {
    std::memcpy(settings, raw, sizeof raw);
    terminate(settings);
    return 0;
  }
  if (got == OLDSIZE) {
    std::memcpy(settings->printer, raw, OLDPRINTER);
    std::memcpy(settings->texteditor, raw + OLDPRINTER, 36);
    std::memcpy(settings->grapheditor, raw + OLDPRINTER + 36, 36);
    terminate(settings);
    return 1;
  }
  if (got > 0) std::memcpy(settings, raw, got);
  terminate(settings);
  std::strcpy(settings->printer, "prn");
  return 0;
}
