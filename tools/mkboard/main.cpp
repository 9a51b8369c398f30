// qvx-mkboard: writes a sample board for trying and benchmarking the suite.
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "lib/version.h"
#include "tools/mkboard/board.h"

namespace {

const char* const usage =
    "Usage: qvx-mkboard DIR [options]\n"
    "Writes a complete sample board into DIR, which becomes drive C: (QVX_DRIVES=C=DIR);\n"
    "the board's home, where quorvex.dat lies and the programs run, is C:\\QVX (DIR/QVX).\n"
    "DIR must be empty or not exist yet.\n"
    "\n"
    "Options:\n"
    "  --conferences N   conferences besides the main board, 0-40 (default 3)\n"
    "  --dirs N          DIRs per conference, 1-99 (default 4)\n"
    "  --entries N       file entries per DIR (default 30)\n"
    "  --users N         users in the users file (default 200); only the first 65535\n"
    "                    can be reached through the name indexes\n"
    "  --nodes N         nodes in USERNET.DAT, 1-99 (default 8; 15 or more show every status)\n"
    "  --seed N          random seed (default 1): the same options give the same board\n"
    "  --today YYYY-MM-DD  the board's today: nothing is dated after it, and\n"
    "                    registrations expire around it; 1988-01-01 to 2074-12-31\n"
    "                    (default: the date of QVX_NOW when set, else today's date)\n"
    "  --disk-files N    entries per DIR that get a file in the download directory\n"
    "                    (default all; the rest are listed only)\n"
    "  --no-zip-tool     write every ZIP archive here instead of with the zip program\n"
    "  -h, --help        this text\n"
    "  --version         the suite's version\n";

bool number(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  errno = 0;
  long v = strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != 0 || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool emptyorabsent(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return true;
  if (!S_ISDIR(st.st_mode)) return false;
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool empty = true;
  while (struct dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) empty = false;
  }
  closedir(d);
  return empty;
}

// A calendar day the board's two-digit years can carry: registrations run up
// to four years past today, and "80" and later read as the 1980s.
bool dayof(const char* text, Ymd* out) {
  int y = 0, m = 0, d = 0, end = 0;
  if (sscanf(text, "%4d-%2d-%2d%n", &y, &m, &d, &end) != 3 || text[end] != 0) return false;
  if (y < 1988 || y > 2074 || m < 1 || m > 12 || d < 1) return false;
  Ymd back = civilfromdays(daysfromcivil(y, m, d));
  if (back.month != m || back.day != d) return false;  // 2026-02-30
  *out = back;
  return true;
}

// Today as the suite's programs see it: the day of QVX_NOW when it is set,
// so that a board made for a fixed "now" agrees with the programs run then.
bool realtoday(Ymd* out) {
  const char* now = getenv("QVX_NOW");
  if (now && *now) {
    std::string day(now, strnlen(now, 10));
    return dayof(day.c_str(), out);
  }
  time_t t = time(nullptr);
  struct tm tm;
  if (!localtime_r(&t, &tm)) return false;
  char buf[48];
  snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return dayof(buf, out);
}

bool executable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The folder this program was started from: the suite's programs are built
// and installed beside it.
std::string ownfolder() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  std::string path = self;
  return path.substr(0, path.rfind('/'));
}

// How to start a program of the suite that lies in `folder`: its bare name
// when PATH finds that very file first, else its full path.
std::string startcommand(const std::string& folder, const char* program) {
  std::string full = folder + "/" + program;
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || !executable(dir + "/" + program)) continue;
    char a[PATH_MAX], b[PATH_MAX];
    bool same = realpath((dir + "/" + program).c_str(), a) && realpath(full.c_str(), b) && strcmp(a, b) == 0;
    return same ? program : full;
  }
  return full;
}

