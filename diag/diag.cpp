// The diagnostics program's frame: start-up in the suite's fixed order, the
// main screen, the destination question, the report's sections, and the end,
// which hands control back to the system manager when it started us.
#include "diag/diag.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/boardcheck.h"
#include "config/datafile.h"
#include "diag/confprint.h"
#include "diag/diagstate.h"
#include "diag/pathchecks.h"
#include "diag/report.h"
#include "diag/sharetest.h"
#include "diag/syschecks.h"
#include "diag/userscan.h"
#include "lib/colors.h"
#include "lib/field.h"
#include "lib/form.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/msgbox.h"
#include "lib/notice.h"
#include "lib/pathsearch.h"
#include "lib/printer.h"
#include "lib/screen.h"
#include "lib/settings.h"
#include "lib/suiteframe.h"
#include "lib/version.h"
#include "platform/brokenpipe.h"
#include "platform/dosfs.h"

namespace {

const char* const TITLE = "Diagnostic Utility for Quorvex v14.2";

// Help pages of the screens.
enum { HELP_PRINTALL = 400, HELP_ANALYSIS = 401, HELP_USERS = 402, HELP_DESTINATION = 403, HELP_SAVE = 404 };

SuiteFiles files;
Settings settings;

const char* const USAGE =
    "Usage: qvxdiag [/QVXSM]\n"
    "       qvxdiag --report FILE\n"
    "       qvxdiag -h | --help | --version\n"
    "\n"
    "Prints the board's configuration and checks it against the disk, started in\n"
    "the board's home folder (where quorvex.dat is). Interactive: choose the\n"
    "sections, then the destination (a file such as DIAG.TXT, or PRN, LPT1-LPT3).\n"
    "/QVXSM starts the system manager again when the program ends.\n"
    "\n"
    "--report FILE  writes the whole report (configuration printout, analysis\n"
    "               section, users and index analysis) to FILE, appended to what\n"
    "               FILE holds, without a terminal and without questions. FILE is\n"
    "               a DOS path (DIAG.TXT, C:\\QVX\\DIAG.TXT), a host path on a drive\n"
    "               of QVX_DRIVES (/srv/bbs/QVX/DIAG.TXT), PRN, LPT1-LPT3 or NUL.\n"
    "               Exit code 0 when it was written, 1 when it could not be (or a\n"
    "               board file could not be read), 2 for a wrong command line.\n"
    "\n"
    "The report holds no passwords: the local logon password and the password\n"
    "fields of the PWRD file and of the doors listings are left out. The modem\n"
    "test opens the configured COM port (QVX_COM1, QVX_COM2) only when no other\n"
    "program holds it.\n";

// The board's configuration, or the program ends with a message.
void readboard() {
  if (readconfig(VERSION_FILER, CONFIG_CONFERENCES) != 0) missingconfig("qvxdiag");
}

// An unattended run has nobody to type another conference file name.
int noconffile(char* name) {
  batcherrorf("qvxdiag: unable to open the Conference Data File %s", name);
  diag.exitcode = 1;
  return FE_ESC;
}

void currentpath() { diag.currentpath = dos::getcwd(); }

// The three options; false when the sysop left with ESC.
bool askoptions(RunOptions* options) {
  clearscreenattr(clr(0));
  screenframe(TITLE, "");
  printcenter(18, "Please note:  To prepare an upload file answer 'Y' to all of the above", clr(13));
  printcenter(19, "then press the PGDN key and enter 'DIAG.TXT' as the output filename.", clr(13));
  printcenter(21, " press PGDN to begin analysis or ESC to exit ", clr(2));
  Question q[3];
  addquest(q, 0, Q_FLAG, HELP_PRINTALL, cs_yesno, 3, 8, 1, "Print ALL configuration files", &options->printconfig,
           1, nullptr);
  addquest(q, 1, Q_FLAG, HELP_ANALYSIS, cs_yesno, 3, 9, 1, "Perform the Analysis Section ", &options->analysis, 1,
           nullptr);
  addquest(q, 2, Q_FLAG, HELP_USERS, cs_yesno, 3, 10, 1, "Analyze USERS and INDEX files", &options->users, 1,
           nullptr);
  do {
    runform(q, 2, 0, TITLE, "", 1, 0);
  } while (fieldexit != FE_ESC && fieldexit != FE_PGDN);
  bool go = fieldexit == FE_PGDN;
  for (Question& one : q) std::free(one.buffer);
  return go;
}

enum DestinationResult { DEST_OPENED, DEST_BACK, DEST_END };

// Removes a destination file this run created when no report goes into it.
void dropcreated(bool existed) {
  std::string name = report.destination;
  bool device = report.device;
  reportclose();
  if (existed || device) return;
  if (dos::getattr(name.c_str()) >= 0 && !(dos::getattr(name.c_str()) & dos::A_DIR)) {
    int h = dos::open(name.c_str(), OPEN_READ | SH_DENYNONE);
    bool empty = h >= 0 && dos::filelength(h) == 0;
    if (h >= 0) dos::close(h);
    if (empty) dos::remove(name.c_str());
  }
}

// The destination question; the report is open when it returns DEST_OPENED.
DestinationResult askdestination() {
  char dest[36];
  std::snprintf(dest, sizeof dest, "%s", settings.printer);
  bool existed = false;
  for (;;) {
    openwindow(3, 16, 76, 22, clr(0), 1);
    printcenter(18, "Enter the name of a file or print device to send output to:", clr(2));
    char typed[36] = {};
    // The first key replaces the text, also after a name that did not open.
    askfield(5, 20, 35, "e.g. FILENAME.TXT or LPT1 or PRN", dest, typed, cs_any, 0, 1, HELP_DESTINATION);
    if (fieldexit == FE_ESC) return DEST_BACK;
    std::string name = typed;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty() && name.back() == ':') name.pop_back();
    std::snprintf(dest, sizeof dest, "%s", name.c_str());
    if (name.empty()) {
      beep();
      continue;
    }
    existed = dos::getattr(dest) >= 0;
    if (reportopen(dest) == 0) break;
    errordialog(dest, "Opening", 0);
  }
  clearwindow(4, 20, 75, 20, clr(0));
  uint8_t save = 1;
  inputnum(22, 20, 1, "Save printer definition to disk", &save, IN_FLAG, HELP_SAVE);
  if (fieldexit == FE_ESC) {
    dropcreated(existed);
    return DEST_END;
  }
  if (save) {
    std::snprintf(settings.printer, sizeof settings.printer, "%s", dest);
    savesettings(&settings, files.settings);
  }
  return DEST_OPENED;
}

