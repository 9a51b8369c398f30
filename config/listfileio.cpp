// List files read through BufFile.
#include "config/listfileio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "config/configvalue.h"
#include "lib/fileio.h"
#include "platform/dosfs.h"

// Reads the per-conference list files from disk. A name that exists but is no regular file is
// refused before anything is opened, and anything else is opened shared for reading. readwholeline
// joins the 255-byte pieces that breadline returns into one line, and readlistrecords hands
// fixed-size records to a callback. The record and line readers each follow the same order: clear
// the output, open through openboardfile, loop until the reader stops, then bclose. A failed open
// therefore leaves an empty vector and returns -1. A null or empty path is never notregular, so
// bopen decides what happens to it.
bool notregular(const char* path) { return path && path[0] && dos::getattr(path) >= 0 && !dos::isfile(path); }

int openboardfile(const char* path, BufFile* file) {
  if (notregular(path)) return -2;
  return bopen(path, OPEN_READ | SH_DENYNONE, file) == 0 ? 0 : -1;
}

// With keep at 300 and a 600-byte line, the first piece keeps 255 bytes and the second adds only
// 45. The third piece is 90 bytes, so it is shorter than a full piece and ends the loop with the
// line at 300. A failed read partway through still returns 0 with what was gathered.
int readwholeline(BufFile* file, std::string* line, size_t keep) {
  char piece[256];
  if (breadline(piece, sizeof piece, file) < 0) return -1;
  line->assign(piece, std::min(std::strlen(piece), keep));
  while (std::strlen(piece) == sizeof piece - 1) {
    // A full piece: the next one is either the rest or, empty, its line end.
    if (breadline(piece, sizeof piece, file) < 0 || !piece[0]) break;
    if (line->size() < keep) line->append(piece, std::min(std::strlen(piece), keep - line->size()));
  }
  return 0;
}

// A recsize outside 1 to 128 never calls each. For a 1000-byte DIR.LST with recsize 96, ten full
// reads come first. Then a read of 40 is handed to each once, and the short count ends the loop.
void readlistrecords(BufFile* file, int recsize, const std::function<bool(const uint8_t*, int)>& each) {
  uint8_t raw[128];
  if (recsize <= 0 || recsize > int(sizeof raw)) return;
  for (;;) {
    int n = bread(raw, static_cast<unsigned>(recsize), file);
    if (n <= 0 || !each(raw, n) || n < recsize) return;
  }
}

namespace {

// The callback refuses a short read, so a trailing partial record never reaches out. Each Record
// is zeroed before unpacking. An empty file still returns 0.
template <typename Record, typename Unpack>
int readrecords(const char* path, int recsize, std::vector<Record>* out, Unpack unpack) {
  out->clear();
  BufFile file = {};
  if (openboardfile(path, &file) != 0) return -1;
  readlistrecords(&file, recsize, [&](const uint8_t* raw, int n) {
    if (n < recsize) return false;
    Record rec = {};
    unpack(raw, &rec);
    out->push_back(rec);
    return true;
  });
  bclose(&file);
  return 0;
}

// No keep limit is passed, so each line reaches take whole, however long.
template <typename Take>
int readlines(const char* path, std::vector<std::string>* out, Take take) {
  out->clear();
  BufFile file = {};
  if (openboardfile(path, &file) != 0) return -1;
  std::string line;
  while (readwholeline(&file, &line) == 0) out->push_back(take(line.c_str()));
  bclose(&file);
  return 0;
}

}  // namespace

int readdirlist(const char* path, std::vector<DirListRecord>* out) {
  return readrecords(path, DIRLISTRECSIZE, out, unpackdirlist);
}

int readbltlist(const char* path, std::vector<BltListRecord>* out) {
  return readrecords(path, BLTLISTRECSIZE, out, unpackbltlist);
}

int readscriptlist(const char* path, std::vector<ScriptListRecord>* out) {
  return readrecords(path, SCRIPTLISTRECSIZE, out, unpackscriptlist);
}

// Reads from the file's current position and leaves the file open for its caller. It always
// returns 0.
int readdlpaths(BufFile* file, std::vector<std::string>* out) {
  out->clear();
  std::string line;
  while (readwholeline(file, &line) == 0) out->push_back(dlpathfromline(line.c_str()));
  return 0;
}

// "D:\DL1" becomes "D:\DL1\", and an entry already ending in either separator comes back
// unchanged. An empty entry stays empty, so it never turns into a bare "\".
std::string dlfolder(const std::string& entry) {
  if (entry.empty() || entry.back() == '\\' || entry.back() == '/') return entry;
  return entry + '\\';
}

int readdlpaths(const char* path, std::vector<std::string>* out) {
  out->clear();
  BufFile file = {};
  if (openboardfile(path, &file) != 0) return -1;
  readdlpaths(&file, out);
  bclose(&file);
  return 0;
}

// withfields is filled inside take, one entry for each entry of out, so both vectors stay the same
// length. After a failed open both are empty.
int readdoors(const char* path, std::vector<std::string>* out, std::vector<bool>* withfields) {
  if (withfields) withfields->clear();
  return readlines(path, out, [withfields](const char* line) {
    if (withfields) withfields->push_back(std::strchr(line, ',') != nullptr);
    return doorfromline(line);
  });
}
