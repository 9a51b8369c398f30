// The DIR file editor's preparation steps (verification against the disk,
// unlisted disk files) and the steps it applies to the line store.
#include "filer/direditor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/datafile.h"
#include "config/listfileio.h"
#include "filer/activity.h"
#include "filer/boardcheck.h"
#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/fileutil.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

DirEditorState direditor;

namespace {

// DLPATH.LST while a verification of all download paths runs.
BufFile dlpaths{};

// The attached subdirectory with its trailing blanks cut and a "\" added;
// empty when there is none.
void subdirpath(char* dest, size_t size, const char* subdir) {
  copystring(dest, size, subdir ? subdir : "");
  trimtrail(dest, ' ');
  addslash(dest, size);
}

// A line inserted or deleted moves the lines below it; the range of newly
// typed bars must keep naming the same lines for processing.
void shiftbars(uint32_t at, bool inserted) {
  if (direditor.barfirst == 0xFFFF) return;
  for (uint16_t* bar : {&direditor.barfirst, &direditor.barlast}) {
    if (inserted && *bar >= at && *bar < 0xFFFE) ++*bar;
    if (!inserted && *bar > at) --*bar;
  }
}

// The files of the folders a verification looks in, each folder read once
// per run: a listing of 25,000 entries checked against a folder of 20,000
// files must not read the folder again for every entry, least of all for
// the entries whose file is missing.
std::unordered_map<std::string, std::unordered_map<std::string, dos::FindData>> folders;

const std::unordered_map<std::string, dos::FindData>& folderfiles(const std::string& folder) {
  auto it = folders.find(folder);
  if (it != folders.end()) return it->second;
  auto& files = folders[folder];
  dos::FindData fd{};
  std::string pattern = folder + "*.*";
  // Sorted by name: of two host spellings of one name the first is the one
  // a search for the name finds.
  for (int rc = dos::findfirst(pattern.c_str(), 0x1F, &fd); rc == 0; rc = dos::findnext(&fd))
    files.emplace(fd.name, fd);
  return files;
}

// A plain 8.3 name, which the folder's list answers for; anything else
// (wildcards, odd characters) is searched for as before.
bool plainname(const char* name) {
  const char* dot = strchr(name, '.');
  size_t base = dot ? size_t(dot - name) : strlen(name);
  size_t ext = dot ? strlen(dot + 1) : 0;
  if (base < 1 || base > 8 || ext > 3 || (dot && ext == 0)) return false;
  for (const char* c = name; *c; c++) {
    unsigned char u = static_cast<unsigned char>(*c);
    if (c == dot) continue;
    if (!(isalnum(u) || (u >= 128) || strchr("!#$%&'()-@^_`{}~", u))) return false;
  }
  return true;
}

// Whether folder (with its separator) holds the file; findrecord describes
// it when it does.
bool folderholds(const char* folder, const char* name) {
  if (!plainname(name)) {
    std::string path = std::string(folder) + name;
    return findfile(path.c_str()) >= 0;
  }
  std::string key = name;
  for (char& c : key) c = char(toupper(static_cast<unsigned char>(c)));
  const auto& files = folderfiles(folder);
  auto it = files.find(key);
  if (it == files.end()) return false;
  const dos::FindData& fd = it->second;
  findrecord.attrib = fd.attrib;
  findrecord.time = fd.time;
  findrecord.date = fd.date;
  findrecord.size = fd.size;
  memcpy(findrecord.name, fd.name, sizeof findrecord.name);
  findrecord.name[12] = '\0';
  return true;
}

// The download folders of the open DLPATH.LST, each ending in a backslash.
std::vector<std::string> dlfolders() {
  std::vector<std::string> lines, folders;
  readdlpaths(&dlpaths, &lines);
  for (const std::string& line : lines)
    if (!line.empty()) folders.push_back(dlfolder(line));
  return folders;
}

}  // namespace

int searchdlpaths(const char* filename) {
  if (dlpaths.handle <= 0 || brewind(&dlpaths) != 0) return 0xFF;
  for (const std::string& folder : dlfolders()) {
    std::string path = folder + filename;
    int attr = findfile(path.c_str());
    if (attr >= 0) {
      copystring(direditor.foundpath, sizeof direditor.foundpath, path.c_str());
      return attr & 0xFF;
    }
  }
  return 0xFF;
}

int verifydirfiles(char mode, const char* subdir, const char* dlpathlist) {
  // The download paths, read once.
  std::vector<std::string> paths;
  if (mode == 'A') {
    if (notregular(dlpathlist) || bopenretry(dlpathlist ? dlpathlist : "", OPEN_READ | SH_DENYNONE, &dlpaths) != 0)
      return -1;
    paths = dlfolders();
    bclose(&dlpaths);
  }
  folders.clear();
  char dir[100];
  subdirpath(dir, sizeof dir, subdir);
  DirLine rec;
  for (uint32_t i = 0; i < filer.linecount; i++) {
    activitystep();
    if (vread(i, &rec) != 0 || rec.kind != LINE_FILE) continue;
    DirFileEntry& f = rec.file;
    // Without an attached subdirectory only the download paths count.
    bool found = dir[0] && folderholds(dir, f.name);
    for (size_t k = 0; !found && k < paths.size(); k++) {
      found = folderholds(paths[k].c_str(), f.name);
      if (found) snprintf(direditor.foundpath, sizeof direditor.foundpath, "%s%s", paths[k].c_str(), f.name);
    }
    if (!found) {
      f.diskstatus = DISK_MISSING;
    } else {
      f.size = int64_t(findrecord.size);
      if (f.origdate == DATE_OFFLINE) {
        // A 0-byte file is the placeholder of an entry kept off line.
        if (findrecord.size > 0) f.origdate = f.date = findrecord.date;
      } else {
        f.origdate = findrecord.date;
        if (defaults.work.updatefiledate) f.date = findrecord.date;
      }
    }
    vwrite(i, &rec);
  }
  folders.clear();
  return 0;
}

