// The line table of "quorvex.dat" and its writer.
#include "config/mainconfig.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// Holds the program's configuration record and describes "quorvex.dat" as 150 rows, one for each
// line in file order. Each row gives a field's kind, flags, offset and size inside MainConfig, its
// member name and its label. formatmainconfig walks the rows, hands each to formatfield, and
// writes the comm port and view extension lines itself; every line ends in CR LF. fixconfigline is
// the reader's pass after a line is stored, and deriveusersnames builds the three users names once
// usersfile is set. Moving or inserting a row shifts every later line and the LINE_ constants.
MainConfig mainconfig;

namespace {

// The size is the whole member array, and fl carries FIELD_SECRET, FIELD_DIR, FIELD_FILE or 0. #f
// turns the member name into a string.
#define TEXT(f, fl, label) {FIELD_TEXT, fl, offsetof(MainConfig, f), sizeof(MainConfig::f), #f, label}
// BYTE and FLAG differ only in kind. Both cover one byte, as WORD covers two and LONG four,
// matching uint16_t and int32_t.
#define BYTE(f, label) {FIELD_BYTE, 0, offsetof(MainConfig, f), 1, #f, label}
#define WORD(f, label) {FIELD_WORD, 0, offsetof(MainConfig, f), 2, #f, label}
#define LONG(f, label) {FIELD_LONG, 0, offsetof(MainConfig, f), 4, #f, label}
#define FLAG(f, label) {FIELD_FLAG, 0, offsetof(MainConfig, f), 1, #f, label}
// Element i of a byte array lies i bytes past the array's start.
#define ABYTE(f, i, label) {FIELD_BYTE, 0, offsetof(MainConfig, f) + (i), 1, #f, label}
// Row i of a two-dimensional char array, one row wide. With fkeys rows of 62 bytes, "F-Key #3"
// lies 124 bytes past fkeys.
#define ATEXT(f, i, label) {FIELD_TEXT, 0, offsetof(MainConfig, f) + (i) * sizeof(MainConfig::f[0]), sizeof(MainConfig::f[0]), #f, label}

// The array is sized MAINCONFIGLINES, so a 151st row would not compile, and fewer rows would leave
// zeroed rows at the end. Row 51 is commport, row 95 viewext and row 107 numconf.
const ConfigField fields[MAINCONFIGLINES] = {
    TEXT(versionline, 0, "Version of QUORVEX.DAT"),
    TEXT(sysopname, 0, "Sysop's Display Name"),
    TEXT(localpassword, FIELD_SECRET, "Local Logon Password"),
    FLAG(userealname, "Use Real Name"),
    FLAG(localgraphics, "Graphics on in Local Mode"),
    BYTE(levelreadcomments, "Level Needed to Read All Comments"),
    BYTE(levelreadmail, "Level Needed to Read All Mail Except Comments"),
    BYTE(levelf1, "Level Given to Callers When (F1) is pressed"),
    BYTE(levelmovemsg, "Level Needed to Move Messages between Areas"),
    ABYTE(sysoplevels, 0, " (1) View/Print Callers Log"),
    ABYTE(sysoplevels, 1, " (2) View/Print Users List"),
    ABYTE(sysoplevels, 2, " (3) Pack Renumber Messages"),
    ABYTE(sysoplevels, 3, " (4) Recover Killed Message"),
    ABYTE(sysoplevels, 4, " (5) List Message Headers"),
    ABYTE(sysoplevels, 5, " (6) View Any File"),
    ABYTE(sysoplevels, 6, " (7) User Maintenance"),
    ABYTE(sysoplevels, 7, " (8) Pack Users File"),
    ABYTE(sysoplevels, 8, " (9) Exit to DOS remote"),
    ABYTE(sysoplevels, 9, "(10) Shelled DOS functions"),
    ABYTE(sysoplevels, 10, "(11) View Other Nodes"),
    ABYTE(sysoplevels, 11, "(12) Logoff Alternate Node"),
    ABYTE(sysoplevels, 12, "(13) View Alt Node Callers"),
    ABYTE(sysoplevels, 13, "(14) Drop Alt Node to DOS"),
    TEXT(helpdir, FIELD_DIR, "Location of Help Files"),
    TEXT(secmsgdir, FIELD_DIR, "Location of Security Message Files"),
    TEXT(chatdir, FIELD_DIR, "Location of Chat Files"),
    TEXT(textdir, FIELD_DIR, "Location of QVXTEXT Files"),
    TEXT(userindexdir, FIELD_DIR, "Location of USERS Index Files"),
    TEXT(usersfile, FIELD_FILE, "Name and Location of Users   File"),
    TEXT(callersfile, FIELD_FILE, "Name and Location of Callers File"),
    TEXT(confdatafile, FIELD_FILE, "Name and Location of Conference Data"),
    TEXT(pwrdfile, FIELD_FILE, "Name and Location of PWRD    File"),
    TEXT(fsecfile, FIELD_FILE, "Name and Location of FSEC    File"),
    TEXT(upsecfile, FIELD_FILE, "Name and Location of UPSEC   File"),
    TEXT(tcanfile, FIELD_FILE, "Name and Location of TCAN    File"),
    TEXT(welcomefile, FIELD_FILE, "Name and Location of WELCOME File"),
    TEXT(newuserfile, FIELD_FILE, "Name and Location of NEWUSER File"),
    TEXT(closedfile, FIELD_FILE, "Name and Location of CLOSED  File"),
    TEXT(warningfile, FIELD_FILE, "Name and Location of WARNING File"),
    TEXT(expiredfile, FIELD_FILE, "Name and Location of EXPIRED File"),
    TEXT(usernetfile, FIELD_FILE, "Name and Location of USERNET.DAT File"),
    TEXT(confjoinmenu, FIELD_FILE, "Name and Location of Conference Join Menu"),
    TEXT(newregquest, FIELD_FILE, "Name and Location of New Reg Questionnaire"),
    TEXT(newreganswers, FIELD_FILE, "Name and Location of Answers to New Reg."),
    TEXT(protocolfile, FIELD_FILE, "Name and Location of Protocol Data File"),
    TEXT(dlsummaryfile, FIELD_FILE, "Name and Location of Download Summary File"),
    TEXT(logoffquest, FIELD_FILE, "Name and Location of Logoff Questionnaire"),
    TEXT(logoffanswers, FIELD_FILE, "Name and Location of Logoff Answers"),
    TEXT(mlfile, FIELD_FILE, "Name and Location of QVXML.DAT File"),
    TEXT(groupchatfile, FIELD_FILE, "Name and Location of Group Chat Intro File"),
    BYTE(carrierwait, "Seconds to wait for carrier"),
    TEXT(commport, 0, "Comm Port (COM1,COM2,NONE)"),
    LONG(openingbaud, "Opening Baud Rate (300-38400)"),
    FLAG(lockbaud, "Lock in Opening Baud Rate"),
    TEXT(modeminit, 0, "Modem Initialization String"),
    TEXT(modemoffhook, 0, "Modem Off-Hook String"),
    FLAG(nocts, "Disable CTS/RTS checking"),
    FLAG(hayesv, "Using a Hayes V-Series 9600"),
    FLAG(fastcomm, "Using a FastComm 9600"),
    FLAG(resetmodem, "Reset Modem During Recycle"),
    FLAG(offhookrecycle, "Modem Off-Hook During Recycle"),
    FLAG(packetswitch, "Packet-Switch Network"),
    FLAG(truering, "Answer on True Ring Detect"),
    FLAG(allow7e1, "Allow Callers at 7,E,1"),
    FLAG(allow300, "Allow 300 Baud Callers"),
    TEXT(allow300start, 0, "Allow 300 Baud Start Time"),
    TEXT(allow300stop, 0, "Allow 300 Baud Stop  Time"),
    FLAG(nomsgscanprompt, "Disable Message Scan Prompt"),
    FLAG(noscreenclear, "Disable 3-minute Screen Clear"),
    FLAG(noregedits, "Disable Registration Edits"),
    FLAG(nohighascii, "Disable High-ASCII Filter"),
    FLAG(noquicklogon, "Disable Quick Logon Feature"),
    FLAG(nodospassword, "Disable Password Check (DOS)"),
    FLAG(multilingual, "Multi-Lingual Operation"),
    FLAG(passwordonly, "Allow ONLY Password Changes"),
    FLAG(closedboard, "Run System as a Closed Board"),
    FLAG(nographics, "Use Non-Graphics Mode Only"),
    FLAG(exitaftercall, "Exit to DOS After Each Call"),
    FLAG(nodecity, "Include CITY in NODE Display"),
    FLAG(nosnow, "Eliminate Screen Snow in QVX"),
    FLAG(subscription, "Enable Subscription Mode"),
    FLAG(allowesc, "Allow ESC Codes in Messages"),
    FLAG(allowcc, "Allow Carbon-Copy Messages"),
    FLAG(validateto, "Validate TO: Name in Messages"),
    FLAG(updatereadptr, "Update Read Ptr After Message"),
    FLAG(dailylimit, "Enforce Daily Time Limit"),
    FLAG(newsifchanged, "Display NEWS only if changed"),
    FLAG(noctsdrop, "Disable CTS-drop during write"),
    BYTE(kbdtimeout, "Num of Minutes for Kbrd Timeout"),
    FLAG(network, "Running Under a Network"),
    BYTE(nodenumber, "Node Number if on a Network"),
    BYTE(nettimeout, "Network Timeout (20-99 secs)"),
    BYTE(chatdelay, "Node Chat Delay ( 5-99 secs)"),
    TEXT(boardname, 0, "Board Name"),
    TEXT(viewbatch, 0, "View Batch File"),
    TEXT(viewext, 0, "View Extension"),
    ATEXT(fkeys, 0, "F-Key #1"),
    ATEXT(fkeys, 1, "F-Key #2"),
    ATEXT(fkeys, 2, "F-Key #3"),
    ATEXT(fkeys, 3, "F-Key #4"),
    ATEXT(fkeys, 4, "F-Key #5"),
    ATEXT(fkeys, 5, "F-Key #6"),
    ATEXT(fkeys, 6, "F-Key #7"),
    ATEXT(fkeys, 7, "F-Key #8"),
    ATEXT(fkeys, 8, "F-Key #9"),
    ATEXT(fkeys, 9, "F-Key #10"),
    TEXT(publicconfs, 0, "Public Conferences"),
    BYTE(numconf, "Number of Conferences"),
    BYTE(maxmsglines, "Max Lines in a Message"),
    BYTE(defaultcolor, "Default Color"),
    BYTE(defaultintensity, "Default Intensity"),
    FLAG(eventactive, "Is Timed-Event Active"),
    TEXT(eventtime, 0, "Time to Begin Event"),
    BYTE(eventsuspend, "Min. to Suspend for Event"),
    FLAG(eventstopupload, "Stop Upld during Suspense"),
    FLAG(eventslide, "Slide the Event if Online"),
    BYTE(uploadbuffer, "Upload Buffer Size"),
    FLAG(nodrivecheck, "Disable Drive Size Check"),
    BYTE(parallelport, "Parallel Port Num"),
    WORD(minfreespace, "Stop Upload's when Free Space is less than (K)"),
    ABYTE(userlevels, 0, "A) Abandon Conference"),
    ABYTE(userlevels, 1, "B) Bulletin Listings"),
    ABYTE(userlevels, 2, "C) Comment to Sysop"),
    ABYTE(userlevels, 3, "D) Download a File"),
    ABYTE(userlevels, 4, "E) Enter a Message"),
    ABYTE(userlevels, 5, "F) File Directory"),
    ABYTE(userlevels, 6, "G) Goodbye (hang up)"),
    ABYTE(userlevels, 7, "H) Help Functions"),
    ABYTE(userlevels, 8, "I) Initial Welcome"),
    ABYTE(userlevels, 9, "J) Join a Conference"),
    ABYTE(userlevels, 10, "K) Kill a Message"),
    ABYTE(userlevels, 11, "L) Locate File Name"),
    ABYTE(userlevels, 12, "M) Mode (graphics)"),
    ABYTE(userlevels, 13, "N) New Files Scan"),
    ABYTE(userlevels, 14, "O) Operator Page"),
    ABYTE(userlevels, 15, "P) Page Length"),
    ABYTE(userlevels, 16, "Q) Quick Message Scan"),
    ABYTE(userlevels, 17, "R) Read Messages"),
    ABYTE(userlevels, 18, "S) Script Questionnaire"),
    ABYTE(userlevels, 19, "T) Transfer Protocol"),
    ABYTE(userlevels, 20, "U) Upload a File"),
    ABYTE(userlevels, 21, "V) View Settings"),
    ABYTE(userlevels, 22, "W) Write User Info."),
    ABYTE(userlevels, 23, "X) Expert Mode Toggle"),
    ABYTE(userlevels, 24, "Y) Your Personal Mail"),
    ABYTE(userlevels, 25, "Z) Tamsy DIR Scan"),
    ABYTE(userlevels, 26, "OPEN a DOOR"),
    ABYTE(userlevels, 27, "CHAT between NODEs"),
    ABYTE(userlevels, 28, "Agree  to Register"),
    ABYTE(userlevels, 29, "Refuse to Register"),
};

#undef TEXT
#undef BYTE
#undef WORD
#undef LONG
#undef FLAG
#undef ABYTE
#undef ATEXT

// Line numbers of the fields that are written or read back specially.
constexpr int LINE_COMMPORT = 52;
// Each constant is a row index plus one, so these lines must move with their rows in fields.
constexpr int LINE_VIEWEXT = 96;
constexpr int LINE_NUMCONF = 108;

}  // namespace

