// The configuration printout.
#include "diag/confprint.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/conference.h"
#include "config/datafile.h"
#include "config/listfileio.h"
#include "config/listfiles.h"
#include "config/mainconfig.h"
#include "diag/diagstate.h"
#include "diag/report.h"
#include "lib/fileio.h"
#include "lib/notice.h"
#include "platform/dosfs.h"
#include "platform/textutil.h"

// openforprint adds to this table as each file opens, and printconfiguration empties it at the
// start of each run. It lets a file named by several conferences print once, with later mentions
// told where it appeared.
PrintedFiles printedfiles;

namespace {

// Chooses the reader in printfile. Text is cut by bytes, BLT and script lists are read as fixed
// records, DIR entries are unpacked, and PWRD and doors lines are masked.
enum FileKind { KIND_TEXT, KIND_BLT, KIND_SCRIPT, KIND_DIR, KIND_DOORS, KIND_PWRD };

// One field in the format of its kind, label left-justified to width.
void printfield(const ConfigField& f, const void* record, int width, const char* label) {
  // The field's offset is applied to whichever record is passed, so one routine serves the main
  // configuration and every conference entry.
  const uint8_t* at = static_cast<const uint8_t*>(record) + f.offset;
  switch (f.kind) {
    case FIELD_TEXT: {
      // A text field may fill its bytes with no NUL, so strnlen bounds it by the field size.
      std::string text(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), f.size));
      rprintf("%-*s: %s\r\n", width, label, text.empty() ? "(blank)" : text.c_str());
      break;
    }
    case FIELD_BYTE:
      // Numbers are right-aligned in three columns; a wider value such as 38400 simply takes more
      // room.
      rprintf("%-*s: %*d\r\n", width, label, 3, int(*at));
      break;
    case FIELD_WORD: {
      uint16_t w;
      // memcpy reads the value at any alignment, in host byte order.
      std::memcpy(&w, at, 2);
      rprintf("%-*s: %*d\r\n", width, label, 3, int(w));
      break;
    }
    case FIELD_LONG: {
      int32_t l;
      std::memcpy(&l, at, 4);
      rprintf("%-*s: %*ld\r\n", width, label, 3, long(l));
      break;
    }
    case FIELD_FLAG:
      rprintf("%-*s: %c\r\n", width, label, *at ? 'Y' : 'N');
      break;
    default:
      break;
  }
}

// Lines first..last (from 1) of the main configuration.
void printlines(int first, int last, int width) {
  const ConfigField* fields = mainconfigfields();
  for (int line = first; line <= last; line++) {
    // Lines are numbered from 1 while the field table starts at 0.
    const ConfigField& f = fields[line - 1];
    // A secret field prints a fixed phrase in place of its value, so the value never reaches the
    // report.
    if (f.flags & FIELD_SECRET) {
      rprintf("%-*s: %s\r\n", width, f.label, "Not printed for security reasons");
      continue;
    }
    printfield(f, &mainconfig, width, f.label);
  }
}

// msgsfile to dlpathlist of a conference entry.
void printconffiles(const ConferenceEntry& e) {
  const ConfigField* fields = conferencefields();
  // Entries 9 up to CONFBLOCKLINES are printed, skipping any of kind FIELD_BLANK.
  for (int i = 9; i < CONFBLOCKLINES; i++)
    if (fields[i].kind != FIELD_BLANK) printfield(fields[i], &e, 35, fields[i].label);
}

void printmainconfig() {
  const ConfigField* fields = mainconfigfields();
  // Each section has its own label width, so the colons line up within it.
  printlines(1, 5, 26);
  rheading("Sysop Security Levels");
  printlines(6, 23, 46);
  rheading("File Locations 1");
  printlines(24, 40, 38);
  rheading("File Locations 2");
  printlines(41, 50, 44);
  rheading("Modem Data");
  printlines(51, 67, 30);
  rheading("Options 1");
  printlines(68, 93, 33);
  rheading("Options 2");
  printlines(94, 96, 15);
  for (int k = 0; k < 10; k++) {
    char label[16];
    // Fields 96 to 105 are the ten keys. A trailing space after a one-digit number keeps labels 1
    // to 9 as long as "F-Key #10".
    std::snprintf(label, sizeof label, k < 9 ? "F-Key #%d " : "F-Key #%d", k + 1);
    printfield(fields[96 + k], &mainconfig, 15, label);
  }
  rheading("Options 3");
  rprintf("%-*s: %s\r\n", 26, "", "          1         2         3");
  rprintf("%-*s: %s\r\n", 26, "", "M123456789012345678901234567890123456789");
  printlines(107, 119, 26);
  printlines(120, 120, 46);
  rheading("User Levels");
  printlines(121, 150, 24);

  rheading("Main Board Configuration");
  // Entry 0 of conftable is the main board, printed here with only its upload, message and file
  // fields. printconferences starts at entry 1.
  const ConferenceEntry& main = mainconfig.conftable[0];
  const ConfigField* cf = conferencefields();
  printfield(cf[3], &main, 35, "Make all Uploads  Private");
  printfield(cf[4], &main, 35, "Make all Messages Private");
  printfield(cf[8], &main, 35, "Number of Message Blocks");
  printconffiles(main);
}

