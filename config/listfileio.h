/// Reading the per-conference list files through the library's file layer,
/// shared with running nodes (read, deny none). Missing files give -1 without
/// a dialogue: the callers decide what a missing list means. Only regular
/// files are read. Lines end in CR LF, a lone LF or a lone CR, and a last
/// line needs no end: the library's line reader, used for every list and
/// text file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/listfiles.h"
#include "lib/fileio.h"

// A path that exists but is no regular file (a FIFO, a device, a folder):
// never opened as a listing, list or text file, as a FIFO would wait for a
// writer for ever and a device never end.
bool notregular(const char* path);

// Opens a board file for reading, shared with the nodes, when it is a
// regular file: 0; -1 when it cannot be opened (fileerror says why); -2 when
// something else stands under the name (a FIFO would wait for a writer, a
// device might never end, a folder is no list).
int openboardfile(const char* path, BufFile* file);

// The fixed-size records of an open list file in order, each handed to each
// with its length: recsize, or less for a partial record that ends the file.
// each returns false to stop. The record readers below use it and take whole
// records only.
void readlistrecords(BufFile* file, int recsize, const std::function<bool(const uint8_t*, int)>& each);

// Whole records only; a trailing partial record is not read.
int readdirlist(const char* path, std::vector<DirListRecord>* out);
int readbltlist(const char* path, std::vector<BltListRecord>* out);
int readscriptlist(const char* path, std::vector<ScriptListRecord>* out);

// One line whole, however long, its end (CR LF, LF or CR) cut: 0, or -1 at
// the end of the file. Of a line longer than keep only the first keep bytes
// are kept, the rest is read past, so that a file without line ends costs no
// more memory than its caller wants.
int readwholeline(BufFile* file, std::string* line, size_t keep = std::string::npos);

// DLPATH.LST: one download folder per line, blanks around it cut; empty lines
// are kept as empty entries. The first form reads an open list from where it
// stands, for callers that open it their own way.
int readdlpaths(const char* path, std::vector<std::string>* out);
int readdlpaths(BufFile* file, std::vector<std::string>* out);
// An entry as a folder to append a file name to: a backslash added, empty for
// an empty line (which would name the current folder, no download path).
std::string dlfolder(const std::string& entry);
// The door file names, one per line. withfields, when given, gets for each
// line whether it had the comma that starts a door's further fields.
int readdoors(const char* path, std::vector<std::string>* out, std::vector<bool>* withfields = nullptr);
