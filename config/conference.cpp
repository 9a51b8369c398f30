// The line table of a conference block and its writer.
#include "config/conference.h"

#include <cstddef>

namespace {

// Each macro builds one ConfigField row from a ConferenceEntry member, taking offset and size from
// the struct itself and the member's name as text through #f; BYTE and FLAG span 1 byte, WORD 2.
#define TEXT(f, fl, label) {FIELD_TEXT, fl, offsetof(ConferenceEntry, f), sizeof(ConferenceEntry::f), #f, label}
#define BYTE(f, label) {FIELD_BYTE, 0, offsetof(ConferenceEntry, f), 1, #f, label}
#define WORD(f, label) {FIELD_WORD, 0, offsetof(ConferenceEntry, f), 2, #f, label}
#define FLAG(f, label) {FIELD_FLAG, 0, offsetof(ConferenceEntry, f), 1, #f, label}
// A blank row has offset and size 0; parsefield and formatfield do nothing with it, so its line is
// consumed on reading and written empty.
#define BLANK {FIELD_BLANK, 0, 0, 0, "", ""}

// Row order is line order within a block, and the array size forces exactly CONFBLOCKLINES rows:
// 33, five of them blank.
const ConfigField fields[CONFBLOCKLINES] = {
    TEXT(confname, 0, "Conference Name"),
    FLAG(autorejoin, "Auto Rejoin"),
    FLAG(viewmembers, "Allow Viewing Conf Members"),
    FLAG(privuploads, "Make all Uploads Private"),
    FLAG(privmsgs, "Make all Messages Private"),
    FLAG(echomail, "Echo Mail in Conference"),
    WORD(addsecurity, "Additional Conf Security"),
    WORD(addtime, "Additional Conf Time"),
    BYTE(msgblocks, "Number of Message Blocks"),
    TEXT(msgsfile, FIELD_FILE, "Name/Loc of MSGS File"),
    TEXT(usersmenu, FIELD_FILE, "Name/Loc of Users Menu"),
    TEXT(sysopsmenu, FIELD_FILE, "Name/Loc of Sysops Menu"),
    TEXT(newsfile, FIELD_FILE, "Name/Loc of NEWS File"),
    BYTE(pubsort, "Public Upload Sort Type"),
    TEXT(pubdirfile, FIELD_FILE, "Name/Loc of Public  Upld DIR"),
    TEXT(pubuploaddir, FIELD_DIR, "Location of Public  Uploads"),
    BYTE(privsort, "Private Upload Sort Type"),
    TEXT(privdirfile, FIELD_FILE, "Name/Loc of Private Upld DIR"),
    TEXT(privuploaddir, FIELD_DIR, "Location to Private Uploads"),
    BLANK,
    TEXT(doorsmenu, FIELD_FILE, "Name/Loc of Doors Menu"),
    TEXT(doorslist, FIELD_FILE, "Name/Loc of Doors Listing"),
    BLANK,
    TEXT(bltmenu, FIELD_FILE, "Name/Loc of Bulletins Menu"),
    TEXT(bltlist, FIELD_FILE, "Name/Loc of Bulletins Listing"),
    BLANK,
    TEXT(scriptsmenu, FIELD_FILE, "Name/Loc of Scripts Menu"),
    TEXT(scriptslist, FIELD_FILE, "Name/Loc of Scripts Listing"),
    BLANK,
    TEXT(dirmenu, FIELD_FILE, "Name/Loc of DIR Menu"),
    TEXT(dirlist, FIELD_FILE, "Name/Loc of DIR Listing"),
    BLANK,
    TEXT(dlpathlist, FIELD_FILE, "Name/Loc of Download Path Listing"),
};

#undef TEXT
#undef BYTE
#undef WORD
#undef FLAG
#undef BLANK

}  // namespace

const ConfigField* conferencefields() { return fields; }

std::string formatconferences(const ConferenceEntry* table, int count) {
  std::string out;
  // Roughly 700 bytes per block, a capacity hint only; the string still grows past it.
  out.reserve(static_cast<size_t>(count) * 700);
  for (int c = 0; c < count; c++) {
    for (const ConfigField& f : fields) {
      formatfield(f, &table[c], out);
      out += "\r\n";
    }
  }
  return out;
}
