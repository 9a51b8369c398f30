// Writes a sample board: configuration, conferences, listings, download
// areas, users and nodes.
#include "tools/mkboard/board.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <unordered_set>

#include "config/userrecord.h"
#include "monitor/noderecord.h"
#include "tools/mkboard/archive.h"
#include "tools/mkboard/content.h"
#include "tools/mkboard/names.h"
#include "tools/mkboard/prng.h"

namespace {

// Separate random streams per part of the board.
enum Stream : uint64_t { S_CONFIG = 1, S_DIR = 2, S_USERS = 3, S_NODES = 4, S_MISC = 5 };

// The six levels PWRD lists; users draw their security from them, and dailyminutes maps each one's
// position to minutes a day.
const int levels[] = {10, 20, 30, 50, 100, 110};

// Keeps the first failure only: once error is set, file does nothing, while mkdirs still tries
// each folder.
struct Writer {
  std::string root;
  std::string error;

  bool failed() const { return !error.empty(); }

  void fail(const std::string& what) {
    // Only the first error is kept, with errno's text; later failures leave it unchanged.
    if (error.empty()) error = what + ": " + strerror(errno);
  }

  void mkdirs(const std::string& dospath) {
    std::string host = hostpath(root, dospath);
    // Creates each prefix that ends before a slash, and then the whole path, ignoring ones already
    // there: root/QVX, then root/QVX/MAIN. Starting at 1 skips the empty prefix of an absolute
    // root.
    for (size_t i = 1; i <= host.size(); i++) {
      if (i == host.size() || host[i] == '/') {
        std::string part = host.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) fail("cannot create " + part);
      }
    }
  }

  // Writes data and, when size is larger, leaves the rest as a hole; stamps
  // the file with the given time when it is not 0.
  void file(const std::string& dospath, const std::string& data, long size = -1, time_t stamp = 0) {
    if (failed()) return;
    std::string host = hostpath(root, dospath);
    // O_TRUNC makes a file written twice hold only the second data.
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return fail("cannot create " + host);
    size_t done = 0;
    // Short writes are continued until every byte is out; a write returning 0 or less records the
    // failure.
    while (done < data.size()) {
      ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      if (n <= 0) {
        fail("cannot write " + host);
        ::close(fd);
        return;
      }
      done += static_cast<size_t>(n);
    }
    // ftruncate extends the file past the data, so the rest reads as zeros; a size below the data
    // length is ignored.
    if (size > static_cast<long>(data.size()) && ftruncate(fd, size) != 0) fail("cannot size " + host);
    if (stamp != 0) {
      struct timespec times[2];
      times[0].tv_sec = times[1].tv_sec = stamp;
      times[0].tv_nsec = times[1].tv_nsec = 0;
      // The time is set on the open descriptor, before close; its result is not checked.
      futimens(fd, times);
    }
    if (::close(fd) != 0) fail("cannot close " + host);
  }
};

// Every line ends in CR LF, the last one too.
std::string crlf(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Two-digit year as the board writes it (80-99 are 19xx, 00-79 are 20xx).
int yy(int year) { return year % 100; }

std::string dirdate(const Ymd& d) {
  char buf[12];
  // MM-DD-YY as the listings show it: 1993-01-05 becomes "01-05-93".
  snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.month, d.day, yy(d.year));
  return buf;
}

std::string yymmdd(const Ymd& d) {
  char buf[12];
  // YYMMDD as user records store it: 1993-01-05 becomes "930105".
  snprintf(buf, sizeof buf, "%02d%02d%02d", yy(d.year), d.month, d.day);
  return buf;
}

Ymd randomday(Prng& r, int64_t first, int64_t last) {
  // Uniform over first..last inclusive; when first equals last, that day is the only result.
  return civilfromdays(first + static_cast<int64_t>(r.next() % static_cast<uint64_t>(last - first + 1)));
}

void settext(char* field, size_t size, const std::string& text) { copyfield(field, static_cast<int>(size), text.c_str()); }
// sizeof on the field gives copyfield the array's full size, so SET is only for array fields.
#define SET(rec, f, text) settext((rec).f, sizeof((rec).f), (text))

std::string confdir(int c) {
  char buf[24];
  // Conference 0 is the main board; others get two-digit folders such as C:\QVX\CONF07\.
  if (c == 0) return "C:\\QVX\\MAIN\\";
  snprintf(buf, sizeof buf, "C:\\QVX\\CONF%02d\\", c);
  return buf;
}

std::string filesdir(int c) {
  char buf[24];
  if (c == 0) return "C:\\FILES\\MAIN\\";
  snprintf(buf, sizeof buf, "C:\\FILES\\C%02d\\", c);
  return buf;
}

std::string textfile(const std::string& title, const std::string& body, bool graphics) {
  std::string s;
  // The graphics form clears the screen and sets colours with ANSI escapes, and resets them at the
  // end.
  if (graphics) s += "\x1b[2J\x1b[1;33;44m";
  s += title + "\r\n";
  s += std::string(title.size(), '=') + "\r\n\r\n";
  s += body + "\r\n";
  if (graphics) s += "\x1b[0m";
  return s;
}

