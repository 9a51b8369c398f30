// Records of the users file: every field of every whole record.
#include <cstring>

#include "config/userrecord.h"
#include "fuzz/fuzzing.h"

// Walks the input as users-file records and reads every field by its declared kind, plus each
// record's 40 conference slots of last messages read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An input shorter than one record still runs once, zero-padded in the value-initialised record.
  // A partial record after whole ones is never read.
  for (size_t at = 0; at + USERRECSIZE <= size || (at == 0 && size > 0); at += USERRECSIZE) {
    UserRecord rec{};
    std::memcpy(rec.raw, data + at, size - at < USERRECSIZE ? size - at : USERRECSIZE);
    for (int id = 0; id < USERFIELDS; id++) {
      const UserField& f = userfield(id);
      if (f.kind == UF_TEXT || f.kind == UF_DATE || f.kind == UF_CHAR) usertext(rec, id);
      if (f.kind == UF_BYTE) getuserbyte(rec, id);
      if (f.kind == UF_WORD) getuserword(rec, id);
      if (f.kind == UF_CONFSET)
        for (int c = 0; c < 40; c++) getuserconf(rec, id, c);
    }
    for (int c = 0; c < 40; c++) getlastmsgread(rec, c);
    if (size - at < USERRECSIZE) break;
  }
  return 0;
}
