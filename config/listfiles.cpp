// Record layouts of the per-conference list files.
#include "config/listfiles.h"

#include <cstdio>
#include <cstring>

// Converts the list records between their blank-padded bytes on disk and NUL-terminated fields,
// and trims the lines of the text lists. unpacktext and packtext handle single fields, and each
// record's pack and unpack call them at that layout's fixed offsets. listrecordcount is plain
// integer division: 1000 bytes of 96-byte records give 10.
long listrecordcount(long filesize, int recsize) {
  if (filesize <= 0 || recsize <= 0) return 0;
  return filesize / recsize;
}

// A field of "DIR1" followed by 26 blanks first stops at n = 30, since it has no NUL. The blank
// cut then brings it down to 4.
void unpacktext(const uint8_t* raw, int width, char* dest) {
  memset(dest, 0, static_cast<size_t>(width) + 1);  // whole records compare equal
  int n = 0;
  // A NUL inside the field ends it, as the board's own readers see it.
  while (n < width && raw[n] != 0) n++;
  while (n > 0 && raw[n - 1] == ' ') n--;
  memcpy(dest, raw, static_cast<size_t>(n));
}

// Nothing is terminated on disk. strnlen stops at width, so a 35-character description fills its
// field exactly with no blank, and a longer one is cut.
void packtext(const char* text, int width, uint8_t* raw) {
  size_t n = strnlen(text, static_cast<size_t>(width));
  memcpy(raw, text, n);
  memset(raw + n, ' ', static_cast<size_t>(width) - n);
}

void unpackdirlist(const uint8_t* raw, DirListRecord* rec) {
  unpacktext(raw + DIRLIST_FILE.at, DIRLIST_FILE.width, rec->dirfile);
  unpacktext(raw + DIRLIST_PATH.at, DIRLIST_PATH.width, rec->dirpath);
  unpacktext(raw + DIRLIST_DESC.at, DIRLIST_DESC.width, rec->dirdesc);
  // The sort code is the single raw byte at offset 95.
  rec->dirsort = raw[DIRLIST_SORT];
}

void packdirlist(const DirListRecord& rec, uint8_t* raw) {
  packtext(rec.dirfile, DIRLIST_FILE.width, raw + DIRLIST_FILE.at);
  packtext(rec.dirpath, DIRLIST_PATH.width, raw + DIRLIST_PATH.at);
  packtext(rec.dirdesc, DIRLIST_DESC.width, raw + DIRLIST_DESC.at);
  raw[DIRLIST_SORT] = rec.dirsort;
}

void unpackbltlist(const uint8_t* raw, BltListRecord* rec) { unpacktext(raw, 30, rec->bltfile); }

void packbltlist(const BltListRecord& rec, uint8_t* raw) { packtext(rec.bltfile, 30, raw); }

// The questionnaire field sits at offset 0 and the answer file at 30, each 30 bytes wide.
void unpackscriptlist(const uint8_t* raw, ScriptListRecord* rec) {
  unpacktext(raw, 30, rec->scriptfile);
  unpacktext(raw + 30, 30, rec->answerfile);
}

void packscriptlist(const ScriptListRecord& rec, uint8_t* raw) {
  packtext(rec.scriptfile, 30, raw);
  packtext(rec.answerfile, 30, raw + 30);
}

// "  D:\DL2  " comes out as "D:\DL2", and a line of only blanks or tabs gives "".
std::string dlpathfromline(const char* line) {
  std::string path(line);
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
  // A DOS path never starts with a blank: a leading one is indentation.
  size_t first = path.find_first_not_of(" \t");
  return first == std::string::npos ? "" : path.substr(first);
}

// Only the text before the first comma counts, so "  LORD ,PW,10" gives "LORD".
std::string doorfromline(const char* line) {
  const char* comma = strchr(line, ',');
  std::string name(line, comma ? static_cast<size_t>(comma - line) : strlen(line));
  size_t first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = name.find_last_not_of(" \t");
  return name.substr(first, last - first + 1);
}

// The %.40s and %.20s precisions cap the name and password, so the line fits in 128 bytes. ("BRE",
// "SECRET", 30) gives "BRE,SECRET,30".
std::string formatdoorline(const char* doorfile, const char* password, int security) {
  char line[128];
  snprintf(line, sizeof line, "%.40s,%.20s,%d", doorfile, password, security);
  return line;
}