void mainsettings(const BoardOptions& o, MainConfig& m) {
  // Zeroed first, so every setting not named below is 0 or empty.
  memset(&m, 0, sizeof m);
  SET(m, versionline, CONFIGVERSIONTEXT);
  SET(m, sysopname, "SYSOP");
  SET(m, localpassword, "LOCALPW");
  m.userealname = 1;
  m.localgraphics = 1;
  m.levelreadcomments = 110;
  m.levelreadmail = 110;
  m.levelf1 = 100;
  m.levelmovemsg = 100;
  // The first seven sysop function levels are 100, the other seven 110.
  for (int i = 0; i < 14; i++) m.sysoplevels[i] = static_cast<uint8_t>(i < 7 ? 100 : 110);
  SET(m, helpdir, "C:\\QVX\\HELP\\");
  SET(m, secmsgdir, "C:\\QVX\\SECMSG\\");
  SET(m, chatdir, "C:\\QVX\\CHAT\\");
  SET(m, textdir, "C:\\QVX\\TEXT\\");
  SET(m, userindexdir, "C:\\QVX\\INDEX\\");
  SET(m, usersfile, "C:\\QVX\\USERS");
  SET(m, callersfile, "C:\\QVX\\CALLERS");
  SET(m, confdatafile, "C:\\QVX\\CNAMES");
  SET(m, pwrdfile, "C:\\QVX\\PWRD");
  SET(m, fsecfile, "C:\\QVX\\FSEC");
  SET(m, upsecfile, "C:\\QVX\\UPSEC");
  SET(m, tcanfile, "C:\\QVX\\TCAN");
  SET(m, welcomefile, "C:\\QVX\\GEN\\WELCOME");
  SET(m, newuserfile, "C:\\QVX\\GEN\\NEWUSER");
  SET(m, closedfile, "C:\\QVX\\GEN\\CLOSED");
  SET(m, warningfile, "C:\\QVX\\GEN\\WARNING");
  SET(m, expiredfile, "C:\\QVX\\GEN\\EXPIRED");
  SET(m, usernetfile, "C:\\QVX\\USERNET.DAT");
  SET(m, confjoinmenu, "C:\\QVX\\GEN\\CNFMENU");
  SET(m, newregquest, "C:\\QVX\\GEN\\NEWASK");
  SET(m, newreganswers, "C:\\QVX\\GEN\\NEWASK.ANS");
  SET(m, protocolfile, "C:\\QVX\\QVXPROT.DAT");
  SET(m, dlsummaryfile, "C:\\QVX\\DOWNLOAD.TXT");
  SET(m, logoffquest, "C:\\QVX\\GEN\\LOGOFF");
  SET(m, logoffanswers, "C:\\QVX\\GEN\\LOGOFF.ANS");
  SET(m, mlfile, "C:\\QVX\\QVXML.DAT");
  SET(m, groupchatfile, "C:\\QVX\\GEN\\GCTOPIC");
  m.carrierwait = 45;
  SET(m, commport, "COM1");
  m.openingbaud = 19200;
  m.lockbaud = 1;
  SET(m, modeminit, "AT&C1&D2V0E0M0S0=0S2=255X4");
  SET(m, modemoffhook, "ATH1M0");
  m.hayesv = 1;
  m.resetmodem = 1;
  m.offhookrecycle = 1;
  m.allow300 = 1;
  SET(m, allow300start, "01:00");
  SET(m, allow300stop, "06:00");
  m.nohighascii = 1;
  m.nodecity = 1;
  m.nosnow = 1;
  m.allowcc = 1;
  m.validateto = 1;
  m.updatereadptr = 1;
  m.dailylimit = 1;
  m.newsifchanged = 1;
  m.kbdtimeout = 5;
  m.network = 1;
  m.nodenumber = 1;
  m.nettimeout = 30;
  m.chatdelay = 15;
  SET(m, boardname, "The Quorvex Sample Board - running since 1988");
  SET(m, viewbatch, "C:\\QVX\\VIEW.BAT");
  SET(m, viewext, "ZIP");
  const char* fkeys[10] = {"Welcome to the board!", "Please upload something",
                           "I'll be right with you", "Sysop is busy, leave a comment", "",
                           "Your time has been extended", "", "", "Goodbye and thanks for calling", ""};
  for (int i = 0; i < 10; i++) SET(m, fkeys[i], fkeys[i]);
  std::string pub;
  // X for each conference but every third one (c%3==2); with 5 conferences that is "XX XX " and,
  // trimmed, "XX XX".
  for (int c = 0; c <= o.conferences; c++) pub += (c % 3 == 2) ? ' ' : 'X';
  while (!pub.empty() && pub.back() == ' ') pub.pop_back();
  SET(m, publicconfs, pub);
  m.numconf = static_cast<uint8_t>(o.conferences);
  m.maxmsglines = 99;
  m.defaultcolor = 2;
  m.defaultintensity = 1;
  m.eventactive = 1;
  SET(m, eventtime, "04:00");
  m.eventsuspend = 5;
  m.eventslide = 1;
  m.uploadbuffer = 8;
  m.parallelport = 1;
  m.minfreespace = 2048;
  // Entries 3 and 20 get level 20, all the others 10.
  for (int i = 0; i < 30; i++) m.userlevels[i] = static_cast<uint8_t>(i == 3 || i == 20 ? 20 : 10);
}

void conferencesettings(int c, ConferenceEntry& e) {
  memset(&e, 0, sizeof e);
  std::string d = confdir(c), f = filesdir(c);
  SET(e, confname, conferencename(c));
  // Odd conferences rejoin automatically.
  e.autorejoin = c % 2;
  e.viewmembers = 1;
  e.privuploads = c == 2 ? 1 : 0;
  e.privmsgs = c == 3 ? 1 : 0;
  e.echomail = c % 3 == 1;
  // Extra security by c%3: 0, 5 or 10 (conference 5 gets 10); the main board gets none.
  e.addsecurity = static_cast<uint16_t>(c == 0 ? 0 : 5 * (c % 3));
  e.addtime = static_cast<uint16_t>(c == 0 ? 0 : 10 * (c % 2));
  // The main board gets 8 message blocks; the others 1 to 4 by c%4.
  e.msgblocks = static_cast<uint8_t>(c == 0 ? 8 : 1 + c % 4);
  SET(e, msgsfile, d + "MSGS");
  SET(e, usersmenu, d + "BRDM");
  SET(e, sysopsmenu, d + "BRDS");
  SET(e, newsfile, d + "NEWS");
  e.pubsort = static_cast<uint8_t>(c % 5);
  SET(e, pubdirfile, d + "UPLOAD");
  SET(e, pubuploaddir, f + "UPLOAD\\");
  e.privsort = 2;
  SET(e, privdirfile, d + "PRIVUPLD");
  SET(e, privuploaddir, f + "PRIVATE\\");
  SET(e, doorsmenu, d + "DOORS");
  SET(e, doorslist, d + "DOORS.LST");
  SET(e, bltmenu, d + "BLTMENU");
  SET(e, bltlist, d + "BLT.LST");
  SET(e, scriptsmenu, d + "SCRIPTS");
  SET(e, scriptslist, d + "SCRIPT.LST");
  SET(e, dirmenu, d + "DIRMENU");
  SET(e, dirlist, d + "DIR.LST");
  SET(e, dlpathlist, d + "DLPATH.LST");
}

const char* const heading1 = "Filename       Size      Date    Description of File Contents";
// These columns match entryline: 12-character name, size right-aligned in 9, date in 8.
const char* const heading2 = "============ ========  ========  ============================================";

struct DirContext {
  const BoardOptions& o;
  Writer& w;
  BoardSummary& s;
  // Spans every conference, so uniquefile never gives out a name twice; copies of earlier files
  // keep their name without passing through here.
  std::unordered_set<std::string> usednames;  // every name on the board, to keep them apart
  // Trimmed to the newest 2000 whenever it passes 4000.
  std::vector<BoardFile> listed;  // files of earlier DIRs, for cross-DIR duplicates
  std::string ziptool;
  // lastday is today, the newest day a file can get.
  int64_t firstday, lastday;
};

