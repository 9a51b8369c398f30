// qvxdiag's readers of the files a board hands it: the same bytes as PWRD
// (levels and the masked printout), the FSEC and UPSEC path lists,
// QVXPROT.DAT, the doors listing and the doors it names, the other list
// files of the printout, and one letter of the name indexes.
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

const char* const files[] = {"PWRD",    "FSEC",    "UPSEC",      "QVXPROT.DAT", "DOORS.LST",
                             "DIR.LST", "BLT.LST", "SCRIPT.LST", "DLPATH.LST",  "qvxndx.A"};

void board() {
  freeconfig();
  MainConfig& m = mainconfig;
  copyfield(m.pwrdfile, sizeof m.pwrdfile, "PWRD");
  copyfield(m.fsecfile, sizeof m.fsecfile, "FSEC");
  copyfield(m.upsecfile, sizeof m.upsecfile, "UPSEC");
  copyfield(m.protocolfile, sizeof m.protocolfile, "QVXPROT.DAT");
  copyfield(m.userindexdir, sizeof m.userindexdir, "C:\\");
  m.numconf = 0;
  m.conftable = static_cast<ConferenceEntry*>(std::calloc(1, sizeof(ConferenceEntry)));
  ConferenceEntry& e = m.conftable[0];
  copyfield(e.confname, sizeof e.confname, "Main Board");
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
  readpwrdlevels(mainconfig.pwrdfile);
  checkpathlist(mainconfig.fsecfile);
  checkpathlist(mainconfig.upsecfile);
  checkprotocols();
  printconfiguration();
  std::string missing;
  std::string index = combinedindex(mainconfig.userindexdir, &missing);
  if (index.size() >= 27) findinindex(index, index.substr(2, 25).c_str());
  findinindex(index, "SMITH JOHN               ");
  reportclose();
  freeconfig();
  return 0;
}
