// The file, path and protocol checks.
#include "diag/pathchecks.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/conference.h"
#include "config/listfileio.h"
#include "config/mainconfig.h"
#include "diag/diagstate.h"
#include "diag/report.h"
#include "lib/fileio.h"
#include "lib/pathsearch.h"
#include "platform/dosfs.h"
#include "platform/textutil.h"

namespace {

// Indexed by the ADVICE_* values 0 to 2, so the order of these texts must match the enum.
const char* const ADVICE[] = {"must create it or copy it from disk", "system will create it if/when needed",
                              "create it if desired"};

// A negative attribute means the lookup failed, so it never counts as a directory.
bool isdirectory(int attrib) { return attrib >= 0 && (attrib & dos::A_DIR); }

// A file check followed by the graphics version's (name + "G").
void checkfileg(const char* name, int advice, const char* label) {
  // The graphics line always takes the optional advice, whatever the plain file's advice was. A
  // blank name gives a blank line labelled with a G, such as "(WELCOMEG is blank)". NEWUSER gives
  // NEWUSERG.
  checkfile(name, advice, label);
  std::string n = trimmed(name);
  if (n.empty()) {
    std::string l = std::string(label) + "G";
    checkfile("", ADVICE_OPTIONAL, l.c_str());
  } else {
    checkfile((n + "G").c_str(), ADVICE_OPTIONAL, label);
  }
}

// Only a conference whose message file is named and found counts as live. The upload, download and
// block loops below skip every other one.
bool msgsexist(const ConferenceEntry& e) {
  std::string name = trimmed(e.msgsfile);
  return !name.empty() && findfile(name.c_str()) >= 0;
}

// The main board uses the caller's format with what. Any other conference gets a numbered heading
// with its name, such as "\r\n1) Alive Conference Upload Path:\r\n".
void conferenceheading(int c, const char* what, const char* mainformat) {
  if (c == 0)
    rprintf(mainformat, what);
  else
    rprintf("\r\n%d) %s Conference %s:\r\n", c, mainconfig.conftable[c].confname, what);
}

void checkmainfiles() {
  const MainConfig& m = mainconfig;
  checkfile(m.usersfile, ADVICE_SYSTEM, "USERS");
  std::string callers = trimmed(m.callersfile);
  // On a network board the node number is appended: CALLERS on node 3 is checked as CALLERS3. A
  // blank name stays blank and is reported as blank.
  if (m.network && !callers.empty()) callers += std::to_string(int(m.nodenumber));
  checkfile(callers.c_str(), ADVICE_SYSTEM, "CALLERS");
  checkfile(m.confdatafile, ADVICE_CREATE, "CNAMES");
  checkfile(m.pwrdfile, ADVICE_CREATE, "PWRD");
  checkfile(m.fsecfile, ADVICE_OPTIONAL, "FSEC");
  checkfile(m.upsecfile, ADVICE_OPTIONAL, "USEC");
  checkfile(m.tcanfile, ADVICE_OPTIONAL, "TCAN");
  checkfileg(m.welcomefile, ADVICE_OPTIONAL, "WELCOME");
  checkfileg(m.newuserfile, ADVICE_OPTIONAL, "NEWUSER");
  checkfile(m.closedfile, ADVICE_OPTIONAL, "CLOSED");
  checkfile(m.warningfile, ADVICE_OPTIONAL, "WARNING");
  checkfile(m.expiredfile, ADVICE_OPTIONAL, "EXPIRED");
  checkfile(m.usernetfile, ADVICE_SYSTEM, "USERNET.DAT");
  checkfileg(m.confjoinmenu, ADVICE_OPTIONAL, "CONF MENU");
  checkfile(m.newregquest, ADVICE_OPTIONAL, "NEWUSER SCRIPT");
  checkfile(m.newreganswers, ADVICE_SYSTEM, "NEWUSER ANSWER");
  checkfile(m.protocolfile, ADVICE_CREATE, "QVXPROT.DAT");
  checkfile(m.dlsummaryfile, ADVICE_SYSTEM, "DOWNLOAD.TXT");
  checkfile(m.logoffquest, ADVICE_OPTIONAL, "LOGOFF SCRIPT");
  checkfile(m.logoffanswers, ADVICE_SYSTEM, "LOGOFF ANSWER");
  checkfile(m.mlfile, ADVICE_OPTIONAL, "QVXML.DAT");
  checkfile(m.groupchatfile, ADVICE_OPTIONAL, "GCTOPIC");
  // These two fixed names are looked up as given. EVENT.SYS moves to the must-create advice only
  // while an event is active.
  checkfile("REMOTE.SYS", ADVICE_CREATE, "REMOTE.SYS");
  checkfile("EVENT.SYS", m.eventactive ? ADVICE_CREATE : ADVICE_OPTIONAL, "EVENT.SYS");
}

void checkconffiles(const ConferenceEntry& e) {
  checkfile(e.msgsfile, ADVICE_SYSTEM, "MSGS");
  checkfileg(e.usersmenu, ADVICE_OPTIONAL, "USER MENU");
  checkfileg(e.sysopsmenu, ADVICE_OPTIONAL, "SYSOP MENU");
  checkfileg(e.newsfile, ADVICE_OPTIONAL, "NEWS");
  checkfile(e.pubdirfile, ADVICE_OPTIONAL, "PUB UPLD DIR");
  checkfile(e.privdirfile, ADVICE_OPTIONAL, "PRIV UPLD DIR");
  checkfileg(e.doorsmenu, ADVICE_OPTIONAL, "DOORS MENU");
  checkfile(e.doorslist, ADVICE_OPTIONAL, "DOORS LIST");
  checkfileg(e.bltmenu, ADVICE_OPTIONAL, "BLT MENU");
  checkfile(e.bltlist, ADVICE_OPTIONAL, "BLT LIST");
  checkfileg(e.scriptsmenu, ADVICE_OPTIONAL, "SCRIPT MENU");
  checkfile(e.scriptslist, ADVICE_OPTIONAL, "SCRIPT LIST");
  checkfileg(e.dirmenu, ADVICE_OPTIONAL, "DIR MENU");
  checkfile(e.dirlist, ADVICE_OPTIONAL, "DIR LIST");
  checkfile(e.dlpathlist, ADVICE_OPTIONAL, "DNLD PATH LIST");
}

// Every line of the download path listing, blanks trimmed.
void checkdownloadpaths(const char* listfile) {
  // A blank name or a failed open writes nothing here. The file is closed before the directory
  // checks begin, and empty entries are skipped.
  std::string name = trimmed(listfile);
  BufFile file = {};
  if (name.empty() || diagopen(name.c_str(), &file) != 0) return;
  std::vector<std::string> paths;
  readdlpaths(&file, &paths);
  bclose(&file);
  for (const std::string& path : paths)
    if (!path.empty()) checkdirectory("Download", path.c_str());
}

}  // namespace

