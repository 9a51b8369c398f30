// Resolving paths and the "ERROR IN PATH" dialogue.
#include "lib/pathcheck.h"

#include <cctype>
#include <cstring>
#include <string>

#include "lib/colors.h"
#include "lib/fileutil.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "platform/dosfs.h"

// checkpath clears checkpaths when the sysop answers ESC to the create question.
PathCheckState pathcheck;

namespace {

bool isdriveonly(const std::string& p) {
  return p.size() == 2 && p[1] == ':' && isalpha(static_cast<unsigned char>(p[0]));
}

// The path made absolute: the current folder of its drive, a backslash and
// the rest. Both separators are accepted and come out as backslashes.
std::string absolute(const char* path) {
  std::string p = path;
  for (char& c : p)
    if (c == '/') c = '\\';
  // A leading backslash counts as absolute with no drive, e.g. "\DATA" comes back unchanged.
  if (p[0] == '\\') return p;
  bool hasdrive = p.size() >= 2 && p[1] == ':' && isalpha(static_cast<unsigned char>(p[0]));
  if (hasdrive && p.size() >= 3 && p[2] == '\\') return p;
  // Drive number 1 for A, 0 for the current drive; the letter is taken as upper case, which
  // resolvepath ensures. "D:FILES\A.TXT" with D:'s folder "D:\DATA" gives "D:\DATA\FILES\A.TXT".
  int drive = hasdrive ? p[0] - 'A' + 1 : 0;
  std::string cwd = dos::getcurdir(drive);
  // A drive with no known current folder starts at its root, and no drive at all at C:\.
  if (cwd.empty()) cwd = hasdrive ? p.substr(0, 2) + "\\" : "C:\\";
  if (cwd.back() != '\\') cwd += '\\';
  return cwd + (hasdrive ? p.substr(2) : p);
}

void logline(FILE* log, const char* format, const std::string& path) {
  if (log) std::fprintf(log, format, path.c_str());
}

// Looks the path up; while it is missing, a PATH_DIR is made at once, otherwise the parent is
// resolved once (recursively, with creation for PATH_FILE and PATH_DIR) and the lookup retried.
int resolve(FILE* log, const std::string& path, std::string* full, int kind) {
  if (path.empty()) {
    full->clear();
    return PATH_OK;
  }
  std::string p = absolute(path.c_str());
  // A bare drive root such as "D:\" is kept and only its drive checked; other trailing backslashes
  // go, so "D:\DATA\" becomes "D:\DATA".
  if (p.size() > 1 && p.back() == '\\') {
    if (p.size() == 3 && p[1] == ':') {
      *full = p;
      return validdrive(p[0]) ? PATH_OK : PATH_BADDRIVE;
    }
    while (p.size() > 1 && p.back() == '\\') p.pop_back();
  }
  *full = p;
  if (p == "\\") return PATH_OK;

  // Set once the parent is known to exist, so a second miss ends the loop instead of resolving the
  // parent again.
  bool parentdone = false;
  int attr;
  while ((attr = findfile(p.c_str())) < 0) {
    if (kind == PATH_DIR) {
      if (dos::mkdir(p.c_str()) == 0) {
        logline(log, "created: %s\n", p);
        return PATH_OK;
      }
      // The parent is there and the folder still cannot be made.
      if (parentdone) return PATH_NODIR;
    } else if (kind == PATH_DIREXISTS) {
      return PATH_NODIR;
    } else if (parentdone) {
      return PATH_MISSING;
    }
    size_t cut = p.rfind('\\');
    std::string parent = cut == std::string::npos ? std::string() : p.substr(0, cut);
    if (isdriveonly(parent)) {
      if (!validdrive(parent[0])) return PATH_BADDRIVE;
      // The root exists yet the mkdir above failed, so this folder cannot be made.
      if (kind == PATH_DIR) return PATH_NODIR;
      return kind == PATH_DIREXISTS ? PATH_OK : PATH_MISSING;
    }
    if (!parent.empty()) {
      std::string parentfull;
      // For "D:\NEW1\NEW2\F.TXT" as PATH_FILE this makes NEW1, then NEW2; the file itself stays
      // missing, so the next pass returns PATH_MISSING.
      int parentkind = (kind == PATH_FILE || kind == PATH_DIR) ? PATH_DIR : PATH_DIREXISTS;
      int r = resolve(log, parent, &parentfull, parentkind);
      if (r != PATH_OK) return r;
    }
    parentdone = true;
  }
  bool isdir = (attr & dos::A_DIR) != 0;
  if ((kind == PATH_FILE || kind == PATH_FILEINDIR) && isdir) {
    logline(log, "ERROR: expected \"%s\" to be a FILE-found a DIRECTORY\n", p);
    return PATH_FOUNDDIR;
  }
  if ((kind == PATH_DIR || kind == PATH_DIREXISTS) && !isdir) {
    logline(log, "ERROR: tried to make DIRECTORY \"%s\"-already exists as a FILE\n", p);
    return PATH_FOUNDFILE;
  }
  return PATH_OK;
}

void copyout(const std::string& s, char* out, size_t size) {
  if (size == 0) return;
  // Truncates to size - 1 bytes and always ends with a NUL.
  size_t n = s.size() < size - 1 ? s.size() : size - 1;
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

}  // namespace

int resolvepath(FILE* log, char* path, char* full, size_t fullsize, int kind) {
  // The caller's buffer is upper-cased in place, before the lookup.
  for (char* c = path; *c; ++c) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
  std::string result;
  int r = resolve(log, path, &result, kind);
  copyout(result, full, fullsize);
  return r;
}

int checkpath(char* path, int kind, int show) {
  trimtrail(path, ' ');
  if (!*path) return PATH_OK;
  int col = cursorcol(), row = cursorrow();
  // The path is shown at the cursor while it is looked up, then blanked.
  if (show) printxy(col, row, path, 0x07);
  char full[260];
  int r = resolvepath(nullptr, path, full, sizeof full, kind);
  if (show) printxy(col, row, std::string(std::strlen(path), ' ').c_str(), 0x07);
  for (;;) {
    // A missing file counts as acceptable; only the folders matter here.
    if (r == PATH_OK || r == PATH_MISSING) return PATH_OK;
    std::string first = std::string("ERROR IN PATH: ") + path;
    const char* why = "";
    switch (r) {
      case PATH_FOUNDFILE:
        why = "Expected to find a DIRECTORY but found a FILE instead!";
        break;
      case PATH_FOUNDDIR:
        why = "Expected to find a FILE but found a DIRECTORY instead!";
        break;
      case PATH_BADDRIVE:
        why = "Disk drive specified is INVALID!";
        break;
      default: break;
    }
    // Every other error is shown once and returned; only a missing folder is asked about.
    if (r != PATH_NODIR) {
      notice(Notice::error, {{15, first.c_str(), clr(2)}, {18, full, clr(13)}, {20, why, clr(2)}});
      return r;
    }
    char answer = ask({{15, first.c_str(), clr(2)}, {18, full, clr(13)}}, 20,
                      "The above path does not exist, create it now (Y,N,ESC=stop checking)", 'Y', cs_yesno);
    if (answer == 0) {
      pathcheck.checkpaths = 0;
      return PATH_NODIR;
    }
    if (answer != 'Y') return PATH_NODIR;
    // A folder is made as a folder; a file's path gets the folders on its way.
    int again = (kind == PATH_DIREXISTS || kind == PATH_DIR) ? PATH_DIR : PATH_FILE;
    // When the folder still cannot be made, an attended run loops and asks again.
    r = resolvepath(nullptr, path, full, sizeof full, again);
    // A batch run answers with the preset Y every time: a folder that cannot
    // be made would be asked about for ever.
    if (r == PATH_NODIR && unattended()) return r;
  }
}
