// Drive letters mapped to host folders, and DOS paths resolved against them.
// The current drive and its folder follow the process's working directory;
// other drives remember their own current folder, as DOS does.
#include "platform/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dosfs.h"
#include "platform/foldernames.h"

namespace dos {
namespace {

constexpr int NDRIVES = 26;
constexpr int DRIVE_C = 2;

struct DriveTable {
  bool ready = false;
  std::string root[NDRIVES];    // host folder, "" when unmapped
  std::string curdir[NDRIVES];  // below root, host spelling, "" = root
  bool mapped[NDRIVES] = {};    // named by QVX_DRIVES
  std::string realroot[NDRIVES];  // root with its links followed, once asked for
};
DriveTable drives;

std::string stripslash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// "C=/srv/bbs;D=/mnt/cd". C: is "/" unless mapped, so native absolute paths
// keep working. Entries that are not a letter and an absolute folder are
// ignored.
void loaddrives() {
  if (drives.ready) return;
  drives.ready = true;
  for (auto& r : drives.root) r.clear();
  for (auto& c : drives.curdir) c.clear();
  for (bool& m : drives.mapped) m = false;
  for (auto& r : drives.realroot) r.clear();
  drives.root[DRIVE_C] = "/";
  const char* env = std::getenv("QVX_DRIVES");
  if (!env) return;
  std::string s(env);
  size_t at = 0;
  while (at <= s.size()) {
    size_t end = s.find(';', at);
    if (end == std::string::npos) end = s.size();
    std::string item = s.substr(at, end - at);
    at = end + 1;
    if (item.size() < 3 || item[1] != '=' || !std::isalpha(static_cast<unsigned char>(item[0])) ||
        item[2] != '/')
      continue;
    int d = std::toupper(static_cast<unsigned char>(item[0])) - 'A';
    drives.root[d] = stripslash(item.substr(2));
    drives.mapped[d] = true;
  }
}

// "" when the working directory is gone (removed under us): relative names
// then fail as "path not found" rather than landing somewhere else.
std::string hostcwd() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return "";
  return buf;
}

bool under(const std::string& path, const std::string& root) {
  if (path.empty()) return false;
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

std::string join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// The entry of dir whose name equals name ignoring case ("" when none). An
// exact match wins; otherwise the first in name order, so the choice is stable.
std::string findcase(const std::string& dir, const std::string& name) {
  struct stat st;
  if (::lstat(join(dir, name).c_str(), &st) == 0) return name;
  return foldercase(dir, name);
}

// The real path a write to host reaches: every symbolic link on the way
// followed, a missing last component kept. "" when a folder on the way is
// missing (the write then fails by itself).
std::string reachedpath(const std::string& host, int depth) {
  if (depth > 40) return "";
  struct stat st;
  if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char buf[4096];
    ssize_t n = ::readlink(host.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = '\0';
    std::string target = buf[0] == '/' ? std::string(buf) : join(parentof(host), buf);
    return reachedpath(target, depth + 1);
  }
  bool exists = ::lstat(host.c_str(), &st) == 0;
  std::string folder = exists ? host : parentof(host);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return "";
  std::string out = real;
  std::free(real);
  if (exists) return out;
  size_t slash = host.rfind('/');
  return join(out, slash == std::string::npos ? host : host.substr(slash + 1));
}

}  // namespace

bool onboard(const std::string& host) {
  loaddrives();
  bool any = false;
  for (bool m : drives.mapped) any = any || m;
  if (!any) return true;
  std::string reached = reachedpath(host, 0);
  if (reached.empty() || reached == host) return true;
  for (int d = 0; d < NDRIVES; ++d) {
    if (!drives.mapped[d]) continue;
    // Worked out once: every write through a link asks.
    if (drives.realroot[d].empty()) {
      char* real = ::realpath(drives.root[d].c_str(), nullptr);
      if (!real) continue;
      drives.realroot[d] = real;
      std::free(real);
    }
    if (under(reached, drives.realroot[d])) return true;
  }
  return false;
}

void resetdrives() {
  forgetfolders();
  drives.ready = false;
  loaddrives();
}

std::string driveroot(int drive) {
  loaddrives();
  if (drive < 0 || drive >= NDRIVES) return "";
  return drives.root[drive];
}

// The drive whose folder holds the working directory, the deepest mapping
// winning (D=/mnt/cd inside C=/). Outside every mapping: C:.
int currentdrive() {
  loaddrives();
  std::string cwd = hostcwd();
  int best = -1;
  for (int d = 0; d < NDRIVES; ++d) {
    const std::string& r = drives.root[d];
    if (!r.empty() && under(cwd, r) && (best < 0 || r.size() > drives.root[best].size())) best = d;
  }
  return best < 0 ? DRIVE_C : best;
}

std::string drivecwd(int drive) {
  loaddrives();
  if (drive == currentdrive()) return hostcwd();
  const std::string& r = drives.root[drive];
  return drives.curdir[drive].empty() ? r : join(r, drives.curdir[drive]);
}

void setdrivecwd(int drive, const std::string& host) {
  loaddrives();
  const std::string& r = drives.root[drive];
  std::string rel = under(host, r) ? host.substr(r == "/" ? 0 : r.size()) : "";
  while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
  drives.curdir[drive] = rel;
}

Resolved resolve(const char* dospath) {
  loaddrives();
  Resolved out{"", DRIVE_C, false};
  std::string p = dospath ? dospath : "";
  bool drivegiven = false;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
    out.drive = std::toupper(static_cast<unsigned char>(p[0])) - 'A';
    p.erase(0, 2);
    drivegiven = true;
    if (drives.root[out.drive].empty()) return out;
  } else {
    // Only a name without its drive asks the working directory for one.
    out.drive = currentdrive();
  }
  std::string floor = drives.root[out.drive];
  std::string host;
  if (!p.empty() && (p[0] == '\\' || p[0] == '/')) {
    host = floor;
  } else if (drivegiven) {
    host = drivecwd(out.drive);
  } else {
    host = hostcwd();
  }
  if (host.empty()) return out;
  if (!under(host, floor)) floor = "/";
  // DOS device names (NUL, CON, PRN, AUX, COMn, LPTn) are ordinary names
  // here: the suite opens a device only where it means one (printer and
  // report destinations, NUL as a discard), never through a path.

