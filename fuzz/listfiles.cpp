// The per-conference list files: DIR.LST, BLT.LST and SCRIPT.LST records,
// and DLPATH.LST and DOORS.LST lines.
#include "config/listfiles.h"
#include "fuzz/fuzzing.h"

// Cuts the input into whole records of each list kind, unpacking and repacking each one, then
// hands every LF-ended line to both line parsers. A short tail that does not fill a record is
// skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + DIRLISTRECSIZE <= size; at += DIRLISTRECSIZE) {
    DirListRecord rec{};
    unpackdirlist(data + at, &rec);
    uint8_t raw[DIRLISTRECSIZE];
    // Repacking runs the writer on whatever values the unpacker made from arbitrary bytes.
    packdirlist(rec, raw);
  }
  for (size_t at = 0; at + BLTLISTRECSIZE <= size; at += BLTLISTRECSIZE) {
    BltListRecord rec{};
    unpackbltlist(data + at, &rec);
    uint8_t raw[BLTLISTRECSIZE];
    packbltlist(rec, raw);
  }
  for (size_t at = 0; at + SCRIPTLISTRECSIZE <= size; at += SCRIPTLISTRECSIZE) {
    ScriptListRecord rec{};
    unpackscriptlist(data + at, &rec);
    uint8_t raw[SCRIPTLISTRECSIZE];
    packscriptlist(rec, raw);
  }
  for (const std::string& l : fuzzing::lines(data, size)) {
    dlpathfromline(l.c_str());
    doorfromline(l.c_str());
  }
  return 0;
}
