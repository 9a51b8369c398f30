// qvxdiag's readers of the files a board hands it, run as the report runs
// them: the same bytes as PWRD (levels and the masked printout), the FSEC
// and UPSEC path lists, QVXPROT.DAT, the doors listing and the doors it
// names, the other list files of the printout, DLPATH.LST of the download
// path checks, the users file and one letter of the name indexes.
#include <cstdlib>
#include <string>

#include "config/configvalue.h"
#include "config/datafile.h"
#include "config/mainconfig.h"
#include "diag/confprint.h"
#include "diag/diagstate.h"
#include "diag/pathchecks.h"
#include "diag/report.h"
#include "diag/userscan.h"
#include "fuzz/fuzzing.h"
#include "lib/field.h"
#include "lib/fileio.h"
#include "lib/notice.h"

namespace {

const char* const files[] = {"PWRD",    "FSEC",       "UPSEC",      "QVXPROT.DAT", "DOORS.LST", "DIR.LST",
                             "BLT.LST", "SCRIPT.LST", "DLPATH.LST", "USERS",       "qvxndx.A"};

void board() {
  freeconfig();
  MainConfig& m = mainconfig;
  copyfield(m.pwrdfile, sizeof m.pwrdfile, "PWRD");
  copyfield(m.fsecfile, sizeof m.fsecfile, "FSEC");
  copyfield(m.upsecfile, sizeof m.upsecfile, "UPSEC");
  copyfield(m.protocolfile, sizeof m.protocolfile, "QVXPROT.DAT");
  copyfield(m.userindexdir, sizeof m.userindexdir, "C:\\");
  copyfield(m.usersfile, sizeof m.usersfile, "USERS");
  m.numconf = 0;
  m.conftable = static_cast<ConferenceEntry*>(std::calloc(1, sizeof(ConferenceEntry)));
  ConferenceEntry& e = m.conftable[0];
  copyfield(e.confname, sizeof e.confname, "Main Board");
  // The download paths are checked only for a conference that exists.
  copyfield(e.msgsfile, sizeof e.msgsfile, "USERS");
  copyfield(e.doorslist, sizeof e.doorslist, "DOORS.LST");
  copyfield(e.dirlist, sizeof e.dirlist, "DIR.LST");
  copyfield(e.bltlist, sizeof e.bltlist, "BLT.LST");
  copyfield(e.scriptslist, sizeof e.scriptslist, "SCRIPT.LST");
  copyfield(e.dlpathlist, sizeof e.dlpathlist, "DLPATH.LST");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  diag = DiagState{};
  setunattended(true);  // nothing waits for a key
  retry = RetrySettings{};
  retry.retrylimit = 1;
  for (const char* f : files) fuzzing::writefile(f, data, size);
  board();

  std::string out;
  reportcapture(&out);
  printconfiguration();
  checkfilesandpaths();
  analyzeusers();
  std::string missing;
  std::string index = combinedindex(mainconfig.userindexdir, &missing);
  // The report's quick search finds what the plain bisection finds.
  const IndexSearch search(index);
  for (size_t at = 0; at + 27 <= size; at += 27) {
    std::string name(reinterpret_cast<const char*>(data) + at + 2, 25);
    if (search.find(name.c_str()) != findinindex(index, name.c_str())) std::abort();
  }
  if (search.find("SMITH JOHN               ") != findinindex(index, "SMITH JOHN               ")) std::abort();
  reportclose();
  freeconfig();
  return 0;
}
