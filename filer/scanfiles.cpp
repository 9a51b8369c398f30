// The duplicate/missing scan. Every disk file and every DIR entry becomes a
// record in the record store; the two groups are sorted by name once and then
// compared by one walk down both and by neighbours, never pairwise, so a
// board of a hundred thousand files is one pass of each. A scan that stops early says
// so at the end of its report, so a partial report is never taken for a whole.
// The report is written beside the old one, as the files list is, and takes
// its place only once it is whole or ends with that line: a signal or a full
// disk leaves the last good report.
#include "filer/scanfiles.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "config/datafile.h"
#include "config/listfileio.h"
#include "filer/activity.h"
#include "filer/boardcheck.h"
#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/fileslist.h"
#include "filer/logwindow.h"
#include "lib/colors.h"
#include "lib/filecopy.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/openfiles.h"
#include "lib/screen.h"
#include "lib/sortarray.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"
#include "platform/safereplace.h"
#include "platform/textutil.h"
#include "platform/terminal.h"

const void* searcharray(const void* key, const void* base, size_t n, size_t width,
                        int (*compare)(const void* key, const void* element)) {
  if (n == 0) return nullptr;
  const auto* b = static_cast<const uint8_t*>(base);
  int c = compare(key, b);
  if (c == 0) return b;
  if (c < 0) return nullptr;
  size_t lo = 0, hi = n;
  while (lo + 1 < hi) {
    size_t mid = lo + (hi - lo) / 2;
    c = compare(key, b + mid * width);
    if (c == 0) return b + mid * width;
    if (c < 0)
      hi = mid;
    else
      lo = mid;
  }
  return nullptr;
}

uint32_t scancapacity(uint16_t maxscanfiles) {
  return maxscanfiles == 0xFFFF ? SCANUNBOUNDED : maxscanfiles;
}

