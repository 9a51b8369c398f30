// The change list "changed.lst": writing its lines while a run works and
// reading them back whole.
#include "filer/changelist.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "config/listfileio.h"
#include "lib/fileio.h"
#include "platform/dosfs.h"
#include "platform/textutil.h"

ChangeListState changelist;

namespace {

bool startswith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The text after the last separator, or after the drive colon.
std::string basepart(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; p++)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  return base;
}

// The lines of the list file as the suite reads every list, each without
// its line end (CR LF, LF or CR); ended tells whether the last one had one.
int readlistlines(std::vector<std::string>* lines, bool* ended) {
  BufFile f{};
  if (bopenretry(CHANGELISTNAME, OPEN_READ | SH_DENYNONE, &f) != 0) return -1;
  std::string line;
  while (readwholeline(&f, &line) == 0) lines->push_back(line);
  uint8_t last = '\n';
  if (bseek(&f, -1, 2) >= 0 && bread(&last, 1, &f) != 1) last = '\n';
  *ended = last == '\r' || last == '\n';
  bclose(&f);
  return 0;
}

// The lines of the list as it stands: the open list writes straight to the
// file, so the file is the list.
void currentlines(std::vector<std::string>* lines) { readchangelines(lines); }

// The form of a path samedospath compares.
std::string pathkey(const std::string& path) {
  std::string k = path;
  for (char& c : k) c = c == '/' ? '\\' : char(toupper(static_cast<unsigned char>(c)));
  return k;
}

void indexline(const std::string& line) {
  ChangedDir d;
  if (!parsechangeddir(line, &d)) return;
  if (!changelist.listed.insert(pathkey(d.path)).second) return;
  changelist.byname[basenamekey(d.path.c_str())].push_back(d.path);
}

// The index of the held list, built from its text once.
void ensureindex() {
  if (changelist.indexed || changelist.handle < 0) return;
  changelist.listed.clear();
  changelist.byname.clear();
  std::vector<std::string> lines;
  currentlines(&lines);
  for (const std::string& l : lines) indexline(l);
  changelist.indexed = true;
}

void dropindex() {
  changelist.indexed = false;
  changelist.listed.clear();
  changelist.byname.clear();
}

bool fileexists(const std::string& path) {
  int attr = dos::getattr(path.c_str());
  return attr >= 0 && !(attr & dos::A_DIR);
}

// ---- writing ----

// Held deny-write from here to closechangelist: readers may look, a second
// run meets a sharing violation and the retry policy. An existing list is
// emptied only once it is held.
int openlist(bool empty) {
  closechangelist();
  if (!fileexists(CHANGELISTNAME)) {
    int h = dos::create(CHANGELISTNAME, 0);
    if (h >= 0) dos::close(h);
  }
  int h = openretry(CHANGELISTNAME, OPEN_RDWR | SH_DENYWRITE);
  if (h < 0) return -1;
  bool ok = empty ? dosseek(h, 0, 0) == 0 && dos::truncate(h) == 0 && dos::commit(h) == 0 : dosseek(h, 0, 2) >= 0;
  if (!ok) {
    doserror();
    retrygiveup(CHANGELISTNAME, "Writing");
    dosclose(h);
    return -1;
  }
  if (empty) dos::commitdir(CHANGELISTNAME);
  changelist.handle = h;
  dropindex();
  if (empty) changelist.indexed = true;
  return 0;
}

}  // namespace

bool samedospath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i] == '/' ? '\\' : char(toupper(static_cast<unsigned char>(a[i])));
    char y = b[i] == '/' ? '\\' : char(toupper(static_cast<unsigned char>(b[i])));
    if (x != y) return false;
  }
  return true;
}

std::string dosbasename(const char* path) { return basepart(path); }

std::string basenamekey(const char* path) { return upper(basepart(path)); }

int openchangelist(bool processing) {
  if (openlist(true) != 0) return -1;
  if (processing && addchangeline(RUNSTARTMARK) != 0) {
    closechangelist();
    return -1;
  }
  return 0;
}

int holdchangelist() {
  if (changelist.handle >= 0) return 0;
  return openlist(false);
}

void closechangelist() {
  if (changelist.handle < 0) return;
  dosclose(changelist.handle);
  changelist.handle = -1;
  dropindex();
}

// Text mode on DOS: the list's lines end CR LF on disk. The lines are on
// the disk before the changes they record are made.
int addchangelines(const std::vector<std::string>& texts) {
  if (changelist.handle < 0) return -1;
  if (texts.empty()) return 0;
  std::string data;
  for (const std::string& t : texts) data += t + "\r\n";
  if (writeretry(changelist.handle, data.data(), unsigned(data.size())) != 0) {
    dropindex();
    return -1;
  }
  if (changelist.indexed)
    for (const std::string& t : texts) indexline(t);
  if (dos::commit(changelist.handle) != 0) {
    doserror();
    retrygiveup(CHANGELISTNAME, "Writing");
    return -1;
  }
  return 0;
}

int addchangeline(const char* text) { return addchangelines({std::string(text)}); }

int markcomplete() { return addchangeline(RUNENDMARK); }

int addnoundomark() { return addchangeline(NOUNDOMARK); }

std::string changeddirline(const char* path, int sort, const char* description) {
  char line[300];
  bool upload = description && std::strstr(description, " upload");
  std::snprintf(line, sizeof line, "%s %s%d", path, upload ? " *nc* " : "", sort);
  return line;
}

int addchangeddir(const char* path, int sort, const char* description) {
  return addchangeline(changeddirline(path, sort, description).c_str());
}

bool changelisted(const char* path) {
  ensureindex();
  if (changelist.indexed) return changelist.listed.count(pathkey(path)) != 0;
  std::vector<std::string> lines;
  currentlines(&lines);
  ChangedDir d;
  for (const std::string& l : lines)
    if (parsechangeddir(l, &d) && samedospath(d.path, path)) return true;
  return false;
}

// ---- reading ----

int readchangelines(std::vector<std::string>* lines, bool wholeonly) {
  lines->clear();
  if (!fileexists(CHANGELISTNAME)) return -1;
  bool ended = true;
  if (readlistlines(lines, &ended) != 0) return -1;
  // A last line without its end was being written when the run stopped.
  if (wholeonly && !ended && !lines->empty()) lines->pop_back();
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


// ---- the index backups go by ----

int changelistordinal(const char* path) {
  ensureindex();
  return int(changelist.byname[basenamekey(path)].size());
}

void notechangeddir(const std::string& line) { indexline(line); }
