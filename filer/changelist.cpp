// The change list "changed.lst": writing its lines while a run works,
// reading them back whole, the DIR file backups it names, undoing a run from
// its last line to its first, and the message log the runs write to.
#include "filer/changelist.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "filer/defaults.h"
#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/keyboard.h"
#include "lib/msgbox.h"
#include "lib/screen.h"
#include "platform/dosfs.h"
#include "platform/terminal.h"

ChangeListState changelist;
LogState processlog;

namespace {

constexpr int LOGLEFT = 1, LOGRIGHT = 78, LOGTOP = 5, LOGBOTTOM = 19;

bool startswith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// DOS names: one file under any spelling of its path.
bool samepath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i] == '/' ? '\\' : char(toupper(static_cast<unsigned char>(a[i])));
    char y = b[i] == '/' ? '\\' : char(toupper(static_cast<unsigned char>(b[i])));
    if (x != y) return false;
  }
  return true;
}

// The text after the last separator, or after the drive colon.
std::string basepart(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; p++)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  return base;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(toupper(static_cast<unsigned char>(c)));
  return s;
}

// The lines of the list text, each without its line end.
void splitlines(const std::string& data, std::vector<std::string>* lines) {
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
    start = end + 1;
  }
}

// The lines of the open stream, its position kept.
bool streamlines(FILE* f, std::vector<std::string>* lines) {
  long pos = std::ftell(f);
  if (pos < 0 || std::fflush(f) != 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  std::string data;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  std::clearerr(f);
  std::fseek(f, pos, SEEK_SET);
  splitlines(data, lines);
  return true;
}

// The lines of the list as it stands: the open stream, else the file.
void currentlines(std::vector<std::string>* lines) {
  if (changelist.stream && streamlines(changelist.stream, lines)) return;
  readchangelines(lines);
}

void logf(int attr, const char* format, const char* a, const char* b = "") {
  char text[600];
  std::snprintf(text, sizeof text, format, a, b);
  logline(text, attr);
}

// An undo record: "== from to to" or "=+ from to to".
bool parsemove(const std::string& line, std::string* from, std::string* to) {
  if (line.size() < 4) return false;
  std::string rest = line.substr(3);
  size_t blank = rest.find(' ');
  if (blank == std::string::npos || rest.compare(blank, 4, " to ") != 0) return false;
  *from = rest.substr(0, blank);
  *to = rest.substr(blank + 4);
  return !from->empty() && !to->empty();
}

bool fileexists(const std::string& path) {
  int attr = dos::getattr(path.c_str());
  return attr >= 0 && !(attr & dos::A_DIR);
}

long filesize(const std::string& path) {
  int h = dos::open(path.c_str(), OPEN_READ | SH_DENYNONE);
  if (h < 0) return -1;
  long size = dos::filelength(h);
  dos::close(h);
  return size;
}

}  // namespace

// ---- writing ----

int openchangelist() {
  closechangelist();
  changelist.stream = fopenretry(CHANGELISTNAME, "w+b");
  return changelist.stream ? 0 : -1;
}

void closechangelist() {
  if (!changelist.stream) return;
  std::fclose(changelist.stream);
  changelist.stream = nullptr;
}

int addchangeline(const char* text) {
  if (!changelist.stream) return -1;
  // Text mode on DOS: the list's lines end CR LF on disk.
  std::fprintf(changelist.stream, "%s\r\n", text);
  std::fflush(changelist.stream);
  return streamcheck(changelist.stream) == 0 ? 0 : -1;
}

int addnoundomark() { return addchangeline(NOUNDOMARK); }

int addchangeddir(const char* path, int sort, const char* description) {
  char line[300];
  bool upload = description && std::strstr(description, " upload");
  std::snprintf(line, sizeof line, "%s %s%d", path, upload ? " *nc* " : "", sort);
  return addchangeline(line);
}

bool changelisted(const char* path) {
  std::vector<std::string> lines;
  currentlines(&lines);
  ChangedDir d;
  for (const std::string& l : lines)
    if (parsechangeddir(l, &d) && samepath(d.path, path)) return true;
  return false;
}

// ---- reading ----