// A word the shell reads back as it is: plain when it holds only safe
// characters, else in single quotes (a quote inside as '\'').
std::string shellword(const std::string& w) {
  bool plain = !w.empty();
  for (char c : w)
    plain = plain && (isalnum(static_cast<unsigned char>(c)) || strchr("/._-+,:=@%", c));
  if (plain) return w;
  std::string out = "'";
  for (char c : w) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

int bad(const char* what, const char* value) {
  fprintf(stderr, "qvx-mkboard: %s%s%s\n\n%s", what, value ? ": " : "", value ? value : "", usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  BoardOptions o;
  std::string dir;
  bool todaygiven = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      fputs(usage, stdout);
      return fflush(stdout) == 0 ? 0 : 1;
    }
    if (a == "--version") {
      fputs(versionline("qvx-mkboard").c_str(), stdout);
      return fflush(stdout) == 0 ? 0 : 1;
    }
    if (a == "--no-zip-tool") {
      o.ziptool = false;
      continue;
    }
    if (a.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return bad("missing value for", a.c_str());
      const char* v = argv[++i];
      long n = 0;
      if (a == "--conferences" && number(v, 0, 40, &n)) o.conferences = static_cast<int>(n);
      else if (a == "--dirs" && number(v, 1, 99, &n)) o.dirs = static_cast<int>(n);
      else if (a == "--entries" && number(v, 0, 100000, &n)) o.entries = static_cast<int>(n);
      else if (a == "--users" && number(v, 0, 1000000, &n)) o.users = static_cast<int>(n);
      else if (a == "--nodes" && number(v, 1, 99, &n)) o.nodes = static_cast<int>(n);
      else if (a == "--seed" && number(v, 0, LONG_MAX, &n)) o.seed = static_cast<uint64_t>(n);
      else if (a == "--disk-files" && number(v, 0, 100000, &n)) o.diskfiles = static_cast<int>(n);
      else if (a == "--today" && dayof(v, &o.today)) {
        todaygiven = true;
      } else {
        return bad(("bad value for " + a).c_str(), v);
      }
      continue;
    }
    if (!dir.empty()) return bad("more than one DIR", argv[i]);
    dir = a;
  }
  if (dir.empty()) return bad("no DIR given", nullptr);
  if (!todaygiven && !realtoday(&o.today)) {
    fprintf(stderr, "qvx-mkboard: today's date (or QVX_NOW) lies outside 1988-01-01 to 2074-12-31; give --today\n");
    return 2;
  }
  if (!emptyorabsent(dir)) {
    fprintf(stderr, "qvx-mkboard: %s is not empty; give a new or empty folder\n", dir.c_str());
    return 2;
  }
  if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    fprintf(stderr, "qvx-mkboard: cannot create %s: %s\n", dir.c_str(), strerror(errno));
    return 1;
  }
  char real[PATH_MAX];
  if (!realpath(dir.c_str(), real)) {
    fprintf(stderr, "qvx-mkboard: cannot resolve %s: %s\n", dir.c_str(), strerror(errno));
    return 1;
  }
  o.root = real;
  BoardSummary s;
  std::string error;
  if (makeboard(o, &s, &error) != 0) {
    fprintf(stderr, "qvx-mkboard: %s\n", error.c_str());
    return 1;
  }
  printf("Sample board \"%s\" written to %s\n", s.config.boardname, o.root.c_str());
  printf("  %d conferences besides the main board, %d DIRs each, %ld file entries, %ld files on disk"
         " (%ld archives, %ld by zip)\n",
         o.conferences, o.dirs, s.entries, s.diskfiles, s.archives, s.zipsbytool);
  printf("  %ld users (%ld in the name indexes), %d nodes\n", s.users, s.indexed, s.nodes);
  if (s.users > 65535) printf("  note: users beyond record 65535 cannot be indexed by record number\n");
  // The start line names the system manager once it is built beside us,
  // else the directory-listing program.
  std::string folder = ownfolder();
  const char* program = executable(folder + "/qvxsm") ? "qvxsm" : "qvxfiler";
  printf("Drive C: is %s; the board's home is C:\\QVX. Start the suite there with:\n", o.root.c_str());
  // Pasted into a shell as they stand, even under a folder with a blank.
  printf("  export QVX_DRIVES=%s\n", shellword("C=" + o.root).c_str());
  printf("  cd %s && %s\n", shellword(o.root + "/QVX").c_str(), shellword(startcommand(folder, program)).c_str());
  printf("The node monitor, in the same place:\n");
  printf("  %s USERNET.DAT\n", shellword(startcommand(folder, "qvxmoni")).c_str());
  return fflush(stdout) == 0 ? 0 : 1;
}
