// Directory entries as DOS shows them: find first/next with upper-case 8.3
// names and FCB-style wildcards, attributes from the host mode, packed
// dates and times, and free space in clusters.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/doserrors.h"
#include "platform/dosfs.h"
#include "platform/drives.h"

namespace dos {
namespace {

// Like DOS, a search needs no closing: the last few searches are kept and
// the oldest is reused, so a caller that stops early leaks nothing.
constexpr int NSEARCHES = 8;
struct Search {
  uint32_t generation = 0;
  uint64_t lastuse = 0;
  std::vector<FindData> left;
  size_t next = 0;
};
struct SearchTable {
  Search slot[NSEARCHES];
  uint32_t generation = 0;
  uint64_t clock = 0;
};
SearchTable searches;

void* encode(int slot, uint32_t generation) {
  return reinterpret_cast<void*>((static_cast<uintptr_t>(generation) << 8) | static_cast<uintptr_t>(slot + 1));
}
Search* decode(void* state) {
  auto v = reinterpret_cast<uintptr_t>(state);
  int slot = static_cast<int>(v & 0xFF) - 1;
  if (slot < 0 || slot >= NSEARCHES) return nullptr;
  Search* s = &searches.slot[slot];
  return s->generation == static_cast<uint32_t>(v >> 8) && s->generation != 0 ? s : nullptr;
}

// ASCII upper case, as DOS folds names; inline, as it runs for every
// character of every entry of a folder.
inline char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool dosnamechar(unsigned char c) {
  return std::isalnum(c) || (c < 128 && std::strchr("!#$%&'()-@^_`{}~", c) && c != 0);
}

// An 8.3 name: 1-8 name characters, then optionally a dot and 1-3 more.
bool valid83(const char* name) {
  const char* dot = std::strchr(name, '.');
  size_t base = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
  if (base < 1 || base > 8) return false;
  for (size_t i = 0; i < base; ++i)
    if (!dosnamechar(static_cast<unsigned char>(name[i]))) return false;
  if (!dot) return true;
  size_t ext = std::strlen(dot + 1);
  if (ext < 1 || ext > 3) return false;
  for (size_t i = 1; i <= ext; ++i)
    if (!dosnamechar(static_cast<unsigned char>(dot[i]))) return false;
  return true;
}

// The 11-character FCB form: name and extension blank-padded, a "*" filling
// the rest of its part with "?", characters after it ignored.
void fcbform(const char* name, char out[11]) {
  std::memset(out, ' ', 11);
  const char* p = name;
  for (int part = 0; part < 2; ++part) {
    int width = part == 0 ? 8 : 3;
    char* dest = out + (part == 0 ? 0 : 8);
    int n = 0;
    while (*p && *p != '.') {
      if (*p == '*') {
        while (n < width) dest[n++] = '?';
      } else if (n < width) {
        dest[n++] = upper(*p);
      }
      ++p;
    }
    if (*p == '.') ++p;
  }
}

bool fcbmatch(const char pattern[11], const char name[11]) {
  for (int i = 0; i < 11; ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

uint8_t attributesof(const struct stat& st) {
  uint8_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= A_DIR;
  else a |= A_ARCH;
  if (!(st.st_mode & S_IWUSR)) a |= A_RDONLY;
  return a;
}

void fillentry(const char* name, const struct stat& st, FindData* out) {
  std::memset(out->name, 0, sizeof out->name);
  for (size_t i = 0; name[i] && i < 12; ++i)
    out->name[i] = upper(name[i]);
  out->attrib = attributesof(st);
  packtime(st.st_mtime, &out->date, &out->time);
  out->size = S_ISDIR(st.st_mode) || st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
  out->state = nullptr;
}

}  // namespace

int findfirst(const char* spec, int attributes, FindData* out) {
  out->state = nullptr;
  std::string s = spec ? spec : "";
  size_t cut = s.find_last_of("\\/:");
  std::string dir = cut == std::string::npos ? "" : s.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? s : s.substr(cut + 1);
  // "C:\DATA\" names the folder itself; "\" alone is the root.
  if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/') && dir[dir.size() - 2] != ':') dir.pop_back();
  Resolved r = resolve(dir.empty() ? "." : dir.c_str());
  if (!r.valid) return fail(3, 3);
  struct stat dst;
  if (::stat(r.host.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return fail(3, 3);
  if (pattern.empty() || attributes == A_LABEL) return fail(18, 3);
  // A name without wildcards that the host spells as given, or in upper or
  // lower case, is found without reading the folder: checking every entry
  // of a large listing would otherwise read the whole folder for each.
  if (pattern.find_first_of("?*") == std::string::npos && valid83(pattern.c_str())) {
    std::string upper = pattern, lower = pattern;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string* name : {&pattern, &upper, &lower}) {
      struct stat st;
      if (::stat(((r.host == "/" ? "/" : r.host + "/") + *name).c_str(), &st) != 0) continue;
      FindData fd;
      fillentry(name->c_str(), st, &fd);
      if (fd.attrib & ~attributes & (A_HIDDEN | A_SYSTEM | A_DIR)) break;  // another spelling may fit
      *out = fd;
      return 0;
    }
  }
  char want[11];
  fcbform(pattern.c_str(), want);

  std::vector<FindData> found;
  if (DIR* d = ::opendir(r.host.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (!valid83(e->d_name)) continue;
      char have[11];
      fcbform(e->d_name, have);
      if (!fcbmatch(want, have)) continue;
      // Relative to the open folder: no path to build and walk for each of
      // a large folder's entries.
      struct stat st;
      if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue;
      FindData fd;
      fillentry(e->d_name, st, &fd);
      // Hidden, system and folder entries only when asked for.
      if (fd.attrib & ~attributes & (A_HIDDEN | A_SYSTEM | A_DIR)) continue;
      found.push_back(fd);
    }
    ::closedir(d);
  }
  if (found.empty()) return fail(18, 3);
  std::sort(found.begin(), found.end(),
            [](const FindData& a, const FindData& b) { return std::strcmp(a.name, b.name) < 0; });
  *out = found[0];
  if (found.size() > 1) {
    int victim = 0;
    for (int i = 1; i < NSEARCHES; ++i)
      if (searches.slot[i].lastuse < searches.slot[victim].lastuse) victim = i;
    Search& sr = searches.slot[victim];
    sr.generation = ++searches.generation & 0xFFFFFF;
    if (sr.generation == 0) sr.generation = ++searches.generation & 0xFFFFFF;
    sr.lastuse = ++searches.clock;
    sr.left = std::move(found);
    sr.next = 1;
    out->state = encode(victim, sr.generation);
  }
  return 0;
}

int findnext(FindData* data) {
  Search* s = decode(data->state);
  if (!s || s->next >= s->left.size()) {
    findclose(data);
    return fail(18, 3);
  }
  void* state = data->state;
  *data = s->left[s->next++];
  s->lastuse = ++searches.clock;
  data->state = state;
  if (s->next >= s->left.size()) findclose(data);
  return 0;
}

void findclose(FindData* data) {
  if (Search* s = decode(data->state)) {
    s->generation = 0;
    s->lastuse = 0;
    s->left.clear();
    s->left.shrink_to_fit();
  }
  data->state = nullptr;
}

int getattr(const char* path) {
  Resolved r = resolve(path);
  if (!r.valid) return fail(3, 3);
  struct stat st;
  if (::stat(r.host.c_str(), &st) != 0) return failerrno(errno, r.host);
  return attributesof(st);
}

bool isfile(const char* path) {
  Resolved r = resolve(path);
  struct stat st;
  return r.valid && ::stat(r.host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// DOS dates run from 1980 to 2107; times outside are pinned to the ends.
void packlocal(int64_t unixtime, uint16_t* date, uint16_t* time) {
  time_t t = static_cast<time_t>(unixtime);
  struct tm tm;
  if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
    *date = (1 << 5) | 1;
    *time = 0;
    return;
  }
  if (tm.tm_year > 207) {
    *date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    *time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  *date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  *time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

}  // namespace

void packtime(int64_t unixtime, uint16_t* date, uint16_t* time) {
  // The files of a folder often share a time: the last one is kept, as
  // the conversion to local time is much of a folder search's cost.
  thread_local int64_t lasttime = INT64_MIN;
  thread_local uint16_t lastdate = 0, lastclock = 0;
  if (unixtime == lasttime) {
    *date = lastdate;
    *time = lastclock;
    return;
  }
  packlocal(unixtime, date, time);
  lasttime = unixtime;
  lastdate = *date;
  lastclock = *time;
}

int64_t unpacktime(uint16_t date, uint16_t time) {
  struct tm tm = {};
  tm.tm_year = 80 + (date >> 9);
  tm.tm_mon = ((date >> 5) & 15) - 1;
  tm.tm_mday = date & 31;
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 63;
  tm.tm_sec = (time & 31) * 2;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tm));
}

int diskfree(int drive, DiskFree* out) {
  std::string host;
  if (drive == 0) {
    host = drivecwd(currentdrive());
  } else {
    if (drive < 1 || drive > 26 || driveroot(drive - 1).empty()) return fail(15, 3);
    host = drivecwd(drive - 1);
  }
  struct statvfs sv;
  if (::statvfs(host.c_str(), &sv) != 0) return failerrno(errno, host);
  uint64_t frsize = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
  uint32_t bps = frsize < 512 ? static_cast<uint32_t>(frsize) : 512;
  uint32_t spc = static_cast<uint32_t>(std::max<uint64_t>(1, frsize / bps));
  uint64_t cluster = uint64_t{bps} * spc;
  auto clusters = [&](uint64_t blocks) {
    uint64_t c = blocks * frsize / cluster;
    return c > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(c);
  };
  out->bytes_per_sector = bps;
  out->sectors_per_cluster = spc;
  out->clusters_free = clusters(sv.f_bavail);
  out->clusters_total = clusters(sv.f_blocks);
  return 0;
}

}  // namespace dos