int readchangelines(std::vector<std::string>* lines) {
  lines->clear();
  if (!fileexists(CHANGELISTNAME)) return -1;
  int h = openretry(CHANGELISTNAME, OPEN_READ | SH_DENYNONE);
  if (h < 0) return -1;
  std::string data;
  char buffer[4096];
  for (;;) {
    int n = readretry(h, buffer, sizeof buffer);
    if (n <= 0) break;
    data.append(buffer, size_t(n));
    if (n < int(sizeof buffer)) break;
  }
  dosclose(h);
  splitlines(data, lines);
  return 0;
}

bool parsechangeddir(const std::string& line, ChangedDir* dir) {
  if (line.empty() || line[0] == '-' || line[0] == '=' || line[0] == ' ') return false;
  size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  char last = line.back();
  if (last < '0' || last > '9') return false;
  dir->path = line.substr(0, blank);
  dir->sort = last - '0';
  dir->nocolor = line.find("*nc*", blank) != std::string::npos;
  return true;
}

int readchangeddirs(std::vector<ChangedDir>* dirs, bool* noundo) {
  dirs->clear();
  if (noundo) *noundo = false;
  std::vector<std::string> lines;
  if (readchangelines(&lines) != 0) return -1;
  if (noundo && !lines.empty() && startswith(lines[0], "=!")) *noundo = true;
  ChangedDir d;
  for (const std::string& l : lines)
    if (parsechangeddir(l, &d)) dirs->push_back(d);
  return 0;
}

// ---- backups ----

std::string backupname(const char* path, int ordinal) {
  char dir[64];
  std::snprintf(dir, sizeof dir, "%s", defaults.work.backupdir);
  trimtrail(dir, ' ');
  addslash(dir, sizeof dir);
  char extension[8];
  if (ordinal <= 0)
    std::snprintf(extension, sizeof extension, ".BAK");
  else if (ordinal < 100)
    std::snprintf(extension, sizeof extension, ".B%02d", ordinal);
  else
    std::snprintf(extension, sizeof extension, ".%03d", ordinal % 1000);
  return std::string(dir) + basepart(path) + extension;
}

std::vector<std::string> backupnames(const std::vector<ChangedDir>& dirs) {
  std::vector<std::string> names;
  std::map<std::string, std::vector<std::string>> byname;
  for (const ChangedDir& d : dirs) {
    std::vector<std::string>& seen = byname[upper(basepart(d.path.c_str()))];
    size_t i = 0;
    while (i < seen.size() && !samepath(seen[i], d.path)) i++;
    if (i == seen.size()) seen.push_back(d.path);
    names.push_back(backupname(d.path.c_str(), int(i)));
  }
  return names;
}

int backupdirfile(const char* path, int sort, const char* description) {
  // Outside a run (a pass that did not open the list itself) the line is
  // added to the list as it stands.
  bool opened = false;
  if (!changelist.stream) {
    changelist.stream = fopenretry(CHANGELISTNAME, fileexists(CHANGELISTNAME) ? "r+b" : "w+b");
    if (!changelist.stream) return -1;
    std::fseek(changelist.stream, 0, SEEK_END);
    opened = true;
  }
  int result = 0;
  std::vector<std::string> lines;
  currentlines(&lines);
  std::vector<ChangedDir> dirs;
  ChangedDir d;
  bool listed = false;
  for (const std::string& l : lines) {
    if (!parsechangeddir(l, &d)) continue;
    listed = listed || samepath(d.path, path);
    dirs.push_back(d);
  }
  if (!listed) {
    logf(clr(10), "Backing up: %s", path);
    char dir[64];
    std::snprintf(dir, sizeof dir, "%s", defaults.work.backupdir);
    trimtrail(dir, ' ');
    if (dir[0] && checkpath(dir, PATH_DIREXISTS, 0) != 0) {
      result = -1;
    } else {
      // Named as undo will name it: by its place among the list's DIR files.
      dirs.push_back(ChangedDir{path, sort, false});
      std::string backup = backupnames(dirs).back();
      if (copyfile(path, backup.c_str(), 0) != COPY_OK || addchangeddir(path, sort, description) != 0)
        result = -1;
    }
  }
  if (opened) closechangelist();
  return result;
}

// ---- undo ----

