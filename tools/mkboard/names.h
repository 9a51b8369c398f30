/// The words a sample board is made of: file names and descriptions of the
/// download areas, sub-titles of the listings, callers' names, cities and
/// phone numbers in the mixed formats real users type.
#pragma once
#include <string>

#include "tools/mkboard/prng.h"

// An 8.3 file name in upper case with the given extension ("ZIP").
std::string makefilename(Prng& r, const char* ext);
// An extension chosen the way a 1990s board's files spread over them.
const char* pickextension(Prng& r);
// A one-line description; now and then longer than the 45 columns a listing keeps.
std::string makedescription(Prng& r, const std::string& filename);
// A continuation text for a secondary line.
std::string makesecondary(Prng& r);
// A sub-title line between groups of entries.
std::string makesubtitle(Prng& r);
// Conference and DIR titles.
std::string conferencename(int conf);
std::string dirdescription(Prng& r, int dir);

// "FIRST LAST", upper case, at most 25 characters.
std::string makeusername(Prng& r);
std::string makecity(Prng& r);
std::string makephone(Prng& r);
std::string makepassword(Prng& r);
