/// File and directory utilities shared by the programs: small string helpers
/// for paths, 8.3 wildcard names and command-line keywords. The file services
/// themselves live in pathsearch.h (finding files), pathcheck.h (resolving
/// and checking paths) and filecopy.h (copy, append, move); this header
/// brings them all in.
#pragma once
#include <cstddef>

#include "lib/filecopy.h"
#include "lib/pathcheck.h"
#include "lib/pathsearch.h"

// Copies src (a null pointer counts as "") into dest of size bytes, cut to
// fit and always terminated.
void copystring(char* dest, size_t size, const char* src);
// Appends a backslash to a non-empty path that ends in neither separator,
// when the buffer of size bytes has room; returns the old length.
int addslash(char* path, size_t size);
// Remove every leading, respectively trailing, occurrence of ch in place.
void trimlead(char* text, char ch);
void trimtrail(char* text, char ch);

// Brings a name or pattern of at most 12 characters (base at most 8) to the
// upper-case form NNNNNNNN.EEE: parts padded with blanks, or with "?" when the
// part ends in "*". Longer names stay as they are. name needs 13 bytes.
void expandname(char* name);
// 1 when two expanded names agree, "?" in the pattern matching any character.
int matchname(const char* pattern, const char* name);
// 1-based index of the 4-character key among the 4-character words of text
// (e.g. "COLOLISTSCAN"), 0 when absent.
int findkeyword(const char* text, const char* key);
