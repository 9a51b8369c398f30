/// The words a sample board is made of: file names and descriptions of the
/// download areas, sub-titles of the listings, callers' names, cities and
/// phone numbers in the mixed formats real users type.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkboard/prng.h"

// What a download file is: it decides its name, its description and what
// lies on disk under that name.
enum FileKind { K_PROGRAM, K_SOURCE, K_TEXT, K_PICTURE };

struct BoardFile {
  std::string name;         // 8.3, upper case
  std::string ext;          // "ZIP", "ARC", "EXE", "COM", "TXT", "DOC", "GIF"
  std::string description;  // the listing's text; now and then longer than 45
  std::vector<std::string> secondaries;  // texts of the entry's "|" lines
  FileKind kind = K_PROGRAM;
  std::string stem;         // the product's short name ("QEDIT")
  std::string what;         // what it is ("text editor", "Hayes AT command reference")
  std::string version;      // "2.10" for programs, "" otherwise
  int language = 0;         // sources: 0 Pascal, 1 C, 2 assembler, 3 BASIC
  int pictures = 0;         // GIFs in a picture collection
  int width = 0, height = 0, bits = 0;  // a GIF's picture
  int64_t day = 0;          // uploaded, in days since 1970
};

// A file for a DIR of the given title ("Door Games", "GIF Pictures", ...),
// uploaded on the given day (days since 1970): of the DIR's subject, of a
// product that was out by then, in the version current then.
BoardFile makeboardfile(Prng& r, const std::string& dirtitle, int64_t day);
// What the files of a DIR of this title are ("disk copier", "Tiger in the
// grass"): every description there names one.
std::vector<std::string> subjectwords(const std::string& dirtitle);
// Whether a file belongs under a DIR of this title.
bool fitsdir(const BoardFile& f, const std::string& dirtitle);
// Whether a DIR of this title holds pictures.
bool dirholdspictures(const std::string& dirtitle);
// The same file under another name when the first one is taken: a short
// stem and a number.
std::string crowdedname(Prng& r, const BoardFile& f);
// A sub-title line between groups of entries.
std::string makesubtitle(Prng& r);
// Conference and DIR titles: each conference has DIRs of its own subjects.
std::string conferencename(int conf);
std::string dirdescription(int conf, int dir);

// "FIRST LAST", upper case, at most 25 characters.
std::string makeusername(Prng& r);
std::string makecity(Prng& r);
std::string makephone(Prng& r);
std::string makepassword(Prng& r);
