/// The scan for duplicate and missing files: what the DIR files of the chosen
/// conferences list against what lies in the directories they download from,
/// reported in "ANALYSIS.RPT" (missing on disk, twice on disk, unlisted, and
/// listed twice). It changes nothing but the report and its work files.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr const char* SCANREPORTNAME = "ANALYSIS.RPT";
constexpr const char* SCANPATHSNAME = "QVXPATHS.LST";

// One disk file or DIR entry in the scan's record store.
#pragma pack(push, 1)
struct ScanRecord {
  uint8_t kind;     // SCAN_DISK or SCAN_DIRENTRY
  char name[13];
  uint16_t date;    // packed DOS date (DATE_OFFLINE, DATE_DELETED for entries)
  int64_t size;
  uint32_t dirnum;  // disk file: position of its directory in the path list
  uint8_t conf;     // DIR entry: conference and DIR number
  uint16_t dir;
};
#pragma pack(pop)
enum : uint8_t { SCAN_DISK = 0, SCAN_DIRENTRY = 1 };

// Binary search of a sorted table of n elements of width bytes: the element
// the compare function (key, element) finds equal, or nullptr.
const void* searcharray(const void* key, const void* base, size_t n, size_t width,
                        int (*compare)(const void* key, const void* element));

// How many records the scan may hold for the defaults' maximum: 65535, the
// largest value the field takes, stands for SCANUNBOUNDED (the field is 16
// bits wide, a board can hold far more files).
constexpr uint32_t SCANUNBOUNDED = 1u << 24;
uint32_t scancapacity(uint16_t maxscanfiles);

// Main menu "Scan for Duplicate/Missing Files" and the batch word /SCAN; a
// batch run whose scan stopped early ends with exit code 1.
void scanfiles();