  // A path whose every component exists in its own spelling resolves to
  // itself, and so does the folder of one whose last component is new or
  // spelled otherwise: one stat instead of one per component.
  std::vector<std::string> comps;
  bool plain = true;
  for (size_t at = 0; at <= p.size();) {
    size_t end = p.find_first_of("\\/", at);
    if (end == std::string::npos) end = p.size();
    std::string comp = p.substr(at, end - at);
    at = end + 1;
    if (comp.empty()) continue;
    if (comp == "." || comp == "..") plain = false;
    comps.push_back(std::move(comp));
  }
  if (plain && !comps.empty()) {
    std::string folder = host;
    for (size_t i = 0; i + 1 < comps.size(); i++) folder = join(folder, comps[i]);
    std::string whole = join(folder, comps.back());
    struct stat st;
    if (::lstat(whole.c_str(), &st) == 0) {
      out.host = whole;
      out.valid = true;
      return out;
    }
    if (comps.size() == 1 || ::lstat(folder.c_str(), &st) == 0) {
      std::string found = foldercase(folder, comps.back());
      out.host = join(folder, found.empty() ? comps.back() : found);
      out.valid = true;
      return out;
    }
  }
  bool missing = false;
  for (std::string& comp : comps) {
    if (comp == ".") continue;
    if (comp == "..") {
      if (host.size() > floor.size()) {
        size_t slash = host.rfind('/');
        host = slash == 0 ? "/" : host.substr(0, slash);
        missing = false;
      }
      continue;
    }
    if (!missing) {
      std::string found = findcase(host, comp);
      if (found.empty()) {
        missing = true;
      } else {
        comp = found;
      }
    }
    host = join(host, comp);
  }
  out.host = host;
  out.valid = true;
  return out;
}

std::string hostpath(const char* dospath) { return resolve(dospath).host; }

int getdrive() { return currentdrive(); }

int setdrive(int drive) {
  loaddrives();
  if (drive < 0 || drive >= NDRIVES || drives.root[drive].empty()) return -1;
  int cur = currentdrive();
  if (drive == cur) return 0;
  std::string here = hostcwd();
  std::string target = drivecwd(drive);
  if (::chdir(target.c_str()) != 0 && ::chdir(drives.root[drive].c_str()) != 0) return -1;
  if (!here.empty()) setdrivecwd(cur, here);
  return 0;
}

bool validdrive(int drive) {
  loaddrives();
  if (drive == 0) return true;
  return drive >= 1 && drive <= NDRIVES && !drives.root[drive - 1].empty();
}

std::string getcurdir(int drive) {
  loaddrives();
  int d = drive == 0 ? currentdrive() : drive - 1;
  if (d < 0 || d >= NDRIVES || drives.root[d].empty()) return "";
  std::string host = drivecwd(d);
  if (host.empty()) return "";
  const std::string& r = drives.root[d];
  std::string rel = under(host, r) ? host.substr(r == "/" ? 0 : r.size()) : "";
  std::string out = std::string(1, static_cast<char>('A' + d)) + ":";
  if (rel.empty() || rel[0] != '/') out += '\\';
  for (char c : rel) out += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string getcwd() { return getcurdir(0); }

}  // namespace dos