void printconferences() {
  if (mainconfig.numconf == 0) {
    rputs("\r\nNo Conferences Defined\r\n");
    return;
  }
  const ConfigField* cf = conferencefields();
  // Conferences are entries 1 to numconf, so conftable must hold numconf+1 entries.
  for (int c = 1; c <= mainconfig.numconf; c++) {
    char title[32];
    std::snprintf(title, sizeof title, "Conference #%d", c);
    rheading(title);
    for (int i = 0; i <= 8; i++) printfield(cf[i], &mainconfig.conftable[c], 35, cf[i].label);
    printconffiles(mainconfig.conftable[c]);
  }
}

const char* confname(int conf) {
  // A number out of range, or no table at all, gives an empty name, so the "printed already" note
  // still prints.
  if (conf < 0 || conf > mainconfig.numconf || !mainconfig.conftable) return "";
  return mainconfig.conftable[conf].confname;
}

// Opens a file of the printout, or writes why it is not printed. 0 when open.
int openforprint(const char* name, const char* label, int conf, BufFile* file) {
  // A blank name prints a note and is not recorded.
  if (!name[0]) {
    rprintf("\r\n(%s is blank)\r\n", label);
    return -1;
  }
  // Names compare upper-cased, so dir.lst and DIR.LST are one file. The first to open is printed,
  // and later mentions print where it was.
  std::string upper = ::upper(name);
  for (int i = 0; i < printedfiles.count; i++) {
    const PrintedFile& p = printedfiles.files[i];
    if (upper == p.name) {
      rprintf("\r\n%s was printed already in (%d) %s\r\n", upper.c_str(), p.conf, confname(p.conf));
      return -1;
    }
  }
  // No retry here: a file that will not open now is reported as missing.
  int rc = -1;
  // Only regular files are opened; rc -2 marks devices, pipes and folders.
  if (notregular(name)) {
    rc = -2;
  } else {
    // The probe open shares with everyone and fails at once on a file another program holds
    // exclusively. Only when it succeeds is the file opened for printing.
    int probe = dosopen(name, OPEN_READ | SH_DENYNONE);
    if (probe >= 0) {
      dosclose(probe);
      rc = openboardfile(name, file);
    }
  }
  if (rc == -2) {
    rprintf("\r\n%s is not a regular file (a device, pipe or folder); not printed\r\n", upper.c_str());
    // In an unattended run the skipped file is also logged and makes the exit code 1.
    if (unattended()) {
      batcherrorf("qvxdiag: %s is not a regular file; not printed", name);
      diag.exitcode = 1;
    }
    return -1;
  }
  if (rc != 0) {
    rprintf("\r\n%s is missing!\r\n", upper.c_str());
    return -1;
  }
  // Once MAXPRINTED names are held, further files still print but are not remembered, so they can
  // print again.
  if (printedfiles.count < MAXPRINTED) {
    PrintedFile& p = printedfiles.files[printedfiles.count++];
    std::snprintf(p.name, sizeof p.name, "%s", upper.c_str());
    std::snprintf(p.label, sizeof p.label, "%s", label);
    p.conf = conf;
  }
  // A file with an empty label prints without a progress note.
  if (label[0]) showprogress(18, label);
  rheading(upper.c_str());
  return 0;
}

// Trailing end-of-file marks of a block or record do not print.
size_t withouteof(const char* data, size_t n) {
  while (n > 0 && data[n - 1] == 0x1A) n--;
  return n;
}