namespace {

// Names compare without regard to case: the disk gives upper case, a DIR
// file may say "readme.txt". Each record's name is folded once, when it is
// stored, into a key of two numbers that order as the folded name does; the
// sorts and searches compare only these keys in memory. Reading records
// back from the store inside a comparison made the scan many times slower
// than the disk.
struct ScanKey {
  uint64_t head;    // the folded name's first 8 characters, the first highest
  uint32_t tail;    // its last 4 (names are at most 12 long)
  uint32_t handle;  // the record's place in the store
};

ScanKey makekey(const char* name, uint32_t handle) {
  unsigned char fold[12] = {};
  for (size_t i = 0; i < 12 && name[i]; i++)
    fold[i] = static_cast<unsigned char>(name[i] >= 'a' && name[i] <= 'z' ? name[i] - 'a' + 'A' : name[i]);
  ScanKey k{0, 0, handle};
  for (int i = 0; i < 8; i++) k.head = k.head << 8 | fold[i];
  for (int i = 8; i < 12; i++) k.tail = k.tail << 8 | fold[i];
  return k;
}

// A name into a record's field, cut to fit: a formatted copy per record
// was a good part of the scan's time.
void copyname(char (&dest)[13], const char* name) {
  size_t n = strnlen(name, sizeof dest - 1);
  std::memcpy(dest, name, n);
  dest[n] = '\0';
}

bool samename(const ScanKey& a, const ScanKey& b) { return a.head == b.head && a.tail == b.tail; }

// Every 16th comparison steps the activity indicator: a step for each one
// cost more than the comparison.
uint32_t comparisons = 0;
int comparenames(const ScanKey* a, const ScanKey* b) {
  if ((++comparisons & 15) == 0) activitystep();
  if (a->head != b->head) return a->head < b->head ? -1 : 1;
  if (a->tail != b->tail) return a->tail < b->tail ? -1 : 1;
  return 0;
}

// Equal names keep the order they were found in, so a pair is reported the
// same way in every run.
int comparekeys(const void* a, const void* b) {
  const auto* x = static_cast<const ScanKey*>(a);
  const auto* y = static_cast<const ScanKey*>(b);
  int c = comparenames(x, y);
  if (c != 0) return c;
  return x->handle < y->handle ? -1 : x->handle > y->handle ? 1 : 0;
}

void swapkeys(void* a, void* b) { std::swap(*static_cast<ScanKey*>(a), *static_cast<ScanKey*>(b)); }

struct ScanRun {
  std::vector<int> confs;
  std::string selection;
  uint32_t capacity = 0;
  BufFile report{};
  std::string work;                // the new report until it takes the old one's place
  int pathhandle = -1;
  std::vector<std::string> paths;  // the path list until it is written out
  std::vector<std::string> readback;  // paths read back from the list, by number
  std::vector<ScanKey> diskkeys, entrykeys;
  std::unordered_set<std::string> pathkeys;
  uint32_t pathwidth = 32;         // record width of QVXPATHS.LST
  uint32_t count = 0;              // records stored (E)
  uint32_t disk = 0;               // of them disk files (S)
  std::string stopped;             // why the scan ended early; empty when whole
  bool reportbroken = false;
  uint32_t escpolls = 0;
};
ScanRun run;

void stop(const char* why) {
  if (run.stopped.empty()) run.stopped = why;
}
bool stopping() { return !run.stopped.empty(); }

// The keyboard is looked at once in 64 calls: per record, the look cost
// more than the record.
void checkesc() {
  if ((run.escpolls++ & 63) == 0 && escpressed()) stop("stopped with ESC");
  if (retry.retryabort) stop("a file could not be read or written (retry limit reached)");
}

// Progress lines; a run without a terminal logs them.
void progress(int row, const char* text) {
  printxy(3, row, text, clr(13));
  if (unattended() && !term::present()) batchnote(text);
}

// Says so whatever else stopped the scan: the log must not send the sysop to
// a report that is not there.
void reportfailed() {
  run.reportbroken = true;
  run.stopped = "write error on ANALYSIS.RPT: the old report is left as it was";
}

void rwrite(const char* text) {
  if (run.reportbroken) return;
  if (bwrite(text, &run.report) != 0) reportfailed();
}

void writef(const char* format, ...) __attribute__((format(printf, 1, 2)));
void writef(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  rwrite(text);
}

// Stores one record; false when the scan has to stop.
bool storerecord(const ScanRecord& rec) {
  if (run.count >= run.capacity) {
    char why[160];
    std::snprintf(why, sizeof why,
                  "more than %u files: raise \"Maximum number of files allowed in Scan\" on Defaults Page 2",
                  unsigned(run.capacity));
    stop(why);
    return false;
  }
  if (vstore(run.count, &rec) != 0) {
    stop("the record store's work file could not be written");
    return false;
  }
  // The scan only appends: once a record has gone to the work file, every
  // later one does, and the work file tells without looking the entry up.
  activityglyph(virtualstore.diskhandle >= 0 ? '*' : '.');
  activitystep();
  (rec.kind == SCAN_DISK ? run.diskkeys : run.entrykeys).push_back(makekey(rec.name, run.count));
  run.count++;
  return true;
}

void addpath(const std::string& text) {
  std::string path = text;
  trimend(&path, " \t");
  if (path.empty()) return;
  // One directory under two spellings (case, closing separator) is one.
  if (!run.pathkeys.insert(pathkey(path.c_str())).second) return;
  run.paths.push_back(path);
  if (path.size() + 1 > run.pathwidth) run.pathwidth = uint32_t(path.size() + 1);
  activitystep();
}

// The upload directories of the conferences, then every download path.
void scanconfiguration() {
  progress(5, "Scanning configuration...");
  for (int c : run.confs) {
    const ConferenceEntry& conf = mainconfig.conftable[c];
    addpath(conf.pubuploaddir);
    addpath(conf.privuploaddir);
  }
  for (int c : run.confs) {
    char list[40];
    std::snprintf(list, sizeof list, "%s", mainconfig.conftable[c].dlpathlist);
    trimtrail(list, ' ');
    if (!list[0] || dos::getattr(list) < 0) continue;
    if (notregular(list)) {
      logline(skippednotregular(list).c_str(), clr(2));
      continue;
    }
    BufFile f{};
    if (bopenretry(list, OPEN_READ | SH_DENYNONE, &f) != 0) {
      checkesc();
      continue;
    }
    std::vector<std::string> lines;
    readdlpaths(&f, &lines);
    bclose(&f);
    for (size_t k = 0; k < lines.size() && !stopping(); k++) {
      addpath(lines[k]);
      checkesc();
    }
    if (stopping()) return;
  }
}

// The path list goes to its work file, one record of the longest path's
// width per directory; the report reads the directories back from it.
bool writepathlist() {
  std::vector<char> record(run.pathwidth);
  for (const std::string& p : run.paths) {
    std::fill(record.begin(), record.end(), '\0');
    std::memcpy(record.data(), p.data(), p.size());
    if (writeretry(run.pathhandle, record.data(), run.pathwidth) != 0) {
      stop("QVXPATHS.LST could not be written");
      return false;
    }
  }
  return true;
}

std::string readpath(uint32_t dirnum) {
  std::vector<char> record(run.pathwidth + 1, '\0');
  int64_t at = int64_t(dirnum) * run.pathwidth;
  if (dosseek(run.pathhandle, at, 0) < 0 ||
      readretry(run.pathhandle, record.data(), run.pathwidth) != int(run.pathwidth))
    return "";
  return record.data();
}

void scandisk() {
  progress(6, "Scanning download paths...");
  rwrite("\r\nDisk directories scanned\r\n========================\r\n");
  for (uint32_t i = 0; i < run.paths.size() && !stopping(); i++) {
    std::string dir = readpath(i);
    trimend(&dir, " \t");
    if (dir.empty()) continue;
    rwrite(dir.c_str());
    rwrite("\r\n");
    std::string pattern = dlfolder(dir) + "*.*";
    dos::FindData fd{};
    for (int rc = dos::findfirst(pattern.c_str(), 0, &fd); rc == 0; rc = dos::findnext(&fd)) {
      ScanRecord rec{};
      rec.kind = SCAN_DISK;
      copyname(rec.name, fd.name);
      rec.date = fd.date;
      rec.size = int64_t(fd.size);
      rec.dirnum = i;
      if (!storerecord(rec)) break;
      checkesc();
      if (stopping()) break;
    }
    if (stopping()) dos::findclose(&fd);
  }
  run.disk = run.count;
  rwrite("\r\n");
}

void scandirfile(const char* path, int conf, int dir) {
  BufFile f{};
  if (bopenretry(path, OPEN_READ | SH_DENYNONE, &f) != 0) {
    checkesc();
    return;
  }
  rwrite(path);
  rwrite("\r\n");
  std::string line;
  while (!stopping() && readwholeline(&f, &line) == 0) {
    // Judged by the same rules as the DIR file reader, which also looks
    // past the date column so that "01-01-2000" is no date.
    if (static_cast<unsigned char>(line[0]) > ' ') {
      DirLineReader reader;
      DirLine parsed;
      classifydirline(reader, line.c_str(), 0, &parsed);
      if (parsed.kind == LINE_FILE) {
        ScanRecord rec{};
        rec.kind = SCAN_DIRENTRY;
        copyname(rec.name, parsed.file.origname);
        rec.date = parsed.file.date;
        // A sign in the size column is no size a file can have.
        rec.size = parsed.file.size < 0 ? 0 : int64_t(parsed.file.size);
        rec.conf = uint8_t(conf);
        rec.dir = uint16_t(dir);
        if (!storerecord(rec)) break;
      }
    }
    checkesc();
  }
  bclose(&f);
}

void scandirs() {
  progress(7, "Scanning DIR files...");
  rwrite("DIR files scanned\r\n=================\r\n");
  std::unordered_set<std::string> seen;
  for (int c : run.confs) {
    int count = size_t(c) < filer.dircount.size() ? filer.dircount[size_t(c)] : 0;
    int last = count + (mainconfig.conftable[c].privuploads ? 0 : 1);
    for (int d = 0; d <= last && !stopping(); d++) {
      DirEntry e;
      if (getdirentry(c, d, &e) != 0 || !e.path[0]) continue;
      if (!seen.insert(pathkey(e.path)).second) continue;
      if (dos::getattr(e.path) < 0) continue;
      if (notregular(e.path)) {
        logline(skippednotregular(e.path).c_str(), clr(2));
        // The report says which listing it could not take.
        writef("%s  (not a regular file: skipped)\r\n", e.path);
        continue;
      }
      scandirfile(e.path, c, d);
    }
    if (stopping()) break;
  }
  rwrite("\r\n");
}

std::string datetext(uint16_t date) {
  char text[9];
  return formatdirdate(date, text);
}

std::string confname(int conf) {
  char name[16];
  std::snprintf(name, sizeof name, "%s", conf <= mainconfig.numconf ? mainconfig.conftable[conf].confname : "");
  return name;
}

void writeentry(const ScanRecord& r) {
  writef("%-12.12s%9lld  %s  %-15.15sDIR: %d\r\n", r.name, static_cast<long long>(r.size),
         datetext(r.date).c_str(), confname(r.conf).c_str(), r.dir);
}

// A folder's path is read back from the list once, however many of its
// files the report names.
const std::string& reportpath(uint32_t dirnum) {
  if (run.readback.size() <= dirnum) run.readback.resize(size_t(dirnum) + 1);
  std::string& p = run.readback[dirnum];
  if (p.empty()) p = readpath(dirnum);
  return p;
}

void writediskfile(const ScanRecord& r) {
  writef("%-12.12s%9lld  %s  %s\r\n", r.name, static_cast<long long>(r.size), datetext(r.date).c_str(),
         reportpath(r.dirnum).c_str());
}

// A reported record is the only one read back from the store.
void writerecord(uint32_t handle, bool entry) {
  ScanRecord rec;
  if (vread(handle, &rec) != 0) {
    stop("the record store's work file could not be read");
    return;
  }
  if (entry)
    writeentry(rec);
  else
    writediskfile(rec);
}

void section(int row, const char* progressline, const char* heading) {
  if (stopping()) return;
  progress(row, progressline);
  activityrestart('.', 0, 8);
  rwrite(heading);
}

// One sorted group against the other: the records of `from` whose name the
// other group lacks. Both groups are in name order, so one walk down the
// two finds them, where a binary search per record cost a dozen
// comparisons and as many cache misses.
void unmatched(const std::vector<ScanKey>& from, const std::vector<ScanKey>& other, bool entries) {
  size_t k = 0;
  for (size_t i = 0; i < from.size() && !stopping(); i++) {
    while (k < other.size() && comparenames(&other[k], &from[i]) < 0) k++;
    if (k == other.size() || !samename(other[k], from[i])) writerecord(from[i].handle, entries);
    checkesc();
  }
}

// Neighbours of one sorted group that share a name, as pairs.
void neighbours(const std::vector<ScanKey>& group, bool entries) {
  for (size_t i = 0; i + 1 < group.size() && !stopping(); i++) {
    if (samename(group[i], group[i + 1])) {
      writerecord(group[i].handle, entries);
      writerecord(group[i + 1].handle, entries);
      rwrite("\r\n");
    }
    checkesc();
  }
}

void compare() {
  progress(8, "Sorting information...");
  activityrestart('.', 0, 32);
  std::vector<ScanKey>& diskfiles = run.diskkeys;
  std::vector<ScanKey>& entries = run.entrykeys;
  sortarray(diskfiles.data(), diskfiles.size(), sizeof(ScanKey), comparekeys, swapkeys);
  checkesc();
  if (stopping()) return;
  sortarray(entries.data(), entries.size(), sizeof(ScanKey), comparekeys, swapkeys);
  checkesc();

  section(10, "Scanning for files listed in DIRs but missing from disk...",
          "\r\n\r\nFiles listed in DIR files but missing from Disk\r\n"
          "-----------------------------------------------\r\n");
  if (!stopping()) unmatched(entries, diskfiles, true);
  section(11, "Scanning for duplicate files found on disk...",
          "\r\n\r\nDuplicate Files found in Disk subdirectories\r\n"
          "--------------------------------------------\r\n");
  if (!stopping()) neighbours(diskfiles, false);
  section(12, "Scanning for files on disk but missing from DIRs...",
          "\r\n\r\nFiles found on Disk but missing from DIR files\r\n"
          "----------------------------------------------\r\n");
  if (!stopping()) unmatched(diskfiles, entries, false);
  section(13, "Scanning for duplicate files found in DIR files...",
          "\r\n\r\nDuplicate Files found in DIR files\r\n"
          "----------------------------------\r\n");
  if (!stopping()) neighbours(entries, true);
}

void noworkmessage() {
  const char* line1 = "Error!  I have no work to do!";
  const char* line2 = "Return to the Main Menu, select Defaults Page 2 and enter a";
  const char* line3 = "list of conferences to scan for duplicate or missing files.";
  if (unattended()) {
    logline(line1, clr(2));
    logline(line2, clr(11));
    logline(line3, clr(11));
    return;
  }
  notice(Notice::error, {{15, line1, clr(2)}, {17, line2, clr(11)}, {18, line3, clr(11)}});
}

// How the scan ended, in a window or, unattended, in the log.
void outcome() {
  std::string text = stopping() ? "Scan incomplete: " + run.stopped : "Scan complete: report in ANALYSIS.RPT";
  if (unattended()) {
    logline(text.c_str(), clr(stopping() ? 2 : 13));
    return;
  }
  // Where the report is on the host; the tail of a long path.
  std::string where = run.reportbroken ? "" : dos::hostpath(SCANREPORTNAME);
  if (where.size() > 66) where = "..." + where.substr(where.size() - 63);
  if (!where.empty()) where = "host: " + where;
  notice(stopping() ? Notice::error : Notice::info,
         {{16, text.c_str(), clr(stopping() ? 2 : 13)}, {where.empty() ? 0 : 17, where.c_str(), clr(13)}},
         {18, "Press any key to continue...", clr(13)});
}

void finish() {
  if (stopping() && !run.reportbroken) {
    writef("\r\n*** Scan incomplete: %s ***\r\n", run.stopped.c_str());
  }
  if (run.report.handle > 0) {
    if (!run.reportbroken && bcommit(&run.report) != 0) reportfailed();
    if (bclose(&run.report) != 0 && !run.reportbroken) reportfailed();
  }
  // A report that could not be finished must not pass for a whole one.
  if (run.reportbroken) {
    dos::remove(run.work.c_str());
  } else if (replacefile(run.work.c_str(), SCANREPORTNAME) != 0) {
    dos::remove(run.work.c_str());
    run.reportbroken = true;
    run.stopped = "ANALYSIS.RPT could not be replaced: the old report is left as it was";
  }
  untrackworkfile(run.work.c_str());
  vclose(run.count);
  if (run.pathhandle > 0) dosclose(run.pathhandle);
  dos::remove(SCANPATHSNAME);
  untrackworkfile(SCANPATHSNAME);
  if (stopping() && unattended()) filer.exitcode = 1;
}

}  // namespace

