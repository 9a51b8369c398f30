// File search, drive checks and the PATH lookup.
#include "lib/pathsearch.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/drives.h"
#include "platform/programdir.h"

FindRecord findrecord;

namespace {

struct PathListState {
  char* next = nullptr;
};
PathListState pathlist;

// find-first for ordinary files only (no directories, labels or hidden files).
bool fileexists(const std::string& path) {
  dos::FindData data{};
  if (dos::findfirst(path.c_str(), 0, &data) != 0) return false;
  dos::findclose(&data);
  return true;
}

bool endsinexe(const std::string& name) {
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return tail == ".EXE";
}

// The name as given, then (for a program) without ".EXE": the first that exists.
bool existsasprogram(const std::string& path, std::string* found) {
  if (fileexists(path)) {
    *found = path;
    return true;
  }
  if (endsinexe(path)) {
    std::string bare = path.substr(0, path.size() - 4);
    if (fileexists(bare)) {
      *found = bare;
      return true;
    }
  }
  return false;
}

// A host folder (/usr/bin) as the DOS path of the drive whose folder holds
// it; "" when no drive reaches it.
std::string dosfolder(const std::string& host) {
  int best = -1;
  size_t bestlen = 0;
  for (int d = 0; d < 26; ++d) {
    std::string root = dos::driveroot(d);
    if (root.empty()) continue;
    bool inside = root == "/" || (host.compare(0, root.size(), root) == 0 &&
                                  (host.size() == root.size() || host[root.size()] == '/'));
    if (inside && (best < 0 || root.size() > bestlen)) {
      best = d;
      bestlen = root == "/" ? 0 : root.size();
    }
  }
  if (best < 0) return "";
  std::string rest = host.substr(bestlen);
  for (char& c : rest)
    if (c == '/') c = '\\';
  if (rest.empty() || rest[0] != '\\') rest.insert(rest.begin(), '\\');
  return std::string(1, static_cast<char>('A' + best)) + ":" + rest;
}

// PATH may be written the DOS way (C:\BIN;D:\UTIL) or the host way
// (/usr/bin:/bin); a colon right after a single letter is a drive. Host
// folders become DOS paths, since every lookup goes through the drives.
void adddir(std::vector<std::string>* dirs, const std::string& dir) {
  if (dir.empty()) return;
  if (dir[0] != '/') {
    dirs->push_back(dir);
    return;
  }
  std::string folder = dosfolder(dir);
  if (!folder.empty()) dirs->push_back(folder);
}

std::vector<std::string> splitpath(const char* env) {
  std::vector<std::string> dirs;
  std::string cur;
  for (const char* p = env; *p; ++p) {
    bool drivecolon = *p == ':' && cur.size() == 1 && isalpha(static_cast<unsigned char>(cur[0]));
    if (*p == ';' || (*p == ':' && !drivecolon)) {
      adddir(&dirs, cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  adddir(&dirs, cur);
  return dirs;
}

bool store(char* name, size_t size, const std::string& value) {
  if (value.size() + 1 > size) return false;
  std::memcpy(name, value.c_str(), value.size() + 1);
  return true;
}

}  // namespace

std::string dospathof(const std::string& host) { return dosfolder(host); }

int findfile(const char* path) {
  dos::FindData data{};
  if (dos::findfirst(path, 0x1F, &data) != 0) return -1;
  dos::findclose(&data);
  findrecord.attrib = data.attrib;
  findrecord.time = data.time;
  findrecord.date = data.date;
  findrecord.size = data.size;
  std::memcpy(findrecord.name, data.name, sizeof findrecord.name);
  findrecord.name[12] = '\0';
  return data.attrib;
}

int validdrive(int letter) {
  int drive = toupper(letter) - 'A';
  if (drive < 0 || drive >= 26) return 0;
  return dos::validdrive(drive + 1) ? 1 : 0;
}

char* nextpathdir(char* list) {
  char* start = list ? list : pathlist.next;
  if (!start) return nullptr;
  char* semi = std::strchr(start, ';');
  if (semi) {
    *semi = '\0';
    pathlist.next = semi + 1;
  } else {
    pathlist.next = nullptr;
  }
  return start;
}

int findonpath(char* name, size_t size) {
  if (size == 0) return -1;
  std::string wanted = name;
  std::string found;
  if (!wanted.empty()) {
    if (existsasprogram(wanted, &found)) return store(name, size, found) ? 0 : -1;
    const char* env = std::getenv("PATH");
    for (const std::string& dir : splitpath(env ? env : "")) {
      std::string full = dir;
      if (full.back() != '\\' && full.back() != '/') full += '\\';
      full += wanted;
      if (existsasprogram(full, &found) && store(name, size, found)) return 0;
    }
    // A sibling program installed beside this one, in a folder no drive
    // reaches (the build folder of make demo): its bare name, which exec
    // looks up there.
    if (endsinexe(wanted) && wanted.find_first_of("\\/:") == std::string::npos &&
        (!proc::besideprogram(wanted.c_str()).empty() ||
         !proc::besideprogram(wanted.substr(0, wanted.size() - 4).c_str()).empty()))
      return store(name, size, wanted) ? 0 : -1;
  }
  name[0] = '\0';
  return -1;
}
