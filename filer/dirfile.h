/// Reading DIR files whole: the text in large blocks, taken apart into the
/// lines the line store gets, so that a batch pass reads each file once.
#pragma once
#include <cstdint>
#include <string>

// The text of the DIR file at path up to its end mark (1Ah), read in large
// blocks: 0, or -1 when it cannot be opened (after the retry policy) or read.
int readdirdata(const char* path, std::string* data);
// The lines of data as the reader takes them (lines ended by CR LF, CR or
// LF, of any length).
uint32_t countdirlines(const std::string& data);
// Takes data apart into the line store from position 0, as readdirfile does
// (filer.linecount counts the lines): 0, or -1 when the store refused a line
// (the reason has been shown).
int storedirlines(const std::string& data, const char* path, int conf, int dir, int indicator);

// Reads a DIR file into the line store.
int readdirfile(const char* path, int conf, int dir, int indicator);
// When the line store refused a record for want of memory and of a work
// file: says so, naming the DIR file (or folder) it was filled from.
void storefailed(const char* path);
// Physical lines in a DIR file (0 when it cannot be opened).
uint32_t dirfilelines(const char* path);