// The password field (the first) of a PWRD line, or the second field of a
// doors listing line, as asterisks: the report is made to be shared.
std::string maskfield(const std::string& line, int field) {
  // Steps past one comma per field. With fewer commas than that, the line comes back unmasked.
  // Example: "GAME,DOORPW33,10" with field 1 gives start 5 and end 13, and so "GAME,********,10".
  size_t start = 0;
  for (int k = 0; k < field; k++) {
    start = line.find(',', start);
    if (start == std::string::npos) return line;
    start++;
  }
  size_t end = line.find(',', start);
  if (end == std::string::npos) end = line.size();
  // An empty field, as in ",20,45,400", is left as it is.
  if (end == start) return line;
  return line.substr(0, start) + "********" + line.substr(end);
}

// Every file is printed up to PRINTLIMIT bytes, whatever its kind: a huge
// or endless file must not fill the disk with the report.
void cutnote(BufFile* file, const char* name) {
  char one;
  // One byte is read past the limit, and the note prints only when something really follows. A
  // file of exactly PRINTLIMIT bytes gets none.
  if (bread(&one, 1, file) > 0)
    rprintf("\r\n(%s is longer than %ld bytes; the rest is not printed)\r\n", name, PRINTLIMIT);
}

void printtext(BufFile* file, const char* name) {
  char block[2048];
  long total = 0;
  for (;;) {
    int n = bread(block, sizeof block, file);
    if (n <= 0) break;
    // End-of-file marks are dropped only at the end of each 2048-byte block, not inside it.
    size_t len = withouteof(block, size_t(n));
    // Shortens the block that crosses the limit, so at most PRINTLIMIT bytes print.
    if (total + long(len) > PRINTLIMIT) len = size_t(PRINTLIMIT - total);
    total += long(len);
    // rputclean prints control bytes as dots; the tests show that tab, CR, LF and bytes above 127
    // pass unchanged.
    rputclean(block, len);
    if (total >= PRINTLIMIT) {
      cutnote(file, name);
      return;
    }
  }
}

// A file with passwords is printed line by line through the suite's line
// reader, so that a line ending in a lone CR is masked like any other.
void printmasked(BufFile* file, const char* name, int field) {
  long total = 0;
  std::string text;
  // Each line counts its length plus 2 for the CR LF written. The reader is allowed only the bytes
  // still left under the limit, and a nonzero return ends the loop.
  while (total < PRINTLIMIT && readwholeline(file, &text, size_t(PRINTLIMIT - total)) == 0) {
    total += long(text.size()) + 2;
    std::string masked = maskfield(text, field) + "\r\n";
    rputclean(masked.data(), masked.size());
  }
  if (total >= PRINTLIMIT) cutnote(file, name);
}

// Each record up to its first NUL; a partial last one is printed too.
void printblt(BufFile* file, const char* name) {
  long total = 0;
  bool cut = false;
  readlistrecords(file, BLTLISTRECSIZE, [&](const uint8_t* raw, int n) {
    const char* rec = reinterpret_cast<const char*>(raw);
    rputclean(rec, withouteof(rec, strnlen(rec, size_t(n))));
    rputs("\r\n");
    total += n;
    // Only a full record can set the cut, so a short last record never adds a note.
    cut = n == BLTLISTRECSIZE && total >= PRINTLIMIT;
    return !cut;
  });
  if (cut) cutnote(file, name);
}

// Questionnaire and answers file; a final half record is printed alone.
void printscripts(BufFile* file, const char* name) {
  long total = 0;
  bool cut = false;
  readlistrecords(file, SCRIPTLISTRECSIZE, [&](const uint8_t* raw, int n) {
    const char* rec = reinterpret_cast<const char*>(raw);
    // The first 30 bytes hold the questions. A record of 30 bytes or fewer prints them alone and
    // stops the reading by returning false.
    std::string questions(rec, strnlen(rec, size_t(n < 30 ? n : 30)));
    if (n <= 30) {
      rputclean(questions.data(), questions.size());
      rputs("\r\n");
      return false;
    }
    std::string answers(rec + 30, strnlen(rec + 30, size_t(n - 30)));
    char line[80];
    // %-30.30s pads or cuts the questions to 30 columns, and the answers follow two spaces later.
    std::snprintf(line, sizeof line, "%-30.30s  %s\r\n", questions.c_str(), answers.c_str());
    rputclean(line, std::strlen(line));
    total += n;
    cut = n == SCRIPTLISTRECSIZE && total >= PRINTLIMIT;
    return !cut;
  });
  if (cut) cutnote(file, name);
}