// Slashes become backslashes and the text is upper-cased before the drive is split off. A path not
// starting with a backslash is joined to the current directory of its drive. For example, "D:SUB"
// with D:\QVX current becomes "\QVX" + "\" + "SUB" and then D:\QVX\SUB.
std::string fulldospath(const char* path) {
  std::string p = path;
  for (char& c : p) c = c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
  std::string drive;
  if (p.size() >= 2 && p[1] == ':') {
    drive = p.substr(0, 2);
    p = p.substr(2);
  }
  bool trailing = !p.empty() && p.back() == '\\';
  std::string base;
  if (p.empty() || p[0] != '\\') {
    // 0 asks for the current drive. Otherwise drives count from 1, so 'D' - 'A' + 1 = 4.
    int d = drive.empty() ? 0 : drive[0] - 'A' + 1;
    base = dos::getcurdir(d);
    if (base.empty()) base = (drive.empty() ? std::string("C:") : drive) + "\\";
    if (drive.empty()) drive = base.substr(0, 2);
    base = base.substr(2);
  }
  // An absolute path without a drive, such as "\", takes the current drive.
  if (drive.empty()) drive = dos::getcurdir(0).substr(0, 2);
  std::vector<std::string> parts;
  std::string joined = base + "\\" + p;
  size_t i = 0;
  // The <= lets the segment after the last backslash be read. Empty segments from doubled or
  // leading backslashes are dropped, and ".." at the root is ignored. So "\FILES\..\X\.\Y" leaves
  // X and Y, giving D:\X\Y.
  while (i <= joined.size()) {
    size_t j = joined.find('\\', i);
    if (j == std::string::npos) j = joined.size();
    std::string part = joined.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out = drive;
  for (const std::string& part : parts) out += "\\" + part;
  // A root keeps its one backslash ("D:\"), and a trailing backslash in the input survives
  // ("upload\" gives D:\QVX\UPLOAD\).
  if (parts.empty() || trailing) out += "\\";
  return out;
}

// Names are trimmed before lookup and printing. %-30s pads the name to a 30-column field, with
// longer names running on unpadded.
void checkfile(const char* name, int advice, const char* label) {
  std::string n = trimmed(name);
  if (n.empty()) {
    std::string blank = std::string("(") + label + " is blank)";
    rprintf("%-30s%s\r\n", blank.c_str(), ADVICE[advice]);
    return;
  }
  // findfile's attribute tells three cases apart: missing (negative), a directory, or a file.
  int attrib = findfile(n.c_str());
  if (attrib < 0)
    rprintf("%-30sis missing, %s\r\n", n.c_str(), ADVICE[advice]);
  else if (isdirectory(attrib))
    rprintf("%-30sis a DIRECTORY!  Expected to find a file instead!\r\n", n.c_str());
  else
    rprintf("%-30sexists\r\n", n.c_str());
}

void checkdirectory(const char* label, const char* path) {
  std::string configured = trimmed(path);
  const char* result;
  std::string full;
  if (configured.empty()) {
    // Said rather than skipped: a board missing a path it needs is a fault.
    result = "No path defined";
  } else {
    full = fulldospath(configured.c_str());
    // The trailing backslash is dropped for both lookup and printing, except on a three-character
    // root like "D:\". So "D:\UP\" is shown as D:\UP.
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    // This is judged on the configured text, not the resolved path. A lone "\" or a drive root
    // such as "D:\" is reported as existing even when the lookup finds nothing.
    bool root = (configured.size() == 1 || configured.size() == 3) && configured.back() == '\\';
    int attrib = findfile(full.c_str());
    if (isdirectory(attrib))
      result = "exists";
    else if (attrib >= 0)
      result = "ERROR found a file instead!";
    else
      result = root ? "exists" : "ERROR must be created!";
  }
  // With a blank path, full stays empty, so the line begins with 30 spaces.
  rprintf("%-30s(%-14s) %s\r\n", full.c_str(), label, result);
  // The note depends only on the configured text lacking a letter and colon. "\UP" gets it even
  // though it resolves to D:\UP and exists.
  if (std::strcmp(label, "Upload") == 0 && !configured.empty() &&
      !(configured.size() >= 2 && std::isalpha(static_cast<unsigned char>(configured[0])) && configured[1] == ':'))
    rputs("NOTE: a DRIVE specifier is required for Quorvex to check the free space\r\n"
          "on the upload drive.  Example:  C:\\QVX\\UPLOAD instead of \\QVX\\UPLOAD\r\n");
}

// A blank name or a failed open writes nothing, not even the heading. Otherwise each whole line is
// read, and the text before its first comma is the path. A line starting with a comma, such as
// ",20", is skipped.
void checkpathlist(const char* file) {
  std::string name = trimmed(file);
  BufFile list = {};
  if (name.empty() || diagopen(name.c_str(), &list) != 0) return;
  rprintf("\r\nChecking for existence of paths in %s:\r\n", name.c_str());
  std::string path;
  while (readwholeline(&list, &path) == 0) {
    path = path.substr(0, path.find(','));
    if (path.empty()) continue;
    for (char& c : path) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The path is printed before its trailing backslash is removed, so "d:\files\" shows as
    // D:\FILES\.
    rprintf("Path: %-20s  ", path.c_str());
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    int attrib = findfile(path.c_str());
    if (isdirectory(attrib)) {
      rputs("exists\r\n");
    } else if (attrib >= 0) {
      rputs("ERROR found a file instead of a path!\r\n");
    } else if (path.size() > 3) {
      rputs("does not exist!\r\n");
    } else {
      // A drive root: it exists when the drive can be made current.
      bool ok = path.size() >= 2 && path[1] == ':' ? validdrive(path[0]) != 0 : true;
      rputs(ok ? "exists\r\n" : "does not exist!\r\n");
    }
  }
  rputs("\r\n");
  bclose(&list);
}

void checkprotocols() {
  rputs("\r\nChecking the parameters inside QVXPROT.DAT:");
  std::string name = trimmed(mainconfig.protocolfile);
  BufFile file = {};
  // Any open failure here, not only absence, is reported as the file being missing.
  if (name.empty() || openboardfile(name.c_str(), &file) != 0) {
    rputs(" -- ERROR, file is missing!\r\n");
    return;
  }
  rputs("\r\n");
  std::string text;
  while (readwholeline(&file, &text) == 0) {
    size_t comma = text.find(',');
    // The letter is the first character, or a space when the line is empty or starts with a comma.
    // The type is the character just after the first comma, or a space when there is no comma or
    // nothing follows it.
    char letter = text.empty() || comma == 0 ? ' ' : text[0];
    char type = comma == std::string::npos || comma + 1 >= text.size() ? ' ' : text[comma + 1];
    // Unprintable letters would corrupt the report line and the batch names.
    if (static_cast<unsigned char>(letter) < 32) letter = '.';
    if (static_cast<unsigned char>(type) < 32) type = '.';
    rprintf("Letter: %c,  Internal or Shell: %c - ", letter, type);
    // Internal protocols are checked against A, X, C, O, F and N in either case.
    if (type == 'I') {
      rputs(std::strchr("AXCOFNaxcofn", letter) && letter ? "okay\r\n"
                                                         : "ERROR, valid internals are A,X,C,O,F,N\r\n");
    } else if (type == 'S' || type == 'D') {
      char send[16], receive[16];
      // Types S and D both need a send and a receive batch file named from the letter: Z gives
      // QVXSZ.BAT and QVXRZ.BAT. %-10s pads "(exists)" to the width of "(missing!)".
      std::snprintf(send, sizeof send, "QVXS%c.BAT", letter);
      std::snprintf(receive, sizeof receive, "QVXR%c.BAT", letter);
      bool s = findfile(send) >= 0, r = findfile(receive) >= 0;
      rprintf("%s %-10s, %s %s\r\n", send, s ? "(exists)" : "(missing!)", receive, r ? "(exists)" : "(missing!)");
    } else {
      rputs("ERROR, invalid type must be I, S or D!\r\n");
    }
  }
  rputs("\r\n");
  bclose(&file);
}

void checkfilesandpaths() {
  const MainConfig& m = mainconfig;
  if (trimmed(m.viewbatch).empty()) rputs("View Batch Filename is EMPTY!\r\n\r\n");
  if (trimmed(m.viewext).empty()) rputs("View Extension is EMPTY!\r\n\r\n");
  checkmainfiles();

  // Index 0 is the main board, so conftable holds numconf + 1 entries. This loop lists files for
  // every conference, live or not.
  for (int c = 0; c <= m.numconf; c++) {
    if (c == 0)
      rputs("\r\nMain Board Files:\r\n");
    else
      rprintf("%d) %s Conference Files:\r\n", c, m.conftable[c].confname);
    checkconffiles(m.conftable[c]);
    rputs("\r\n");
  }

  rputs("\r\nPaths:\r\n");
  checkdirectory("Help", m.helpdir);
  checkdirectory("Security Files", m.secmsgdir);
  checkdirectory("Chat Files", m.chatdir);
  checkdirectory("QVXTEXT Files", m.textdir);
  checkdirectory("Index Files", m.userindexdir);

  for (int c = 0; c <= m.numconf; c++) {
    const ConferenceEntry& e = m.conftable[c];
    if (!msgsexist(e)) continue;
    conferenceheading(c, "Upload Path", "\r\nMain Board %s:\r\n");
    checkdirectory("Upload", e.pubuploaddir);
    conferenceheading(c, "Private Upload Path", "\r\nMain Board %s:\r\n");
    checkdirectory("Upload", e.privuploaddir);
  }
  rputs("\r\n");

  for (int c = 0; c <= m.numconf; c++) {
    const ConferenceEntry& e = m.conftable[c];
    if (!msgsexist(e)) continue;
    conferenceheading(c, "Download Paths", "\r\nMain Board %s:\r\n");
    checkdownloadpaths(e.dlpathlist);
  }
  rputs("\r\n");

  for (int c = 0; c <= m.numconf; c++) {
    const ConferenceEntry& e = m.conftable[c];
    if (!msgsexist(e)) continue;
    // The valid range is 1 to 32, and only live conferences are checked. The main board's line
    // leaves out the word "conference ".
    if (e.msgblocks == 0 || e.msgblocks > 32)
      rprintf("ERROR: %s %smessage blocks = %d, must be from 1 to 32!\r\n\r\n", e.confname,
              c == 0 ? "" : "conference ", int(e.msgblocks));
  }

  checkpathlist(m.fsecfile);
  checkpathlist(m.upsecfile);
  checkprotocols();
}