std::string entryline(const std::string& name, long size, const std::string& date, const std::string& desc) {
  char buf[160];
  // The name is padded or cut to 12 and the size right-aligned in 9; trailing blanks are trimmed
  // so an empty description leaves none.
  snprintf(buf, sizeof buf, "%-12.12s%9ld  %s  %s", name.c_str(), size, date.c_str(), desc.c_str());
  std::string line = buf;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The versions of each program, and the yearly editions of each text, a DIR
// lists; full once the subject has nothing new to offer (a crowded board).
struct Versions {
  // For each program stem, the version keys this DIR already lists.
  std::map<std::string, std::set<std::string>> of;
  bool full = false;
};

std::string versionkey(const BoardFile& f) {
  // The key is the version when known; texts use their year as the edition; anything else has no
  // key and no limit.
  if (!f.version.empty()) return f.version;
  if (f.kind == K_TEXT) return std::to_string(civilfromdays(f.day).year);
  return "";
}

// Whether the DIR can take this file and still list one or two versions of
// each program; takes it when so.
bool takeversion(Versions* v, const BoardFile& f) {
  std::string key = versionkey(f);
  // No Versions (upload areas) or no key: always taken.
  if (!v || key.empty()) return true;
  std::set<std::string>& have = v->of[f.stem];
  // A third distinct key is refused until the subject is full; a key already there is always taken
  // again. With {"1.0","2.0"}, "3.0" is refused and "2.0" taken.
  if (!v->full && have.size() >= 2 && !have.count(key)) return false;
  have.insert(key);
  return true;
}

// A file of the given DIR subject under a name nobody else on the board uses;
// with versions, one or two versions of a program to a DIR while the subject
// has other programs to offer.
BoardFile uniquefile(DirContext& x, Prng& r, const std::string& dirtitle, int64_t day, Versions* versions) {
  // Tries until a name is free. After 30 tries the version limit is dropped so a crowded subject
  // cannot stall, and from try 34 crowdedname replaces the name.
  for (int tries = 0;; tries++) {
    BoardFile f = makeboardfile(r, dirtitle, day);
    if (versions && tries == 30) versions->full = true;
    std::string key = versionkey(f);
    if (versions && !versions->full && !key.empty()) {
      const std::set<std::string>& v = versions->of[f.stem];
      // A rejected version skips the name check, so it takes no name from the board.
      if (v.size() >= 2 && !v.count(key)) continue;
    }
    // Crowded boards run out of short names: a short stem and a number.
    if (tries >= 34) f.name = crowdedname(r, f);
    // insert reports true only for a name not yet used, and only then is the version recorded.
    if (x.usednames.insert(f.name).second) {
      takeversion(versions, f);
      return f;
    }
  }
}

// The content of a download file, of the kind its name says, and its size.
std::string filecontent(DirContext& x, Prng& r, const BoardFile& f, const Ymd& day, bool usetool, long* size,
                        bool* bytool) {
  *bytool = false;
  // Files other than ZIP and ARC come from plainfile, which sets the size.
  if (f.ext != "ZIP" && f.ext != "ARC") return plainfile(r, f, day.year, size);
  // Seconds are drawn as 0-29 and doubled, since DOS times keep seconds halved.
  uint16_t date = packdosdate(day), time = packdostime(r.range(0, 23), r.range(0, 59), r.range(0, 29) * 2);
  std::vector<PackMember> members = archivemembers(r, f, day.year, date, time);
  std::string data;
  // One archive per DIR from the zip program, and no more than a hundred in
  // all: each costs a process.
  if (f.ext == "ZIP" && usetool && !x.ziptool.empty() && x.s.zipsbytool < 100 &&
      zipwithtool(x.ziptool, members, &data)) {
    *bytool = true;
  } else {
    // Also the fallback when the zip program failed; ARC archives are always written here.
    data = f.ext == "ZIP" ? makezip(members) : makearc(members);
  }
  *size = static_cast<long>(data.size());
  return data;
}

// A size such a file may have, for entries with nothing on disk.
long listedsize(Prng& r, const BoardFile& f) {
  // Byte ranges by extension, for entries whose file is not on disk.
  if (f.ext == "COM") return r.range(300, 20000);
  if (f.ext == "TXT" || f.ext == "DOC") return r.range(1000, 40000);
  if (f.ext == "GIF") return r.range(8000, 250000);
  return r.range(5000, 400000);
}

// The day a file of this board came: mostly in the board's heyday, 1988 to
// 1999, a few since then; never after today.
Ymd fileday(Prng& r, int64_t today) {
  int64_t first = daysfromcivil(1988, 1, 1), eraend = daysfromcivil(1999, 12, 31);
  // When today comes before the end of 1999, the era ends today.
  if (eraend > today) eraend = today;
  // 93% fall in the era, and all when today lies within it; the rest fall from 2000-01-01 to
  // today.
  if (r.chance(93) || today <= eraend) return randomday(r, first, eraend);
  return randomday(r, eraend + 1, today);
}

void makedir(DirContext& x, int c, int d, const std::string& dirfile, const std::string& dirpath, const std::string& desc) {
  // Each conference and DIR has its own random stream; names still depend on the shared usednames.
  Prng r(x.o.seed, S_DIR * 1000 + static_cast<uint64_t>(c), static_cast<uint64_t>(d));
  x.w.mkdirs(dirpath);
  std::string text;
  text += "  Quorvex Sample Board - " + conferencename(c) + " - DIR " + std::to_string(d) + ": " + desc + "\r\n";
  text += "\r\n";
  text += std::string(heading1) + "\r\n" + heading2 + "\r\n";
  std::vector<BoardFile> here;
  int ondisk = 0;
  bool marker = false;
  bool firstzip = true;
  Versions versions;
  for (int i = 0; i < x.o.entries; i++) {
    // 5% of entries but the first get a subtitle line before them, half of those after a blank
    // line.
    if (i > 0 && r.chance(5)) text += (r.chance(50) ? "\r\n" : "") + makesubtitle(r) + "\r\n";
    // kind decides the entry: under 2 a repeat from this DIR, under 4 a file from an earlier DIR,
    // 89 no description, 90-93 off line, 94-96 deleted, 97-99 missing. Under 2 with nothing here
    // yet falls to the earlier-DIR case.
    int kind = r.range(0, 99);
    // Drawn for every entry but used only when a new file is made; copies keep their own day.
    int64_t upload = daysfromcivil(fileday(r, x.lastday));
    BoardFile f;
    bool copied = false;
    if (kind < 2 && !here.empty()) {
      f = here[r.next() % here.size()];  // listed twice in this DIR
      copied = true;
    } else if (kind < 4 && !x.listed.empty()) {
      // Also in another DIR where it belongs as well, when that keeps this
      // DIR to two versions of a program.
      size_t k = r.next() % x.listed.size();
      // Walks earlier files in a circle from a random start and takes the first that fits this
      // DIR's subject and version limit; if none fits, a new file is made.
      for (size_t n = 0; n < x.listed.size() && !copied; n++, k = (k + 1) % x.listed.size()) {
        const BoardFile& g = x.listed[k];
        if (!fitsdir(g, desc) || !takeversion(&versions, g)) continue;
        f = g;
        copied = true;
      }
    }
    if (!copied) f = uniquefile(x, r, desc, upload, &versions);
    Ymd day = civilfromdays(f.day);
    std::string description = f.description;
    bool offline = kind >= 90 && kind < 94;
    bool deleted = kind >= 94 && kind < 97;
    bool missing = kind >= 97;
    // A negative diskfiles means no limit; off-line files count against it too.
    bool budget = x.o.diskfiles < 0 || ondisk < x.o.diskfiles;
    bool disk = !offline && !deleted && !missing && budget;
    bool offlinefile = offline && budget;  // kept in the off-line folder
    long size = 0;
    bool bytool = false;
    std::string content;
    if (disk || offlinefile) {
      // firstzip lets the zip program make at most one archive per DIR.
      content = filecontent(x, r, f, day, firstzip, &size, &bytool);
    } else {
      // Nothing is written, so the entry gets a size such a file may have.
      size = listedsize(r, f);
    }
    // "DELETED " is padded to eight characters like a date, so the columns stay aligned.
    std::string datetext = offline ? "OFF-LINE" : deleted ? "DELETED " : dirdate(day);
    if (offline) description = r.chance(50) ? "Moved off-line - ask sysop to download" : description;
    if (deleted) description = "Duplicate file - deleted";
    // Kind 89 lies outside the off-line, deleted and missing ranges, so the file is listed
    // normally, without description or secondary lines.
    if (kind == 89) description = "";  // uploaded without a description
    text += entryline(f.name, size, datetext, description) + "\r\n";
    if (!offline && !deleted && kind != 89) {
      // Secondary lines start at column 31: 12 name + 9 size + 2 + 8 date = 31, so after "| " the
      // text lines up with the description at 33.
      for (const std::string& s : f.secondaries) text += std::string(31, ' ') + "| " + s + "\r\n";
    }
    x.s.entries++;
    // Repeats are pushed too, so a file listed twice can be picked again.
    here.push_back(f);
    // A time is drawn only when a file is written, between 08:00 and 22:59.
    time_t stamp = disk || offlinefile ? localstamp(day, r.range(8, 22), r.range(0, 59), r.range(0, 29) * 2) : 0;
    if (disk) {
      x.w.file(dirpath + f.name, content, size, stamp);
      x.s.diskfiles++;
      ondisk++;
      // After the zip program has made one archive here, firstzip turns off for the rest of the
      // DIR.
      if (bytool) x.s.zipsbytool++, firstzip = false;
      if (f.ext == "ZIP" || f.ext == "ARC") x.s.archives++;
    } else if (offlinefile) {
      ondisk++;
      // Only the first off-line file leaves a zero-byte marker in the DIR's folder; each one gets
      // its full content in C:\FILES\OFFLINE.
      if (!marker) {
        x.w.file(dirpath + f.name, "", 0, stamp);  // 0-byte marker: the file lives off line
        marker = true;
      }
      x.w.file("C:\\FILES\\OFFLINE\\" + f.name, content, size, stamp);
    }
  }
  // Files the sysop copied in without listing them: recent ones.
  int unlisted = x.o.diskfiles == 0 ? 0 : r.range(0, 2);
  for (int i = 0; i < unlisted; i++) {
    // From the last 60 days before today.
    Ymd day = randomday(r, x.lastday - 60, x.lastday);
    BoardFile f = uniquefile(x, r, desc, daysfromcivil(day), &versions);
    long size = 0;
    bool bytool = false;
    // false keeps unlisted files away from the zip program.
    std::string content = filecontent(x, r, f, day, false, &size, &bytool);
    x.w.file(dirpath + f.name, content, size, localstamp(day, 12, 0, 0));
    x.s.diskfiles++;
  }
  // Some listings were edited with tools that end the file with ^Z.
  if (r.chance(20)) text += "\x1a";
  x.w.file(dirfile, text);
  for (BoardFile& f : here) x.listed.push_back(std::move(f));
  // Drops the oldest 2000 once past 4000, so later cross-DIR copies come from recent DIRs.
  if (x.listed.size() > 4000) x.listed.erase(x.listed.begin(), x.listed.begin() + 2000);
}

void makeuploads(DirContext& x, int c, const ConferenceEntry& e) {
  // The upload areas use stream 999 of the conference.
  Prng r(x.o.seed, S_DIR * 1000 + static_cast<uint64_t>(c), 999);
  // Subjects come from the conference's first DIRs, at most eight of them.
  int subjects = std::min(x.o.dirs, 8);
  x.w.mkdirs(e.pubuploaddir);
  x.w.mkdirs(e.privuploaddir);
  std::string pub = std::string(heading1) + "\r\n" + heading2 + "\r\n";
  std::string priv = pub;
  for (int i = 0; i < 3; i++) {
    // Two uploads go to the public area, the third to the private one.
    bool isprivate = i == 2;
    // New uploads waiting for the sysop: from the last month.
    Ymd day = randomday(r, x.lastday - 30, x.lastday);
    // Of one of the conference's subjects.
    BoardFile f = uniquefile(x, r, dirdescription(c, r.range(1, subjects)), daysfromcivil(day), nullptr);
    long size = 0;
    bool bytool = false;
    std::string content = filecontent(x, r, f, day, false, &size, &bytool);
    (isprivate ? priv : pub) += entryline(f.name, size, dirdate(day), f.description) + "\r\n";
    for (const std::string& s : f.secondaries) (isprivate ? priv : pub) += std::string(31, ' ') + "| " + s + "\r\n";
    x.w.file(std::string(isprivate ? e.privuploaddir : e.pubuploaddir) + f.name, content, size, localstamp(day, 12, 0, 0));
    x.s.diskfiles++;
  }
  x.w.file(e.pubdirfile, pub);
  x.w.file(e.privdirfile, priv);
}

void makeconference(DirContext& x, int c) {
  BoardSummary& s = x.s;
  Writer& w = x.w;
  const ConferenceEntry& e = s.conferences[static_cast<size_t>(c)];
  std::string d = confdir(c), f = filesdir(c);
  std::string name = e.confname;
  w.mkdirs(d);
  // 128 zero bytes as an empty message base.
  w.file(e.msgsfile, std::string(128, '\0'));
  w.file(e.usersmenu, textfile(name + " - Main Menu", "(A)bandon  (B)ulletins  (D)ownload  (F)iles  (G)oodbye", false));
  // The name plus "G" holds the graphics form of the same menu.
  w.file(std::string(e.usersmenu) + "G", textfile(name + " - Main Menu", "(A)bandon  (B)ulletins  (D)ownload  (F)iles  (G)oodbye", true));
  w.file(e.sysopsmenu, textfile(name + " - Sysop Menu", "(1) Callers log  (7) User maintenance  (9) DOS", false));
  w.file(e.newsfile, textfile(name + " News", "The board now has " + std::to_string(x.o.nodes) + " nodes.", false));
  w.file(e.doorsmenu, textfile("Doors", "1) Trade Wars 2002   2) Legend of the Red Dragon   3) Barren Realms", false));
  w.file(e.bltmenu, textfile("Bulletins", "1) Board rules   2) New files   3) Hardware", false));
  w.file(std::string(e.bltmenu) + "G", textfile("Bulletins", "1) Board rules   2) New files   3) Hardware", true));
  w.file(e.scriptsmenu, textfile("Questionnaires", "1) Registration   2) Survey", false));
  w.file(e.dirmenu, textfile("File Directories", "Choose a DIR number, U for uploads", false));
  w.file(std::string(e.dirmenu) + "G", textfile("File Directories", "Choose a DIR number, U for uploads", true));

  // DIR.LST and the DIRs it names.
  std::vector<DirListRecord> dirs;
  std::string dirlst;
  // Draws only the DIRs' sort orders, apart from the DIRs' own streams.
  Prng r(x.o.seed, S_CONFIG * 1000 + static_cast<uint64_t>(c));
  for (int k = 1; k <= x.o.dirs; k++) {
    DirListRecord rec = {};
    char buf[40];
    // Conference 0, DIR 3 gives C:\QVX\MAIN\DIR3 and, below, C:\FILES\MAIN\D03\.
    snprintf(buf, sizeof buf, "%sDIR%d", d.c_str(), k);
    SET(rec, dirfile, buf);
    snprintf(buf, sizeof buf, "%sD%02d\\", f.c_str(), k);
    SET(rec, dirpath, buf);
    SET(rec, dirdesc, dirdescription(c, k));
    rec.dirsort = static_cast<uint8_t>(r.range(0, 4));
    uint8_t raw[DIRLISTRECSIZE];
    // Fixed-size records back to back make up DIR.LST.
    packdirlist(rec, raw);
    dirlst.append(reinterpret_cast<const char*>(raw), DIRLISTRECSIZE);
    dirs.push_back(rec);
    // Each DIR is written as its record is made, so listed fills DIR by DIR in order.
    makedir(x, c, k, rec.dirfile, rec.dirpath, rec.dirdesc);
  }
  w.file(e.dirlist, dirlst);
  // The summary's per-conference lists are indexed by conference number, since conferences are
  // made in order.
  s.dirlists.push_back(dirs);
  makeuploads(x, c, e);

  // DLPATH.LST: the DIRs' folders, the shared folder, and on the main board
  // a CD-ROM folder that is not there.
  std::vector<std::string> paths;
  for (const DirListRecord& rec : dirs) paths.push_back(rec.dirpath);
  paths.push_back("C:\\FILES\\SHARED\\");
  // Listed for the main board but never created.
  if (c == 0) paths.push_back("C:\\FILES\\CDROM\\");
  std::string dl;
  for (const std::string& p : paths) dl += p + "\r\n";
  w.file(e.dlpathlist, dl);
  s.dlpaths.push_back(paths);

  // Bulletins.
  std::vector<BltListRecord> blts;
  std::string bltlst;
  const char* topics[] = {"Board rules", "New files this week", "Our hardware"};
  for (int b = 1; b <= 3; b++) {
    BltListRecord rec = {};
    SET(rec, bltfile, d + "BLT" + std::to_string(b));
    uint8_t raw[BLTLISTRECSIZE];
    packbltlist(rec, raw);
    bltlst.append(reinterpret_cast<const char*>(raw), BLTLISTRECSIZE);
    // Each bulletin gets its own text file beside the list.
    w.file(rec.bltfile, textfile(topics[b - 1], "Bulletin " + std::to_string(b) + " of " + name + ".", false));
    blts.push_back(rec);
  }
  w.file(e.bltlist, bltlst);
  s.bulletins.push_back(blts);

  // Questionnaires and their answer files.
  std::vector<ScriptListRecord> scripts;
  std::string scriptlst;
  for (int q = 1; q <= 2; q++) {
    ScriptListRecord rec = {};
    SET(rec, scriptfile, d + "SCRIPT" + std::to_string(q));
    SET(rec, answerfile, d + "SCRIPT" + std::to_string(q) + ".ANS");
    uint8_t raw[SCRIPTLISTRECSIZE];
    packscriptlist(rec, raw);
    scriptlst.append(reinterpret_cast<const char*>(raw), SCRIPTLISTRECSIZE);
    // The answer files are written later by makeanswers, from the first questionnaire of each
    // conference.
    w.file(rec.scriptfile, crlf({"What is your computer?", "Which modem do you use?", "How did you find us?"}));
    scripts.push_back(rec);
  }
  w.file(e.scriptslist, scriptlst);
  s.scripts.push_back(scripts);

  // Doors: the listing names batch files in the board's home directory.
  std::vector<std::string> doors = {"TW2002", "LORD", "BRE"};
  // Odd conferences lose the third door.
  if (c % 2 == 1) doors.pop_back();
  std::string doorlst;
  // Door levels 10, 20 and 30 by position; only the third door gets the password "SECRET".
  for (size_t i = 0; i < doors.size(); i++) doorlst += formatdoorline(doors[i].c_str(), i == 2 ? "SECRET" : "", 10 + 10 * static_cast<int>(i)) + "\r\n";
  w.file(e.doorslist, doorlst);
  s.doors.push_back(doors);
}

// Minutes a day of each level of PWRD; levels it does not know get the least.
int dailyminutes(int security) {
  for (int i = 0; i < 6; i++) {
    // 30 plus 15 per position: 10 gives 30, 50 gives 75, 110 gives 105; 0 or 15 fall through to
    // 30.
    if (levels[i] == security) return 30 + 15 * i;
  }
  return 30;
}

// The users, before today's callers are marked.
std::vector<UserRecord> makeusers(const BoardOptions& o, const MainConfig& m) {
  // Users come from their own stream, so they do not depend on how much the DIRs drew.
  Prng r(o.seed, S_USERS);
  int64_t today = daysfromcivil(o.today.year, o.today.month, o.today.day);
  int64_t first = daysfromcivil(1988, 1, 1);
  std::vector<UserRecord> users;
  users.reserve(static_cast<size_t>(o.users));
  std::set<std::string> names;
  std::vector<std::string> given;
  for (int n = 1; n <= o.users; n++) {
    UserRecord u;
    memset(u.raw, 0, sizeof u.raw);
    std::string name;
    if (n == 1) {
      name = "SYSOP";
    } else if (n == o.users / 2 && o.users >= 10) {
      name = "2ND CHANCE BBS";  // starts with a digit: in no index
    } else if (n == o.users / 3 && o.users >= 10) {
      name = "jim beam";  // typed in lower case by a remote editor: in no index
    } else if (n % 97 == 0 && !given.empty()) {
      // Every 97th record reuses a name already given.
      name = given[r.next() % given.size()];  // the same name twice
    } else {
      for (int tries = 0;; tries++) {
        name = makeusername(r);
        // After nine taken names the name is cut to 18 characters and the record number is added,
        // e.g. "... 412".
        if (tries > 8) name = name.substr(0, 18) + " " + std::to_string(n);
        if (names.insert(name).second) break;
      }
    }
    given.push_back(name);
    setusertext(u, U_NAME, name.c_str());
    setusertext(u, U_CITY, makecity(r).c_str());
    setusertext(u, U_PASSWORD, makepassword(r).c_str());
    setusertext(u, U_BUSPHONE, makephone(r).c_str());
    setusertext(u, U_HOMEPHONE, makephone(r).c_str());
    // Most callers were last on in the board's heyday; some still call, most
    // of those within the last two years.
    int64_t lastday;
    int64_t eraend = std::min(daysfromcivil(1999, 12, 31), today);
    // 70%, or all when today is within the era: a day from 1988 to the era's end. Otherwise since
    // 2000: 70% within two years of today, the rest up to 9000 days back, never before 2000-01-01.
    if (r.chance(70) || eraend == today) lastday = first + static_cast<int64_t>(r.next() % static_cast<uint64_t>(eraend - first + 1));
    else lastday = std::max(eraend + 1, today - static_cast<int64_t>(r.chance(70) ? r.range(0, 730) : r.range(0, 9000)));
    setusertext(u, U_LASTDATEON, yymmdd(civilfromdays(lastday)).c_str());
    char tm[8];
    snprintf(tm, sizeof tm, "%02d:%02d", r.range(0, 23), r.range(0, 59));
    setusertext(u, U_LASTTIMEON, tm);
    setusertext(u, U_EXPERTMODE, r.chance(30) ? "Y" : "N");
    // 'Z' is listed twice so it comes up more often; blank means no default protocol.
    static const char protocols[] = {'Z', 'Z', 'X', 'C', 'G', 'O', ' '};
    char proto[2] = {r.pick(protocols), 0};
    setusertext(u, U_PROTOCOL, proto);
    // The last file listing was read on the last call or before, never
    // before the board opened.
    setusertext(u, U_LASTDIRDATE, yymmdd(civilfromdays(std::max(first, lastday - r.range(0, 90)))).c_str());
    bool deleted = n > 1 && r.chance(3);
    int security = r.pick(levels);
    // Record 1, the sysop, always gets 110.
    if (n == 1) security = 110;
    else if (r.chance(2)) security = 0;       // locked out
    else if (r.chance(1)) security = 15;      // a level PWRD does not know
    // Applied last, so a deleted user ends at 0 whatever was drawn before.
    if (deleted) security = 0;                // the sysop took the access away
    setuserbyte(u, U_SECURITY, security);
    int timeson = r.range(1, 3000);
    setuserword(u, U_TIMESON, timeson);
    setuserbyte(u, U_PAGELEN, r.chance(80) ? 23 : r.range(0, 60));
    // No more transfers than calls allow, and bytes only with files.
    int uploads = r.range(0, std::min(200, timeson)), downloads = r.range(0, std::min(900, 3 * timeson));
    setuserword(u, U_UPLOADS, uploads);
    setuserword(u, U_DOWNLOADS, downloads);
    setusertext(u, U_COMMENT1, r.chance(30) ? "Verified by voice call" : "");
    setusertext(u, U_COMMENT2, r.chance(10) ? "Registered at the user meeting" : "");
    // Elapsed time stays within the daily minutes of the user's level.
    setuserword(u, U_ELAPSEDTIME, r.range(0, dailyminutes(security)));
    // A registration was bought while the user called: it runs a year or
    // two from a call, so only callers of the last years still hold one.
    int exp = r.range(0, 99);
    std::string regexp = "000000";
    // 0-59 no registration; 60-79 a year or two after the last call; 80-89 expired before it;
    // 90-99 within 30 days of today for callers of the last year, else within 30 days after the
    // last call.
    if (exp >= 60 && exp < 80) regexp = yymmdd(civilfromdays(lastday + r.range(31, 730)));
    else if (exp >= 80 && exp < 90) regexp = yymmdd(civilfromdays(std::max(first, lastday - r.range(1, 700))));  // expired
    else if (exp >= 90 && lastday >= today - 365) regexp = yymmdd(civilfromdays(today + r.range(0, 30)));  // expiring soon
    else if (exp >= 90) regexp = yymmdd(civilfromdays(lastday + r.range(0, 30)));
    setusertext(u, U_REGEXPDATE, regexp.c_str());
    setuserbyte(u, U_EXPIREDSEC, 10);
    int lastconf = 0;
    // Conferences 0 to numconf, capped at CONFSETCONFS; the main board is always registered.
    for (int c = 0; c <= m.numconf && c < CONFSETCONFS; c++) {
      bool reg = c == 0 || r.chance(40);
      setuserconf(u, U_REGCONFS, c, reg);
      // Expanded and scan flags are set only where the user is registered.
      setuserconf(u, U_EXPCONFS, c, reg && (c == 0 || r.chance(50)));
      setuserconf(u, U_USERSCAN, c, reg && r.chance(60));
      if (reg) setlastmsgread(u, c, r.range(0, 5000));
      if (reg && r.chance(30)) lastconf = c;  // last in a conference of theirs
    }
    setuserbyte(u, U_LASTCONF, lastconf);
    if (r.chance(2)) setuserconf(u, U_REGCONFS, 39, true);  // a conference the board no longer has
    // At most 900 × 90000 = 81,000,000, within int32.
    int32_t totaldn = downloads * r.range(1000, 90000);
    setuserlong(u, U_TOTALDNBYTES, totaldn);
    setuserlong(u, U_TOTALUPBYTES, uploads * r.range(1000, 90000));
    // What was downloaded on the last day on: part of the total.
    setuserlong(u, U_DAILYDNBYTES, totaldn > 0 && r.chance(30) ? r.range(1, std::min(totaldn, 2000000)) : 0);
    setusertext(u, U_DELETED, deleted ? "Y" : "N");
    users.push_back(u);
  }
  return users;
}

void writeusers(const BoardOptions& o, Writer& w, BoardSummary& s, const std::vector<UserRecord>& users) {
  const MainConfig& m = s.config;
  std::string file;
  // Records go in order, so record n (1-based) starts at (n-1)*USERRECSIZE.
  file.reserve(users.size() * USERRECSIZE);
  std::vector<UserIndexEntry> index;
  for (size_t i = 0; i < users.size(); i++) {
    const UserRecord& u = users[i];
    file.append(reinterpret_cast<const char*>(u.raw), USERRECSIZE);
    long n = static_cast<long>(i) + 1;
    // Names indexletter rejects stay out of the index, as do records past 65535, which the 16-bit
    // record number cannot hold.
    if (indexletter(usertext(u, U_NAME).c_str()) && n <= 0xFFFF) {
      UserIndexEntry e;
      e.recno = static_cast<uint16_t>(n);
      // The index takes the record's first USERNAMESIZE bytes as they are.
      memcpy(e.name, u.raw, USERNAMESIZE);
      index.push_back(e);
    }
  }
  w.file(m.usersfile, file);
  // users counts every record; indexed counts only those in the index.
  s.users = o.users;
  s.indexed = static_cast<long>(index.size());

  // stable_sort keeps equal names in record order.
  std::stable_sort(index.begin(), index.end(), [](const UserIndexEntry& a, const UserIndexEntry& b) {
    return compareindexnames(a.name, b.name) < 0;
  });
  w.mkdirs(m.userindexdir);
  size_t at = 0;
  // One file per letter A-Z, empty ones too; each takes sorted entries while their first byte is
  // that letter.
  for (char letter = 'A'; letter <= 'Z'; letter++) {
    std::string data;
    while (at < index.size() && index[at].name[0] == letter) {
      uint8_t raw[USERINDEXSIZE];
      packindexentry(index[at++], raw);
      data.append(reinterpret_cast<const char*>(raw), USERINDEXSIZE);
    }
    w.file(indexfilename(m.userindexdir, letter), data);
  }

  // PWRD: password, security level, minutes a day, daily download K.
  std::string pwrd;
  const char* pw[] = {"", "GUEST", "MEMBER", "SUPPORT", "COSYSOP", "SYSOPPW"};
  // One line per level: the third is "MEMBER,30,60,600" (level 30, 60 minutes, 200×3 K).
  for (int i = 0; i < 6; i++) pwrd += std::string(pw[i]) + "," + std::to_string(levels[i]) + "," + std::to_string(dailyminutes(levels[i])) + "," + std::to_string(200 * (i + 1)) + "\r\n";
  w.file(m.pwrdfile, pwrd);
}

// The answers to each conference's first questionnaire: users of that
// conference, each under their name and the day they answered, their last
// day on.
void makeanswers(const BoardOptions& o, Writer& w, const BoardSummary& s, const std::vector<UserRecord>& users) {
  static const char* const computers[] = {"AT 386/33", "XT clone", "Amiga 500", "Tandy 1000", "486DX/50"};
  static const char* const modems[] = {"USR HST 14400", "Hayes 2400", "Zoom 9600 V.32", "Telebit T2500"};
  static const char* const found[] = {"A friend", "The BBS list", "FidoNet", "The user group"};
  for (int c = 0; c <= o.conferences; c++) {
    // Each conference draws its answers from its own stream.
    Prng r(o.seed, S_MISC * 1000 + static_cast<uint64_t>(c), 1);
    std::string text;
    int answers = 0;
    // Starts at record 2, past the sysop; at most three answers, each eligible user taken with a
    // 30% chance.
    for (size_t i = 1; i < users.size() && answers < 3; i++) {
      const UserRecord& u = users[i];
      if (!getuserconf(u, U_REGCONFS, c) || usertext(u, U_DELETED) == "Y" || !r.chance(30)) continue;
      std::string d = usertext(u, U_LASTDATEON);
      // YYMMDD rearranged as MM-DD-YY: "930105" becomes "01-05-93".
      text += usertext(u, U_NAME) + "  " + d.substr(2, 2) + "-" + d.substr(4, 2) + "-" + d.substr(0, 2) + "\r\n";
      // A first digit of 8 or 9 means the 1980s or 1990s; only the first four computers may then
      // be picked.
      bool eighties = d[0] >= '8';  // no 486 before 1990
      text += std::string("  ") + computers[r.range(0, eighties ? 3 : 4)] + "\r\n  " + r.pick(modems) + "\r\n  " +
              r.pick(found) + "\r\n";
      answers++;
    }
    w.file(s.scripts[static_cast<size_t>(c)][0].answerfile, text);
  }
}

// One USERNET.DAT record, through the monitor's layout.
std::string usernetrecord(char status, char status2, char up, const std::string& name, const std::string& city) {
  // Zero-initialized, so every field not set here packs as zero.
  NodeRecord rec{};
  rec.status = static_cast<uint8_t>(status);
  rec.status2 = static_cast<uint8_t>(status2);
  rec.nodeup = static_cast<uint8_t>(up);
  // snprintf cuts the text to the field and always ends it with NUL.
  snprintf(rec.username, sizeof rec.username, "%s", name.c_str());
  snprintf(rec.usercity, sizeof rec.usercity, "%s", city.c_str());
  uint8_t raw[NODERECSIZE];
  packnoderecord(rec, raw);
  return std::string(reinterpret_cast<const char*>(raw), sizeof raw);
}

// The nodes and today's callers: every caller on a node is a user of the
// users file, on no other node, and logged on today; the callers log holds
// the day's logons with them last. Their records say they called today.
void makenodes(const BoardOptions& o, Writer& w, BoardSummary& s, std::vector<UserRecord>& users) {
  Prng r(o.seed, S_NODES);
  struct Kind {
    char status, status2, up;
  };
  // Every status a node can show, the chat pair (nodes 3 and 5) and a node
  // waiting for node 1, which is busy with a transfer, first.
  const Kind kinds[] = {{'T', ' ', 'Y'}, {' ', ' ', 'Y'}, {'0', '5', 'Y'}, {' ', ' ', ' '}, {'0', '3', 'Y'},
                        {'E', ' ', 'Y'}, {'A', ' ', 'Y'}, {'0', '1', 'Y'}, {'D', ' ', 'Y'}, {'G', ' ', 'Y'},
                        {'L', ' ', 'Y'}, {'O', ' ', 'Y'}, {'R', ' ', 'Y'}, {'U', ' ', 'Y'}, {'X', ' ', 'Y'}};
  const int nkinds = sizeof kinds / sizeof kinds[0];
  std::vector<Kind> nodes;
  for (int n = 0; n < o.nodes; n++) {
    // The first nodes take the kinds in order; later ones are random, and a drawn status naming
    // another node becomes the transfer kind instead.
    Kind k = n < nkinds ? kinds[n] : kinds[r.range(0, nkinds - 1)];
    if (n >= nkinds && k.status >= '0' && k.status <= '9') k = kinds[0];
    nodes.push_back(k);
  }
  // Users who may call: not deleted, not locked out, not the sysop.
  std::vector<size_t> callers;
  for (size_t i = 1; i < users.size(); i++) {
    if (usertext(users[i], U_DELETED) != "Y" && getuserbyte(users[i], U_SECURITY) > 0) callers.push_back(i);
  }
  // Fisher-Yates shuffle of the callers.
  for (size_t i = callers.size(); i > 1; i--) std::swap(callers[i - 1], callers[r.next() % i]);
  // Callers go to the nodes whose status names another node first, so that
  // the chat pair and the node it waits for have someone; a node left
  // without a caller has none.
  std::vector<int> order;
  // Nodes that name a partner come first, then the partners go in front: in the listed order,
  // indexes 2, 4 and 7 name 5, 3 and 1, giving [0,2,4,2,4,7] and then every node. Repeats are
  // skipped below.
  for (int n = 0; n < o.nodes; n++) {
    if (nodes[static_cast<size_t>(n)].status >= '0' && nodes[static_cast<size_t>(n)].status <= '9') order.push_back(n);
  }
  for (int n = 0; n < o.nodes; n++) {
    if (nodes[static_cast<size_t>(n)].status >= '0' && nodes[static_cast<size_t>(n)].status <= '9') {
      int k = (nodes[static_cast<size_t>(n)].status - '0') * 10 + (nodes[static_cast<size_t>(n)].status2 - '0');
      if (k >= 1 && k <= o.nodes) order.insert(order.begin(), k - 1);
    }
  }
  for (int n = 0; n < o.nodes; n++) order.push_back(n);
  std::vector<long> caller(static_cast<size_t>(o.nodes), -1);
  size_t next = 0;
  for (int n : order) {
    size_t k = static_cast<size_t>(n);
    // Skips nodes already given a caller and nodes whose status is blank, idle or down; callers
    // run out in shuffled order.
    if (caller[k] >= 0 || nodes[k].status == ' ') continue;
    if (next < callers.size()) caller[k] = static_cast<long>(callers[next++]);
  }
  // A node whose partner or own caller is missing shows no caller.
  for (size_t k = 0; k < nodes.size(); k++) {
    Kind& n = nodes[k];
    if (n.status >= '0' && n.status <= '9') {
      // The two digits give the partner's number: '0','5' is node 5, index 4; a partner past the
      // last node counts as missing.
      size_t p = static_cast<size_t>((n.status - '0') * 10 + (n.status2 - '0') - 1);
      if (p >= nodes.size() || caller[p] < 0) caller[k] = -1;
    }
    // A node left without a caller shows as idle and up; blank ones stay as they are, a down node
    // among them.
    if (caller[k] < 0 && n.status != ' ') n = {' ', ' ', 'Y'};
  }
  std::string data;
  for (size_t k = 0; k < nodes.size(); k++) {
    const Kind& n = nodes[k];
    std::string name, city;
    if (caller[k] >= 0) {
      name = usertext(users[static_cast<size_t>(caller[k])], U_NAME);
      city = usertext(users[static_cast<size_t>(caller[k])], U_CITY);
    }
    data += usernetrecord(n.status, n.status2, n.up, name, city);
  }
  w.file(s.config.usernetfile, data);
  s.nodes = o.nodes;

  // The callers log: earlier callers of the day who have gone, then the
  // ones still on line, in the order they came.
  struct Logon {
    size_t user;
    int node;
  };
  std::vector<Logon> log;
  std::set<size_t> online;
  for (size_t k = 0; k < nodes.size(); k++) {
    if (caller[k] >= 0) online.insert(static_cast<size_t>(caller[k]));
  }
  // Shuffled callers not placed on a node, at most 12, log on earlier at random nodes; those on
  // line come last.
  for (size_t i = next; i < callers.size() && log.size() < 12; i++) {
    log.push_back({callers[i], r.range(1, o.nodes)});
  }
  for (size_t k = 0; k < nodes.size(); k++) {
    if (caller[k] >= 0) log.push_back({static_cast<size_t>(caller[k]), static_cast<int>(k) + 1});
  }
  static const char* const bauds[] = {"2400", "9600", "9600", "14400", "16800", "19200"};
  std::string text;
  int minute = r.range(5, 40);
  int span = 9 * 60 - minute;  // the day's calls fall between midnight and nine
  // step is span divided by the number of logons, at least 1; starting at minute 20 with 13
  // logons, step is 40 and the last call falls before 09:00.
  int step = log.empty() ? 1 : std::max(1, span / static_cast<int>(log.size()));
  for (const Logon& l : log) {
    UserRecord& u = users[l.user];
    char tm[16], line[120];
    snprintf(tm, sizeof tm, "%02d:%02d", minute / 60, minute % 60);
    snprintf(line, sizeof line, "%02d-%02d-%02d (%s) %-25s (%s) Node %d", o.today.month, o.today.day,
             yy(o.today.year), tm, usertext(u, U_NAME).c_str(), r.pick(bauds), l.node);
    text += line;
    text += "\r\n";
    // Every logged caller's record now says last on today at the logged time.
    setusertext(u, U_LASTDATEON, yymmdd(o.today).c_str());
    setusertext(u, U_LASTTIMEON, tm);
    // Callers still on line have not listed files today; those gone get today as last DIR date.
    if (online.count(l.user) == 0) setusertext(u, U_LASTDIRDATE, yymmdd(o.today).c_str());
    // Capped at 65535, the most the word field holds.
    setuserword(u, U_TIMESON, std::min(65535, getuserword(u, U_TIMESON) + 1));
    minute += r.range(1, step);
  }
  w.file(s.config.callersfile, text);
}

void makehome(const BoardOptions& o, Writer& w, BoardSummary& s) {
  const MainConfig& m = s.config;
  w.mkdirs("C:\\QVX\\GEN\\");
  // The folders the settings name are created before anything is written into them.
  for (const char* d : {m.helpdir, m.secmsgdir, m.chatdir, m.textdir, m.userindexdir}) w.mkdirs(d);
  w.mkdirs("C:\\FILES\\SHARED\\");
  w.mkdirs("C:\\FILES\\OFFLINE\\");
  w.file(std::string(m.helpdir) + "HLPJ", textfile("Join a Conference", "Type J and the conference number.", false));
  w.file(std::string(m.helpdir) + "HLPD", textfile("Download", "Type D and the file names.", false));
  w.file(std::string(m.secmsgdir) + "SEC10", textfile("Welcome, guest", "Please register to get full access.", false));
  w.file(std::string(m.textdir) + "QVXTEXT", crlf({"Enter your first name", "Enter your last name", "Password (dots will echo)"}));
  w.file(m.welcomefile, textfile("Welcome to " + std::string(m.boardname), "Sysop: " + std::string(m.sysopname), false));
  w.file(std::string(m.welcomefile) + "G", textfile("Welcome to " + std::string(m.boardname), "Sysop: " + std::string(m.sysopname), true));
  w.file(m.newuserfile, textfile("New users", "Please fill in the questionnaire.", false));
  w.file(m.closedfile, textfile("Closed board", "This board is for members only.", false));
  w.file(m.expiredfile, textfile("Registration expired", "Your subscription has run out.", false));
  std::string confs;
  for (int c = 0; c <= o.conferences; c++) confs += (c ? "  " : "") + std::to_string(c) + ") " + conferencename(c);
  w.file(m.confjoinmenu, textfile("Conferences", confs, false));
  w.file(m.newregquest, crlf({"What is your age?", "Where did you hear about us?"}));
  w.file(m.logoffquest, crlf({"How did you like the board?"}));
  w.file(m.groupchatfile, textfile("Group chat", "Topic of the day: modems", false));
  w.file(m.tcanfile, crlf({"SYSOP", "FUCK", "ALL", "GUEST"}));
  w.file(m.fsecfile, crlf({"C:\\FILES\\MAIN\\,10,", "C:\\FILES\\C01\\,20,", "C:\\FILES\\SHARED\\,10,", "C:,10,"}));
  w.file(m.upsecfile, crlf({"C:\\FILES\\MAIN\\UPLOAD\\,10,", "C:\\FILES\\PRIVATE\\,20,"}));
  w.file(m.protocolfile, crlf({"A,I,Ascii", "X,I,Xmodem (Checksum)", "C,I,Xmodem (CRC)", "O,I,1K-Xmodem",
                               "F,I,1K-Xmodem-G", "N,I,None", "Z,S,Zmodem (DSZ)", "G,D,Ymodem-G (DSZ)"}));
  for (const char* b : {"QVXSZ.BAT", "QVXRZ.BAT", "QVXSG.BAT", "QVXRG.BAT"}) {
    // The fifth character of the name picks the direction: 'S' in QVXSZ sends with sz, 'R'
    // receives with rz.
    std::string cmd = std::string("dsz port %1 speed %2 ") + (b[4] == 'S' ? "sz" : "rz") + " %3\r\n";
    w.file(std::string("C:\\QVX\\") + b, "@echo off\r\n" + cmd);
  }
  w.file("C:\\QVX\\VIEW.BAT", "@echo off\r\npkunzip -v %1\r\n");
  w.file("C:\\QVX\\REMOTE.SYS", crlf({"C:", "CD \\QVX", "COMMAND"}));
  w.file("C:\\QVX\\EVENT.SYS", crlf({"C:", "CD \\QVX", "PACKMSGS"}));
  w.file("C:\\QVX\\BOARD.BAT", crlf({"@echo off", ":top", "C:", "CD \\QVX", "QVX", "IF EXIST REMOTE.SYS REMOTE", "IF EXIST EVENT.SYS EVENT", "goto top"}));
  w.file("C:\\QVX\\TW2002", crlf({"CD \\DOORS\\TW", "TW2002 %1", "CD \\QVX", "BOARD"}));
  w.file("C:\\QVX\\LORD", crlf({"CD \\DOORS\\LORD", "START 1", "CD \\QVX", "BOARD"}));
  w.file("C:\\QVX\\BRE", crlf({"CD \\DOORS\\BRE", "BRE /N1", "CD \\QVX", "BOARD"}));
  w.file(m.dlsummaryfile, crlf({"Downloads this month: 1234"}));
  w.file("C:\\AUTOEXEC.BAT", crlf({"@echo off", "PATH C:\\DOS;C:\\QVX;C:\\UTIL", "SET QVX=", "SHARE", "C:\\QVX\\BOARD.BAT"}));
  w.file("C:\\CONFIG.SYS", crlf({"FILES=40", "BUFFERS=30", "DEVICE=C:\\DOS\\ANSI.SYS"}));
  Prng r(o.seed, S_MISC);
  int64_t today = daysfromcivil(o.today.year, o.today.month, o.today.day);
  const char* const shared[][2] = {{"README.TXT", "Read this first"}, {"FILES.TXT", "All files on the board"},
                                   {"NEWFILES.TXT", "New files this month"}};
  for (const auto& n : shared) {
    Ymd day = fileday(r, today);
    // The shared texts run from 100 to 50000 bytes.
    std::string text = maketext(r, n[1], static_cast<size_t>(r.range(100, 50000)));
    w.file(std::string("C:\\FILES\\SHARED\\") + n[0], text, -1, localstamp(day, 12, 0, 0));
  }
}

}  // namespace

