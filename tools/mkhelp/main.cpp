// qvx-mkhelp: compiles the help source texts into the help file and writes
// the header with its 10-byte signature, so programs and help always match.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mkhelp/helpcompile.h"

namespace {

const char usage[] =
    "usage: qvx-mkhelp -o FILE.HLP [-s SIGNATURE.h] SOURCE.txt...\n"
    "Compiles help source texts (@topic N Title, @heading, body lines, @page)\n"
    "into an indexed help file; -s also writes the C++ header holding the\n"
    "file's first 10 bytes as `helpsignature`.\n";

// Reads the whole file as bytes; returns false only when it cannot be opened.
bool readfile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

// Written beside the target and renamed, so a failed run leaves the old file.
bool writefile(const std::string& path, const void* data, size_t size) {
  std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  // fclose can report a write error that the buffered fwrite did not, so both results decide
  // success. On any failure the temporary file is removed.
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) remove(tmp.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output, header;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--help") || !strcmp(argv[i], "-h")) {
      fputs(usage, stdout);
      return 0;
    }
    // -o and -s need a following value. As the last argument they fall through to the
    // unknown-option error. A repeated option keeps the last value, and the option's second letter
    // picks the target.
    if ((!strcmp(argv[i], "-o") || !strcmp(argv[i], "-s")) && i + 1 < argc) {
      (argv[i][1] == 'o' ? output : header) = argv[i + 1];
      i++;
    } else if (argv[i][0] == '-') {
      fprintf(stderr, "qvx-mkhelp: unknown option %s\n%s", argv[i], usage);
      return 2;
    } else {
      sources.push_back(argv[i]);
    }
  }
  // Exit code 2 means wrong arguments; 1 means a read, parse, compile or write failure.
  if (output.empty() || sources.empty()) {
    fputs(usage, stderr);
    return 2;
  }
  HelpSource source;
  std::string error;
  // All sources go into one HelpSource in the order given, so compilehelp catches page numbers
  // that collide across files.
  for (const std::string& path : sources) {
    std::string text;
    if (!readfile(path, &text)) {
      fprintf(stderr, "qvx-mkhelp: cannot read %s\n", path.c_str());
      return 1;
    }
    if (!parsehelpsource(text, path, &source, &error)) {
      fprintf(stderr, "qvx-mkhelp: %s\n", error.c_str());
      return 1;
    }
  }
  std::vector<uint8_t> file;
  if (!compilehelp(source, &file, &error)) {
    fprintf(stderr, "qvx-mkhelp: %s\n", error.c_str());
    return 1;
  }
  // The help file is replaced before the header, so a failed header write leaves the new file
  // beside the old header.
  if (!writefile(output, file.data(), file.size())) {
    fprintf(stderr, "qvx-mkhelp: cannot write %s\n", output.c_str());
    return 1;
  }
  if (!header.empty()) {
    // An unchanged header keeps its date, so nothing recompiles needlessly.
    std::string text = signatureheader(file), old;
    // The header is written only when the old one cannot be read or differs.
    if (!(readfile(header, &old) && old == text) &&
        !writefile(header, text.data(), text.size())) {
      fprintf(stderr, "qvx-mkhelp: cannot write %s\n", header.c_str());
      return 1;
    }
  }
  return 0;
}