void scanfiles() {
  run = ScanRun{};
  if (mainconfig.conftable) run.confs = selectedconfs(defaults.work.scanconfs, mainconfig.numconf);
  if (run.confs.empty()) {
    noworkmessage();
    if (unattended()) filer.exitcode = 1;
    return;
  }
  char selection[64];
  std::snprintf(selection, sizeof selection, "%s", defaults.work.scanconfs);
  trimtrail(selection, ' ');
  run.capacity = scancapacity(defaults.work.maxscanfiles);

  // Tracked before it exists: a signal between the create and the tracking
  // would leave it behind.
  trackworkfile(SCANPATHSNAME);
  run.pathhandle = createretry(SCANPATHSNAME, OPEN_RDWR | SH_DENYALL, 0);
  if (run.pathhandle < 0) {
    untrackworkfile(SCANPATHSNAME);
    if (unattended()) filer.exitcode = 1;
    return;
  }
  run.work = workname(SCANREPORTNAME);
  trackworkfile(run.work.c_str());
  if (bopenretry(run.work.c_str(), OPEN_WRITE | SH_DENYALL | OPEN_CREATE, &run.report) != 0) {
    dosclose(run.pathhandle);
    dos::remove(SCANPATHSNAME);
    untrackworkfile(SCANPATHSNAME);
    untrackworkfile(run.work.c_str());
    if (unattended()) filer.exitcode = 1;
    return;
  }
  writef("%19.19sQuorvex Duplicate/Missing File Analysis\r\n%19.19s---------------------------------------\r\n",
         "", "");
  writef("\r\n%30.30sM123456789012345678901234567890123456789\r\nConferences Included in Scan: %s\r\n", "",
         selection);

  vopen(run.capacity, sizeof(ScanRecord));
  clearscreenattr(clr(13));
  screenframe("Scan for Duplicate/Missing Files", "");
  printxycursor(19, 20, "Working, please wait (ESC to abort) ", clr(10));
  printxy(30, 22, "free memory:     K", clr(13));
  setcursor(55, 20);
  activitystart('.', 1, 32);

  if (run.capacity == 0)
    stop("no room for any file: \"Maximum number of files allowed in Scan\" is 0 on Defaults Page 2");
  if (!stopping()) scanconfiguration();
  if (!stopping()) writepathlist();
  if (!stopping()) scandisk();
  if (!stopping()) scandirs();
  if (!stopping()) compare();
  finish();
  outcome();
}
