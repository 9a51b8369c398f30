/// Finding files: the DOS directory search into the library's search record,
/// drive checks, and locating a file in the current directory and then along
/// PATH (help, colour, settings and defaults files, sibling programs).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct FindRecord {
  uint8_t attrib;
  uint16_t time;  // DOS packed time and date
  uint16_t date;
  uint64_t size;
  char name[13];
};
extern FindRecord findrecord;  // the file found by the last findfile

// Find-first over every kind of entry (attributes 1Fh); the attribute byte of
// the entry found, or -1.
int findfile(const char* path);
// 1 when the drive letter names a drive DOS accepts as current drive.
int validdrive(int letter);

// With a list: its first ";"-separated element (the ";" becomes a NUL in
// place); with nullptr: the next element; nullptr at the end.
char* nextpathdir(char* list);

// Keeps name when such a file exists as given, else replaces it by the first
// PATH directory + name that exists, else empties it. A name ending in ".EXE"
// also finds the program without the extension. Returns 0 found, -1 not.
int findonpath(char* name, size_t size);

// The DOS path of a host file or folder through the drive that maps it
// (the longest mapped folder wins); "" when no drive reaches it.
std::string dospathof(const std::string& host);