bool findlisted(const char* filename) {
  DirLine rec;
  for (uint32_t i = 0; i < filer.linecount; i++)
    if (vread(i, &rec) == 0 && rec.kind == LINE_FILE && strcmp(rec.file.name, filename) == 0)
      return true;
  return false;
}

int addunlisted(const char* subdir, int conf, int dir) {
  char pattern[100];
  subdirpath(pattern, sizeof pattern, subdir);
  // No directory: the pattern would list the current directory instead.
  if (!pattern[0]) return 0;
  size_t len = strlen(pattern);
  snprintf(pattern + len, sizeof pattern - len, "*.*");
  // The names listed, gathered once: a lookup per disk file must not read
  // the whole store again.
  std::unordered_set<std::string> listed;
  DirLine rec;
  for (uint32_t i = 0; i < filer.linecount; i++)
    if (vread(i, &rec) == 0 && rec.kind == LINE_FILE) listed.insert(rec.file.name);
  dos::FindData fd{};
  for (int rc = dos::findfirst(pattern, 0, &fd); rc == 0; rc = dos::findnext(&fd)) {
    activitystep();
    if (listed.count(fd.name)) continue;
    memset(&rec, 0, sizeof rec);
    rec.kind = LINE_FILE;
    DirFileEntry& f = rec.file;
    f.diskstatus = DISK_UNLISTED;
    copystring(f.origname, sizeof f.origname, fd.name);
    copystring(f.name, sizeof f.name, fd.name);
    f.size = int64_t(fd.size);
    f.origdate = f.date = fd.date;
    f.conf = uint8_t(conf);
    f.dir = uint16_t(dir);
    f.mark = MARK_NONE;
    if (vstore(filer.linecount, &rec) != 0) {
      dos::findclose(&fd);
      storefailed(subdir);
      return -1;
    }
    filer.linecount++;
  }
  return 0;
}

void insertline(uint32_t index) {
  char prefill = ask({{18, "Insert Text Line", clr(2)}}, 20, "Prefill with File, Size, Date & Description guidelines",
                     'N', cs_yesno);
  DirLine rec;
  memset(&rec, 0, sizeof rec);
  rec.kind = LINE_TEXT;
  if (prefill == 'Y')
    copystring(rec.plain.text, sizeof rec.plain.text,
             "\xB3\xFA" "filename" "\xFA\xB3 \xB3\xFA" "size" "\xFA\xB3  \xB3\xFA" "date" "\xFA\xB3  \xB3"
             "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA" "description for this file"
             "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xB3");
  if (vinsert(&rec, index + 1, filer.linecount) == 0) {
    filer.linecount++;
    shiftbars(index + 1, true);
  }
}

void deleteline(uint32_t index) {
  if (index >= filer.linecount) return;
  vdelete(index, filer.linecount);
  filer.linecount--;
  shiftbars(index, false);
}

void filetotext(uint32_t index) {
  DirLine rec;
  if (vread(index, &rec) != 0 || rec.kind != LINE_FILE) return;
  char text[256];
  formatdirline(rec, text);
  memset(&rec, 0, sizeof rec);
  rec.kind = LINE_TEXT;
  copystring(rec.plain.text, sizeof rec.plain.text, text);
  vwrite(index, &rec);
}

void texttofile(uint32_t index, int conf, int dir) {
  DirLine rec;
  if (vread(index, &rec) != 0 || (rec.kind != LINE_TEXT && rec.kind != LINE_SECONDARY)) return;
  char text[DIRLINE_TEXTSIZE];
  copystring(text, sizeof text, rec.kind == LINE_TEXT ? rec.plain.text : rec.secondary.text);
  // A fresh reader: the line is judged on its own, as the first of a file.
  DirLineReader reader;
  reader.conf = conf;
  reader.dir = dir;
  DirLine entry;
  classifydirline(reader, text, 0, &entry);
  if (entry.kind != LINE_FILE) return;
  entry.file.diskstatus = DISK_LISTED;
  entry.file.mark = MARK_NONE;
  entry.file.lineno = 0;
  vwrite(index, &entry);
}

int checkconf(int number) {
  if (number >= 0 && number <= mainconfig.numconf) return 0;
  beep();
  char range[64];
  snprintf(range, sizeof range, "Valid conference numbers range from 0 to %d.", mainconfig.numconf);
  notice(Notice::error, {{16, range, clr(13)}, {18, "Also an `X' may be entered to move a file OFF-LINE.", clr(13)}});
  return -1;
}

int checkdir(int conf, int number) {
  char range[72];
  int highest = 0;
  if (conf == OFFLINE_CONF) {
    // The off-line directory is DIR 0 and nothing else.
    snprintf(range, sizeof range, "The OFF-LINE directory has DIR number 0 only.");
  } else {
    if (conf >= 0 && size_t(conf) < filer.dircount.size()) highest = filer.dircount[size_t(conf)];
    bool privateonly = mainconfig.conftable && conf >= 0 && conf <= mainconfig.numconf &&
                       mainconfig.conftable[conf].privuploads;
    if (!privateonly) highest++;
    snprintf(range, sizeof range, "Valid DIR numbers for conference %d range from 0 to %d.", conf,
             highest);
  }
  if (number >= 0 && number <= highest) return 0;
  beep();
  notice(Notice::error, {{18, range, clr(13)}});
  return -1;
}
