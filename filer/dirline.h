/// One line of a DIR file (the plain-text listing of a download directory):
/// the in-memory record every filer operation works on, the packed DOS date
/// with its OFF-LINE and DELETED values, and the rules that take a line apart
/// and put it back together.
#pragma once
#include <cstdint>

enum : uint16_t { LINE_TEXT = 0, LINE_FILE = 1, LINE_SECONDARY = 2 };
enum : uint16_t { DISK_UNLISTED = 0, DISK_MISSING = 1, DISK_LISTED = 2 };
enum : uint16_t { MARK_NONE = 0, MARK_DELETE = 1, MARK_COPY = 2, MARK_REMOVE = 3 };
constexpr uint16_t DATE_OFFLINE = 0xFFFF;
constexpr uint16_t DATE_DELETED = 0xFFFE;

// The reader delivers pieces of at most 101 characters; a text field holds
// a whole piece so a line is never cut between reading and writing back.
constexpr int DIRLINE_PIECE = 101;
constexpr int DIRLINE_TEXTSIZE = DIRLINE_PIECE + 1;

struct DirFileEntry {
  uint16_t diskstatus;
  char origname[13];
  int32_t size;
  uint16_t origdate;
  char description[46];
  char name[13];
  uint16_t date;
  uint8_t conf;  // 255: the off-line directory
  uint16_t dir;
  uint16_t mark;
  uint16_t lineno;
};

struct DirTextLine {
  char text[DIRLINE_TEXTSIZE];
};

struct DirSecondaryLine {
  char text[DIRLINE_TEXTSIZE];
  char parentname[13];
  uint16_t parentdate;
  uint16_t parentline;
  uint16_t seq;
};

struct DirLine {
  uint16_t kind;
  union {
    DirFileEntry file;
    DirTextLine plain;
    DirSecondaryLine secondary;
  };
};

// Packed date from the date column (and what directly follows it),
// DATE_OFFLINE, DATE_DELETED, or 0. Two-digit years 80-99 are 19xx, 00-79 20xx.
uint16_t parsedirdate(const char* text);
// "MM-DD-YY", "OFF-LINE" or "DELETED " into dest (at least 9 bytes).
char* formatdirdate(uint16_t date, char* dest);
// The plain text of the line without line end into dest (at least 256 bytes).
char* formatdirline(const DirLine& line, char* dest);

// Reading state carried from one line to the next while a DIR file is read.
struct DirLineReader {
  int conf = 0;
  int dir = 0;
  bool afterentry = false;  // previous line was a file entry or secondary line
  uint16_t seq = 0;
  char lastname[13] = {};
  uint16_t lastdate = 0;
  uint16_t lastline = 0;
};
// Takes one physical piece of at most 101 characters apart into a zero-filled
// record; lineno is its index in the file.
void classifydirline(DirLineReader& reader, const char* text, uint16_t lineno, DirLine* out);

// The two heading lines of a new DIR file.
extern const char* const DIRHEADING1;
extern const char* const DIRHEADING2;