// Says where the report went: the name typed is a DOS one, and the sysop
// looks for the file on the host. Waits for a key, so the box is read
// before the screen goes (or the system manager takes it over).
void showdestination(const std::string& dest, bool device, bool complete) {
  std::string what, where;
  if (hostdestination(dest.c_str())) {
    what = complete ? "Report written to the host file" : "Report incomplete in the host file";
    where = dest;
    if (where.size() > 74) where = "..." + where.substr(where.size() - 71);
  } else if (!device) {
    what = (complete ? "Report written to " : "Report incomplete in ") + dest;
    where = dos::hostpath(dest.c_str());
    if (where.size() > 74) where = "..." + where.substr(where.size() - 71);
  } else if (printerkind(dest.c_str()) == PK_NUL) {
    what = "Report discarded (NUL)";
  } else {
    what = (complete ? "Report sent to the printer " : "Report not printed completely on ") + dest;
  }
  msgblock = MsgBox{};
  msgblock.row1 = 16;
  msgblock.text1 = what.c_str();
  msgblock.attr1 = clr(complete ? 13 : 2);
  if (!where.empty()) {
    msgblock.row2 = 18;
    msgblock.text2 = where.c_str();
    msgblock.attr2 = clr(10);
  }
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  msgbox();
}

int interactive() {
  requireinteractive();
  startframe(&files, TITLE, "", &settings);
  readboard();
  createsuitefiles(&files, &settings);
  // The probe file goes into the board's folder only once the start is accepted.
  diag.sharing = diag.sharesignature = detectsharing();
  installhandlers();

  RunOptions options;
  for (;;) {
    if (!askoptions(&options)) break;
    DestinationResult r = askdestination();
    if (r == DEST_BACK) continue;
    if (r == DEST_END) break;
    clearwindow(3, 16, 78, 21, clr(0));
    drawbox(1, 18, 78, 22, clr(0), 1);
    printxy(5, 20, "Printing...", clr(13));
    writereport(options);
    std::string dest = report.destination;
    bool device = report.device;
    bool complete = reportclose() == 0;
    if (!complete) errordialog(dest.c_str(), "Writing", 0);
    showdestination(dest, device, complete);
    break;
  }
  restorehandlers();
  if (diag.startsm) execsysmgr(diag.altprefix ? "VORSM.EXE" : "QVXSM.EXE");
  leavescreen();
  return 0;
}

