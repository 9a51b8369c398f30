/// The filer's own settings: the 477-byte FilerDefaults record of
/// "QVXFILER.DEF" (working and saved copies), the RAM-disk path replacement
/// and the colours the DIR-file colorizer writes.
#pragma once
#include <cstddef>
#include <cstdint>

enum ColorRole : int {
  CR_NAME = 0, CR_SIZE = 1, CR_DATE = 2, CR_DESCRIPTION = 3, CR_HEADING = 4,
  CR_TEXT = 5, CR_SECONDARY = 6, CR_DELETED = 7, CR_OFFLINE = 8,
};
constexpr int NUMCOLORROLES = 9;

#pragma pack(push, 1)
struct ViewerEntry {
  char extension[4];
  char command[31];
};

struct FilerDefaults {
  uint8_t updatefiledate;
  uint8_t nonstop;
  char deletefromdisk;      // 'Y', 'N', 'A'
  uint16_t maxeditorlines;
  uint8_t includeunlisted;
  char performoperation;    // 'Y', 'N', 'A'
  char verifyexistence;     // 'Y', 'N', 'A'
  uint8_t checkduplicates;
  uint8_t colorize;
  char offlinedir[31];
  char scanconfs[41];
  char listconfs[41];
  uint16_t dircolors[NUMCOLORROLES];
  uint16_t maxscanfiles;
  char backupdir[41];
  char ramoriginal[41];
  char ramnew[41];
  uint8_t zerobytefiles;
  ViewerEntry viewers[6];
};
#pragma pack(pop)
static_assert(sizeof(ViewerEntry) == 35);
static_assert(sizeof(FilerDefaults) == 477);
static_assert(offsetof(FilerDefaults, dircolors) == 123);
static_assert(offsetof(FilerDefaults, zerobytefiles) == 266);
static_assert(offsetof(FilerDefaults, viewers) == 267);

struct DefaultsState {
  FilerDefaults work;   // what every operation reads
  FilerDefaults saved;  // what the file holds
  int ramactive = 0;    // length of ramoriginal as entered; 0 off
  char path[260] = "QVXFILER.DEF";  // located at start-up
};
extern DefaultsState defaults;

// Fills a record with the built-in defaults.
void defaultdefaults(FilerDefaults* d);

// Cuts trailing blanks from the paths and viewers, ends the backup and
// off-line directories and the two RAM-disk paths with their separator, sets
// defaults.ramactive, and zeroes every text field behind its end so that two
// records holding the same settings compare equal byte for byte.
void normalizedefaults(FilerDefaults* d);

// The check made when a defaults screen is left: unsaved changes bring up the
// save prompt. Leaves fieldexit 5 (leave) or 0 (resume).
void leavedefaults();

// Replaces the file with the saved copy; 0 or -1.
int savedefaults();

// rampath() rewrites a DIR text file path held in a buffer of
// sizeof(DirEntry::path) bytes; this form takes the buffer size.
void rampath(char* path);
void rampath(char* path, size_t size);

int loaddefaults();
void editdefaults(int page);