// Returns the same static table formatmainconfig walks, not a copy.
const ConfigField* mainconfigfields() { return fields; }

std::string formatmainconfig(const MainConfig& config) {
  std::string out;
  // Only a capacity hint; the string still grows if the lines need more.
  out.reserve(6000);
  for (int i = 0; i < MAINCONFIGLINES; i++) {
    int line = i + 1;
    if (line == LINE_COMMPORT) {
      // The editor adds the colon to a port name; NONE stays as it is.
      std::string port(config.commport, strnlen(config.commport, sizeof config.commport));
      while (!port.empty() && port.back() == ' ') port.pop_back();
      // "COM1" becomes "COM1:", while "COM2:" and "NONE" are written as they stand. fixconfigline
      // later keeps 4 characters, which drops the added colon again.
      if (!port.empty() && (port[0] == 'C' || port[0] == 'c') && port.back() != ':') port += ':';
      out += port;
    } else if (line == LINE_VIEWEXT) {
      const char* ext = config.viewext;
      size_t n = strnlen(ext, sizeof config.viewext);
      while (n > 0 && ext[n - 1] == ' ') n--;
      // "TXT" is written as ".TXT", ".TXT" stays as it is, and an empty or all-blank extension
      // writes nothing. Reading back strips the leading dots again.
      if (n > 0 && ext[0] != '.') out += '.';
      out.append(ext, n);
    } else {
      // Every other line is formatted from its row alone.
      formatfield(fields[i], &config, out);
    }
    // The last line also gets its CR LF.
    out += "\r\n";
  }
  return out;
}