int unattendedreport(const char* file) {
  setunattended(true);
  // A host path from the command line is reached through the drive that maps it.
  std::string dest = file;
  if (dest[0] == '/') {
    dest = dospathof(dest);
    if (dest.empty()) {
      batcherrorf("qvxdiag: %s lies on no drive of QVX_DRIVES", file);
      return 1;
    }
  }
  // A file a node holds is given up after the silent retries, not waited for.
  retry.retrylimit = 3;
  askconffile = noconffile;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // No report, not even an empty one, for a board that is not there.
  std::string why = boardunreachable(BOARD_CONFERENCES);
  if (!why.empty()) {
    batcherrorf("qvxdiag: %s\nqvxdiag: no report was written", why.c_str());
    return 1;
  }
  readboard();
  diag.sharing = diag.sharesignature = detectsharing();
  installhandlers();
  if (reportopen(dest.c_str()) != 0) {
    batcherrorf("qvxdiag: cannot open %s: %s", file, errortext(nullptr));
    return 1;
  }
  RunOptions all;
  writereport(all);
  if (reportclose() != 0) {
    batcherrorf("qvxdiag: the report could not be written completely to %s", file);
    return 1;
  }
  if (retry.retryabort) diag.exitcode = 1;
  if (proc::stdoutlost("qvxdiag", "the log")) diag.exitcode = 1;
  return diag.exitcode;
}

}  // namespace

void writereport(const RunOptions& options) {
  currentpath();
  if (options.printconfig) printconfiguration();
  if (options.analysis) {
    showprogress(18, "Analysis");
    systemchecks();
    checkfilesandpaths();
  }
  if (options.users) analyzeusers();
}

int diagmain(int argc, char** argv) {
  std::string self = argc > 0 && argv[0] ? argv[0] : "";
  for (char& c : self) c = char(std::toupper(static_cast<unsigned char>(c)));
  diag.altprefix = self.find("RAVIVIV") != std::string::npos;
  clearexitkeys();

  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(USAGE, stdout);
      return 0;
    }
  }
  const char* wrong = nullptr;
  if (argc >= 2 && argv[1][0] == '-') {
    std::string opt = argv[1];
    if (opt == "--version" && argc == 2) {
      std::fputs(versionline("qvxdiag").c_str(), stdout);
      return 0;
    }
    if (opt == "--report" && argc == 3 && argv[2][0]) {
      // A log reader that went away must not end the report halfway.
      proc::ignorebrokenpipe();
      return unattendedreport(argv[2]);
    }
    if (opt != "--report" && opt != "--version") wrong = argv[1];
    if (opt == "--report" && argc > 3) wrong = argv[3];
  } else if (argc >= 2) {
    // Only the hand-back word; in lower case it runs without chaining.
    std::string word = argv[1];
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (word != "/QVXSM") wrong = argv[1];
  }
  if (wrong) {
    std::fprintf(stderr, "qvxdiag: unknown %s %s (qvxdiag --help shows how to use it)\n",
                 wrong[0] == '-' ? "option" : "word", wrong);
    return 2;
  }
  if (argc >= 3 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "qvxdiag: wrong command line (qvxdiag --help shows how to use it)\n");
    return 2;
  }
  diag.startsm = argc >= 2 && std::strcmp(argv[1], "/QVXSM") == 0;
  return interactive();
}
