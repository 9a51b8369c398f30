/// What lies on disk under a download file's name: texts, DOS programs and
/// the members of archives, each of the kind its name and description say.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkboard/archive.h"
#include "tools/mkboard/names.h"
#include "tools/mkboard/prng.h"

// A text of about size bytes: a title, then paragraphs of lines of at most
// 72 characters, CR LF.
std::string maketext(Prng& r, const std::string& title, size_t size);
// The first bytes of a DOS program of size bytes that prints message: an EXE
// with a header that counts all size bytes, or a COM file (ext "COM"). The
// rest of the file is zeros.
std::string makeprogram(const std::string& ext, const std::string& message, long size);
// FILE_ID.DIZ: the description and then the secondary texts, in lines of at
// most 45 characters.
std::string makediz(const BoardFile& f);
// The members of an archive of this file, FILE_ID.DIZ first.
std::vector<PackMember> archivemembers(Prng& r, const BoardFile& f, int year, uint16_t dosdate, uint16_t dostime);
// The whole content of a file that is not an archive, and its size (EXE and
// COM files are longer than the bytes given: the rest are zeros).
std::string plainfile(Prng& r, const BoardFile& f, int year, long* size);
