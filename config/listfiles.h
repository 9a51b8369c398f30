/// The per-conference list files: DIR.LST, BLT.LST and SCRIPT.LST are
/// fixed-width records padded with blanks and without terminators; DLPATH.LST
/// and the doors listing are text files, one item a line. Each layout is
/// converted here and nowhere else: records on disk to NUL-terminated fields
/// with trailing blanks cut, and back.
#pragma once
#include <cstdint>
#include <string>

constexpr int DIRLISTRECSIZE = 96;
constexpr int BLTLISTRECSIZE = 30;
constexpr int SCRIPTLISTRECSIZE = 60;

// Where a field of a list record stands and how wide it is on disk.
struct ListField {
  int at;
  int width;
};
// The DIR.LST record, the one layout every reader and writer of it uses.
constexpr ListField DIRLIST_FILE = {0, 30}, DIRLIST_PATH = {30, 30}, DIRLIST_DESC = {60, 35};
constexpr int DIRLIST_SORT = 95;
static_assert(DIRLIST_DESC.at + DIRLIST_DESC.width == DIRLIST_SORT && DIRLIST_SORT + 1 == DIRLISTRECSIZE);

// Record k (from 0) of DIR.LST describes DIR number k + 1.
struct DirListRecord {
  char dirfile[31];  // DIR text file path, 30 on disk
  char dirpath[31];  // attached subdirectory holding the DIR's files, 30 on disk
  char dirdesc[36];  // description, 35 on disk
  uint8_t dirsort;   // sort code
};

struct BltListRecord {
  char bltfile[31];  // bulletin file name, 30 on disk
};

struct ScriptListRecord {
  char scriptfile[31];  // questionnaire, 30 on disk
  char answerfile[31];  // file that receives the answers, 30 on disk
};

// Whole records in a file of the given size; a trailing partial record is none.
long listrecordcount(long filesize, int recsize);

void unpackdirlist(const uint8_t* raw, DirListRecord* rec);
void packdirlist(const DirListRecord& rec, uint8_t* raw);
void unpackbltlist(const uint8_t* raw, BltListRecord* rec);
void packbltlist(const BltListRecord& rec, uint8_t* raw);
void unpackscriptlist(const uint8_t* raw, ScriptListRecord* rec);
void packscriptlist(const ScriptListRecord& rec, uint8_t* raw);

// A blank-padded field of width bytes from disk: NUL-terminated, trailing blanks
// (and NULs) cut. dest has room for width + 1 bytes.
void unpacktext(const uint8_t* raw, int width, char* dest);
// A text into a blank-padded field of width bytes, cut when longer.
void packtext(const char* text, int width, uint8_t* raw);

// DLPATH.LST: one download directory per line. Returns the path, blanks
// around it cut, as the readers take it.
std::string dlpathfromline(const char* line);

// Doors listing: comma-separated fields, the first the door's file name
// (trailing and leading blanks cut).
std::string doorfromline(const char* line);

// A doors-listing line: door file name, password (may be empty), security level.
std::string formatdoorline(const char* doorfile, const char* password, int security);