std::string hostpath(const std::string& root, const std::string& dospath) {
  std::string p = dospath;
  // Drops the drive, turns backslashes into slashes and trims trailing slashes: with root "/b",
  // "C:\QVX\MAIN\" becomes "/b/QVX/MAIN" and a relative "GEN" becomes "/b/QVX/GEN".
  if (p.size() >= 2 && p[1] == ':') p = p.substr(2);
  std::replace(p.begin(), p.end(), '\\', '/');
  while (!p.empty() && p.back() == '/') p.pop_back();
  if (!p.empty() && p[0] != '/') p = "/QVX/" + p;  // relative to the board's home
  return root + p;
}

int makeboard(const BoardOptions& o, BoardSummary* summary, std::string* error) {
  BoardSummary& s = *summary;
  Writer w;
  w.root = o.root;
  while (w.root.size() > 1 && w.root.back() == '/') w.root.pop_back();
  w.mkdirs("C:\\QVX\\");
  mainsettings(o, s.config);
  s.conferences.resize(static_cast<size_t>(o.conferences) + 1);
  for (int c = 0; c <= o.conferences; c++) conferencesettings(c, s.conferences[static_cast<size_t>(c)]);
  // The settings are filled and written before any conference, since makeconference reads
  // s.conferences.
  w.file("C:\\QVX\\quorvex.dat", formatmainconfig(s.config));
  w.file(s.config.confdatafile, formatconferences(s.conferences.data(), o.conferences + 1));
  makehome(o, w, s);

  // lastday is today; the zip program is looked up only when the options ask for it.
  DirContext x{o, w, s, {}, {}, o.ziptool ? findziptool() : "", daysfromcivil(1988, 1, 1),
               daysfromcivil(o.today.year, o.today.month, o.today.day)};
  // Stops at the first conference that fails.
  for (int c = 0; c <= o.conferences && !w.failed(); c++) makeconference(x, c);
  if (!w.failed()) {
    std::vector<UserRecord> users = makeusers(o, s.config);
    // makenodes updates the records of today's callers before writeusers writes the file, and
    // makeanswers then reads those updated last-on dates.
    makenodes(o, w, s, users);
    makeanswers(o, w, s, users);
    writeusers(o, w, s, users);
  }
  if (w.failed()) {
    *error = w.error;
    return -1;
  }
  return 0;
}