int restorechanges() {
  std::vector<std::string> lines;
  if (readchangelines(&lines) != 0) return -1;
  clearwindow(2, 3, 78, 3, clr(10));
  printxy(2, 3, "Restoring files from backup", clr(10));
  if (!lines.empty() && startswith(lines[0], "=!")) {
    logline("Nothing to undo: the last run made no backups", clr(13));
    return -1;
  }
  std::vector<ChangedDir> dirs;
  std::vector<size_t> dirline(lines.size(), size_t(-1));
  ChangedDir d;
  for (size_t i = 0; i < lines.size(); i++) {
    if (!parsechangeddir(lines[i], &d)) continue;
    dirline[i] = dirs.size();
    dirs.push_back(d);
  }
  std::vector<std::string> backups = backupnames(dirs);
  // Last change first: a file renamed and then moved comes back to its
  // first name.
  for (size_t k = lines.size(); k-- > 0;) {
    const std::string& line = lines[k];
    if (line.empty() || line[0] == '-') continue;
    if (line[0] == '=') {
      std::string from, to;
      if (!parsemove(line, &from, &to)) continue;
      if (line[1] == '+') {
        logf(clr(13), "Removed   : %s - copy remains at %s", to.c_str(), from.c_str());
        if (fileexists(to)) dos::remove(to.c_str());
      } else {
        logf(clr(13), "Move Back : %s from %s", from.c_str(), to.c_str());
        if (!fileexists(to)) continue;  // undone before: nothing to move
        // The 0-byte file a move off line left in its place.
        if (fileexists(from) && filesize(from) == 0) dos::remove(from.c_str());
        movefile(to.c_str(), from.c_str());
      }
      continue;
    }
    if (dirline[k] == size_t(-1)) continue;
    const ChangedDir& c = dirs[dirline[k]];
    logf(clr(13), "Restoring : %s from backup", c.path.c_str());
    const std::string& backup = backups[dirline[k]];
    if (!fileexists(backup) || copyfile(backup.c_str(), c.path.c_str(), 0) != COPY_OK)
      logf(clr(2), "Unchanged : unable to restore %s from %s", c.path.c_str(), backup.c_str());
  }
  return 0;
}

void undochanges() {
  processlog.linecount = 0;
  processlog.continuous = defaults.work.nonstop != 0;
  processlog.abort = false;
  msgblock = MsgBox{};
  msgblock.promptrow = 20;
  msgblock.prompttext = "Do you want to UNDO the last changes made";
  msgblock.answer[0] = 'N';
  msgblock.allowed = cs_yesno;
  msgblock.savescreen = 1;
  msgblock.autosize = 1;
  msgbox();
  if (fieldexit == 5 || msgblock.answer[0] != 'Y') return;
  drawlogwindow();
  if (restorechanges() != 0 && !fileexists(CHANGELISTNAME))
    logline("Nothing to undo: no change list", clr(13));
  processlog.linecount = 99;
  logline("", clr(13));
}

// ---- the log ----

void setloglinecount(int count) { processlog.linecount = count; }

void drawlogwindow() {
  clearwindow(1, 2, 78, 23, clr(0));
  char rule[79];
  std::memset(rule, 0xC4, 78);
  rule[78] = 0;
  printxy(1, 4, rule, clr(13));
  printxy(1, 20, rule, clr(13));
}

void logstatus(const char* text) {
  clearwindow(2, LOGBOTTOM, 45, LOGBOTTOM, clr(13));
  if (!text[0]) return;
  printxy(2, LOGBOTTOM, text, clr(13));
  setcursor(2 + int(std::strlen(text)) + 1, LOGBOTTOM);
}

void logline(const char* text, int attr) {
  processlog.linecount++;
  // An unattended run has nobody to press a key.
  if (!processlog.continuous && !filer.batchmode && processlog.linecount >= 15) {
    printxy(2, LOGBOTTOM, "press any key to continue", clr(20));
    if (processlog.linecount != 100) printxy(28, LOGBOTTOM, "(C = continuous)", clr(20));
    int ext = 0;
    int key = getkey(&ext, lib.clockon);
    if (!ext && key == 27) processlog.abort = true;
    if (!ext && toupper(key) == 'C') processlog.continuous = true;
    processlog.linecount = 0;
    clearwindow(2, LOGBOTTOM, 45, LOGBOTTOM, clr(13));
  }
  char line[LOGRIGHT - 1];
  std::snprintf(line, sizeof line, "%s", text ? text : "");
  printxy(2, LOGBOTTOM, line, attr);
  scrollwindow(LOGLEFT, LOGTOP, LOGRIGHT, LOGBOTTOM, clr(13));
  setcursor(2, LOGBOTTOM);
  if (filer.batchmode && text && text[0]) term::batchlog(text);
}