void fixconfigline(int line, MainConfig* config) {
  if (line == LINE_COMMPORT) {
    // Only the first 4 characters are kept, so "COM1:" becomes "COM1".
    config->commport[4] = 0;
  } else if (line == LINE_VIEWEXT) {
    char* ext = config->viewext;
    // strspn counts the leading dots. memmove shifts the rest down over overlapping bytes and
    // carries the NUL along, so "..TXT" becomes "TXT".
    size_t dots = strspn(ext, ".");
    memmove(ext, ext + dots, strlen(ext + dots) + 1);
  } else if (line == LINE_NUMCONF) {
    // Larger counts are cut to MAXCONF (40). Lines other than these three are left as stored.
    if (config->numconf > MAXCONF) config->numconf = MAXCONF;
  }
}

void deriveusersnames(MainConfig* config) {
  // usersfile holds 31 characters at most, so the extensions always fit.
  size_t n = strnlen(config->usersfile, sizeof config->usersfile - 1);
  // Zeroing all three first leaves every byte after the copied name as NUL.
  memset(config->usersname, 0, sizeof config->usersname);
  memset(config->userstmp, 0, sizeof config->userstmp);
  memset(config->usersbak, 0, sizeof config->usersbak);
  memcpy(config->usersname, config->usersfile, n);
  memcpy(config->userstmp, config->usersfile, n);
  // Copying five bytes carries ".tmp" with its NUL; at the 31-byte limit that fills the 36-byte
  // field exactly. For "C:\QVX\USERS", userstmp becomes "C:\QVX\USERS.tmp" and usersbak
  // "C:\QVX\USERS.bak".
  memcpy(config->userstmp + n, ".tmp", 5);
  memcpy(config->usersbak, config->usersfile, n);
  memcpy(config->usersbak + n, ".bak", 5);
}