void printdirlist(BufFile* file, const char* name) {
  uint8_t raw[DIRLISTRECSIZE];
  long total = 0;
  // Only whole records print; a partial trailing record is ignored.
  while (bread(raw, sizeof raw, file) == DIRLISTRECSIZE) {
    DirListRecord r;
    unpackdirlist(raw, &r);
    char line[160];
    std::snprintf(line, sizeof line, "%-30.30s %-30.30s %d %s\r\n", r.dirfile, r.dirpath, int(r.dirsort),
                  r.dirdesc);
    rputclean(line, std::strlen(line));
    total += DIRLISTRECSIZE;
    if (total >= PRINTLIMIT) {
      cutnote(file, name);
      return;
    }
  }
}

void printfile(const char* name, const char* label, int conf, FileKind kind) {
  BufFile file = {};
  if (openforprint(name, label, conf, &file) != 0) return;
  // The readers get the upper-cased name for their cut note.
  std::string upper = ::upper(name);
  switch (kind) {
    case KIND_BLT: printblt(&file, upper.c_str()); break;
    case KIND_SCRIPT: printscripts(&file, upper.c_str()); break;
    case KIND_DIR: printdirlist(&file, upper.c_str()); break;
    case KIND_PWRD: printmasked(&file, upper.c_str(), 0); break;
    case KIND_DOORS: printmasked(&file, upper.c_str(), 1); break;
    default: printtext(&file, upper.c_str()); break;
  }
  bclose(&file);
}

// Each door named in the doors listing, printed from the current directory.
void printdoors(const char* doorslist, int conf) {
  std::vector<std::string> doors;
  std::vector<bool> withfields;
  // A blank listing, or one readdoors fails on, prints no door section.
  if (!doorslist[0] || readdoors(doorslist, &doors, &withfields) != 0) return;
  rheading("DOOR FILES");
  for (size_t i = 0; i < doors.size(); i++)
    if (withfields[i]) printfile(doors[i].c_str(), "DOOR FILE", conf, KIND_TEXT);
}

}  // namespace

void printconfiguration() {
  // Emptying the table first means a second run prints every file again.
  printedfiles.count = 0;
  showprogress(18, "quorvex.dat");
  printmainconfig();
  showprogress(18, "conferences");
  printconferences();

  // Entry 0, the main board, comes first; each entry's five list files follow, then its doors.
  for (int c = 0; c <= mainconfig.numconf; c++) {
    const ConferenceEntry& e = mainconfig.conftable[c];
    char title[64];
    if (c == 0)
      std::snprintf(title, sizeof title, "Main Board Configuration Files");
    else
      std::snprintf(title, sizeof title, "%d) %s Conference Configuration Files:", c, e.confname);
    // The underline is exactly as long as the title.
    std::string rule(std::strlen(title), '=');
    rprintf("\r\n\r\n%s\r\n%s\r\n", title, rule.c_str());
    printfile(e.doorslist, "DOORS LIST FILE", c, KIND_DOORS);
    printfile(e.bltlist, "BLT LIST FILE", c, KIND_BLT);
    printfile(e.scriptslist, "SCRIPT LIST FILE", c, KIND_SCRIPT);
    printfile(e.dirlist, "DIR LIST FILE", c, KIND_DIR);
    printfile(e.dlpathlist, "DNLD PATH LIST FILE", c, KIND_TEXT);
    // printdoors reads the listing again, so door files follow the listing printed just above.
    printdoors(e.doorslist, c);
  }

  rputs("\r\n");
  // Board-wide files are recorded under conference 0, so a repeat of one of them names the main
  // board.
  printfile(mainconfig.fsecfile, "FSEC", 0, KIND_TEXT);
  printfile(mainconfig.upsecfile, "USEC", 0, KIND_TEXT);
  printfile(mainconfig.pwrdfile, "PWRD", 0, KIND_PWRD);
  printfile(mainconfig.protocolfile, "QVXPROT.DAT", 0, KIND_TEXT);
  printfile("REMOTE.SYS", "REMOTE.SYS", 0, KIND_TEXT);
  printfile("EVENT.SYS", "EVENT.SYS", 0, KIND_TEXT);
  // An empty label means no progress note for these system files.
  printfile("C:\\AUTOEXEC.BAT", "", 0, KIND_TEXT);
  printfile("C:\\CONFIG.SYS", "", 0, KIND_TEXT);
  printfile("BOARD.BAT", "", 0, KIND_TEXT);
}
