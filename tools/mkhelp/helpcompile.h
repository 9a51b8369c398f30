/// The help compiler: reads the readable help source (topics with their page
/// numbers, page breaks, headings and body lines) and builds the indexed help
/// file the viewer reads, with empty placeholder pages for unused numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HelpSourcePage {
  std::string heading;
  std::vector<std::string> lines;  // CP437 bytes
};

struct HelpTopic {
  int firstpage = 0;
  std::string title;
  std::vector<HelpSourcePage> pages;
  std::string where;  // "file:line" of the @topic line, for messages
};

struct HelpSource {
  std::vector<HelpTopic> topics;
};

// Highest page number a source may declare.
constexpr int HELP_MAXPAGE = 2000;

// Adds the topics of one source text to `into`. On an error returns false
// and sets `error` to "name:line: what is wrong".
bool parsehelpsource(const std::string& text, const std::string& name, HelpSource* into,
                     std::string* error);

// Builds the help file image. Fails on overlapping page numbers or when the
// titles no longer fit the 16-bit title offsets.
bool compilehelp(const HelpSource& source, std::vector<uint8_t>* out, std::string* error);

// C++ header text holding the file's first 10 bytes as `helpsignature`.
std::string signatureheader(const std::vector<uint8_t>& file);
