/// One line of a DIR file (the plain-text listing of a download directory):
/// the in-memory record every filer operation works on, the packed DOS date
/// with its OFF-LINE and DELETED values, and the rules that take a line apart
/// and put it back together.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum : uint16_t { LINE_TEXT = 0, LINE_FILE = 1, LINE_SECONDARY = 2 };
enum : uint16_t { DISK_UNLISTED = 0, DISK_MISSING = 1, DISK_LISTED = 2 };
enum : uint16_t { MARK_NONE = 0, MARK_DELETE = 1, MARK_COPY = 2, MARK_REMOVE = 3 };
constexpr uint16_t DATE_OFFLINE = 0xFFFF;
constexpr uint16_t DATE_DELETED = 0xFFFE;

// A text field holds the first 101 characters of a line, what the editor
// shows; the rest of a longer line is kept beside the store (longtext) and
// written back after it, so no line is cut between reading and writing.
constexpr int DIRLINE_PIECE = 101;
constexpr int DIRLINE_TEXTSIZE = DIRLINE_PIECE + 1;

struct DirFileEntry {
  uint16_t diskstatus;
  char origname[13];
  int64_t size;  // never negative
  uint16_t origdate;
  char description[46];
  char name[13];
  uint16_t date;
  uint8_t conf;  // 255: the off-line directory
  uint16_t dir;
  uint16_t mark;
  uint32_t lineno;
};

struct DirTextLine {
  char text[DIRLINE_TEXTSIZE];
};

struct DirSecondaryLine {
  char text[DIRLINE_TEXTSIZE];
  char parentname[13];
  uint16_t parentdate;
  uint32_t parentline;
  uint32_t seq;
};

struct DirLine {
  uint16_t kind;
  union {
    DirFileEntry file;
    DirTextLine plain;
    DirSecondaryLine secondary;
  };
  // The physical line as read, when the record alone would not give it back:
  // a text or secondary line longer than its field or holding a NUL byte (the
  // field stops at the NUL), or an entry whose text differs from what its
  // fields would write. 0: none.
  uint32_t longtext;
};

// Packed date from the date column (and what directly follows it),
// DATE_OFFLINE, DATE_DELETED, or 0. Two-digit years 80-99 are 19xx, 00-79 20xx.
uint16_t parsedirdate(const char* text);
// "MM-DD-YY", "OFF-LINE" or "DELETED " into dest (at least 9 bytes).
char* formatdirdate(uint16_t date, char* dest);
// The entry columns as the fields give them, name to the blanks before the
// description: DIRENTRYHEAD characters into dest, no terminating 0.
constexpr size_t DIRENTRYHEAD = 33;
void formatentryhead(const DirFileEntry& f, char* dest);
// The plain text of the line without line end into dest (at least 256
// bytes), as the fields give it: the first 101 characters of a text line.
char* formatdirline(const DirLine& line, char* dest);
// The whole physical line as it is written back, without line end: the line
// as read while nobody changed it, else the fields, followed by whatever part
// of the line as read the fields could not show.
std::string dirlinetext(const DirLine& line);
// The same, appended to out (no string of its own per line).
void appenddirlinetext(const DirLine& line, std::string* out);
// The widest size the size column holds; a larger one is written as this.
constexpr int64_t DIRSIZE_MAX = 999999999;

// The lines kept beside the store. Cleared when a new DIR file is read into
// an empty store; an id stays valid until then.
uint32_t keeplongtext(const std::string& text);
const std::string* longtextof(uint32_t id);
void clearlongtexts();

// Reading state carried from one line to the next while a DIR file is read.
struct DirLineReader {
  int conf = 0;
  int dir = 0;
  bool afterentry = false;  // previous line was a file entry or secondary line
  uint32_t seq = 0;
  char lastname[13] = {};
  uint16_t lastdate = 0;
  uint32_t lastline = 0;
};
// Takes one physical line (any length) apart into a zero-filled record;
// lineno is its index in the file. The fields take the line up to its
// first NUL; what the record cannot hold is kept with keeplongtext.
void classifydirline(DirLineReader& reader, const std::string& text, uint32_t lineno, DirLine* out);
inline void classifydirline(DirLineReader& reader, const char* text, uint32_t lineno, DirLine* out) {
  classifydirline(reader, std::string(text), lineno, out);
}
// The same for length characters at text; text[length] must be 0.
void classifydirline(DirLineReader& reader, const char* text, size_t length, uint32_t lineno, DirLine* out);
// The same for a reader that keeps the line itself (the web page shows the
// line as it stands): nothing goes to the kept lines, longtext stays 0.
void classifydirlineshown(DirLineReader& reader, const char* text, size_t length, uint32_t lineno, DirLine* out);

// The two heading lines of a new DIR file.
extern const char* const DIRHEADING1;
extern const char* const DIRHEADING2;
