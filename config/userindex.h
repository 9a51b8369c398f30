/// The 26 name indexes of the users file (qvxndx.A to qvxndx.Z): looking a
/// name up, adding one, writing a letter's file anew, and the sound-alike
/// search. Nodes look names up while the sysop works, so a file is always
/// changed through a work file that takes its name in one rename.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/userrecord.h"

constexpr int INDEXLETTERS = 26;
// A letter's file up to this size is read whole and searched in memory.
constexpr long INDEXMEMBYTES = 65280;
// Record numbers are 16 bits: a longer users file cannot be indexed.
constexpr long INDEXMAXRECORDS = 65535;

// Letters whose index file must be written anew, A to Z.
struct RegenFlags {
  uint8_t letter[INDEXLETTERS] = {};
  void mark(char c) {
    if (c >= 'A' && c <= 'Z') letter[c - 'A'] = 1;
  }
  void all() {
    for (uint8_t& f : letter) f = 1;
  }
  bool any() const {
    for (uint8_t f : letter)
      if (f) return true;
    return false;
  }
};

// The name padded with blanks (or cut) to the 25 index bytes.
void indexname(const char* name, char* name25);

// Bisection over count entries held in memory (27 bytes each): the index of
// an entry with these 25 name bytes, or -1.
long findindexentry(const uint8_t* entries, long count, const char* name25);
// The same on disk over a file of entries open as handle: first, last, then
// halving. 0 found (the entry in *found), -1 not found or unreadable.
int searchindexfile(int handle, long count, const char* name25, UserIndexEntry* found);

// The record number of a user by name: 0 and *recno, or -1 not found (no
// letter, no file, no such entry).
int userlookup(const char* indexdir, const char* name, uint16_t* recno);

// Adds a name to its letter's file in order (after equal names). -1 refuses:
// no letter, the file missing, empty or above 65,280 bytes, or a file error;
// the caller then marks the letter for a rebuild.
int userinsert(const char* indexdir, const char* name, uint16_t recno);

// Writes a letter's file anew with the given entries (in order) through the
// work file "qvxndx.$L" and one rename. 0 or -1 (the old file stays).
int writeindexfile(const char* indexdir, char letter, const UserIndexEntry* entries, long count);

// Index order: by the 25 name bytes as unsigned bytes; the order among equal
// names is the record number's, so a rebuild is reproducible.
bool indexorder(const UserIndexEntry& a, const UserIndexEntry& b);

// The bytes of count entries as a letter's file holds them.
std::vector<uint8_t> packentries(const UserIndexEntry* first, size_t count);

// Walks entries sorted in index order once, letter by letter: run(c, nth,
// first, count) for every flagged letter from A to Z (nth counting them
// from 0; count may be 0). The first result other than 0 ends the walk and
// is returned.
int forletterruns(const RegenFlags& flags, const std::vector<UserIndexEntry>& sorted,
                  const std::function<int(char c, int nth, const UserIndexEntry* first, size_t count)>& run);

// Writes every flagged letter from entries sorted in index order, walking
// them once; letter(c) is told each letter as it is begun. 0, or -1 at the
// first letter that could not be written (later letters keep their files).
int writeindexes(const char* indexdir, const RegenFlags& flags, const std::vector<UserIndexEntry>& sorted,
                 void (*letter)(char c, int nth) = nullptr);

// The 4-character sound-alike code of len characters of a word ("" for an
// empty word): the first character upper-cased, then up to three Soundex
// digits, padded with "0".
std::string soundcode(const char* word, size_t len);

// The next user whose name sounds like name (no trailing blanks), searching
// its letter's file from entry *position (0 the first). On a match: 0, the
// record number, the name without trailing blanks, and *position the entry
// after it; at the end: -1 and *position -1.
int soundalike(const char* indexdir, const char* name, long* position, uint16_t* recno, std::string* found);
