// String helpers for paths, 8.3 names and command-line keywords.
#include "lib/fileutil.h"

#include <cctype>
#include <cstring>

void copystring(char* dest, size_t size, const char* src) {
  if (size == 0) return;
  // strnlen stops at size - 1, so src needs no terminator within reach: with size 4, "ABCDEF"
  // becomes "ABC".
  size_t n = src ? strnlen(src, size - 1) : 0;
  std::memcpy(dest, src ? src : "", n);
  dest[n] = '\0';
}

int addslash(char* path, size_t size) {
  size_t len = std::strlen(path);
  // Room needs len + 1 < size, for the backslash and the terminator: "C:\BBS" (6 characters) gets
  // one in 8 bytes but not in 7. The returned length is taken before appending.
  if (len > 0 && path[len - 1] != '\\' && path[len - 1] != '/' && len + 1 < size) {
    path[len] = '\\';
    path[len + 1] = '\0';
  }
  return static_cast<int>(len);
}

void trimlead(char* text, char ch) {
  size_t skip = 0;
  while (text[skip] == ch && ch != '\0') ++skip;
  // The + 1 moves the terminator along with the text.
  if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void trimtrail(char* text, char ch) {
  size_t len = std::strlen(text);
  while (len > 0 && text[len - 1] == ch) text[--len] = '\0';
}

namespace {

// One part of an 8.3 name, padded to width: "?" after a trailing "*".
void expandpart(char* out, const char* part, size_t len, size_t width) {
  char fill = ' ';
  if (len > 0 && part[len - 1] == '*') {
    --len;
    fill = '?';
  }
  for (size_t i = 0; i < width; ++i)
    out[i] = i < len ? static_cast<char>(toupper(static_cast<unsigned char>(part[i]))) : fill;
}

}  // namespace

void expandname(char* name) {
  size_t len = std::strlen(name);
  if (len > 12) return;
  const char* dot = std::strchr(name, '.');
  size_t baselen = dot ? static_cast<size_t>(dot - name) : len;
  size_t extlen = dot ? len - baselen - 1 : 0;
  // Names whose parts do not fit are left unchanged, e.g. "NINECHARS.T" with a base of 9.
  if (baselen > 8 || extlen > 3) return;
  char out[13];
  expandpart(out, name, baselen, 8);
  out[8] = '.';
  expandpart(out + 9, dot ? dot + 1 : "", extlen, 3);
  // expandpart writes no terminator, so it is set after the copy.
  std::memcpy(name, out, 12);
  name[12] = '\0';
}

int matchname(const char* pattern, const char* name) {
  for (int i = 0; i < 13; ++i) {
    char p = pattern[i], n = name[i];
    if (p == '\0' || n == '\0') return p == n;
    if (p != '?' && p != n) return 0;
  }
  return 1;
}

int findkeyword(const char* text, const char* key) {
  char k[4] = {};
  // A key shorter than four is zero-padded and cannot equal a word of letters; a longer key is cut
  // to four.
  for (int i = 0; i < 4 && key[i]; ++i) k[i] = key[i];
  // A trailing part of fewer than four characters is never compared.
  size_t words = std::strlen(text) / 4;
  for (size_t w = 0; w < words; ++w)
    if (std::memcmp(text + w * 4, k, 4) == 0) return static_cast<int>(w) + 1;
  return 0;
}
