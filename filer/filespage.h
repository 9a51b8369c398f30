/// The web form of the files list, "QVXFILES.HTM": one self-contained UTF-8
/// page with the same DIR files as QVXFILES.LST, a table of contents, the
/// colours of the colour copies and a search box. Built beside the list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* FILESPAGENAME = "QVXFILES.HTM";

// Writes the page in pieces: begin, then per conference and DIR file, then
// end. The text comes as CP437 bytes; everything is escaped on the way out.
struct FilesPage {
  std::string out;  // markup not yet flushed to the file
  std::string toc;  // the table of contents, written after the sections
  int sections = 0;
  int entries = 0;
  bool dirsopen = false;  // the contents list a conference's DIRs
  bool confopen = false;  // the page holds a conference's block

  // The head: title, the colour roles (nine PC attributes) as styles.
  void begin(const char* boardname, const uint16_t* rolecolors);
  void conference(const char* name);
  // One DIR file's text, up to its end-of-file mark; title names it. The
  // data must have one byte to spare after its end (a std::string's 0).
  void dirfile(const char* title, char* data, size_t length);
  void end();
};

// Appends CP437 text as escaped UTF-8 (control bytes show as their glyphs).
void appendhtmltext(std::string* out, const char* text, size_t length);
