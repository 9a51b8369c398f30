// The reachability check of a batch run. Without it a run from the wrong
// folder, or without the drive mapping, went on with an empty conference
// table and replaced good reports and lists with empty ones.
#include "filer/boardcheck.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/datafile.h"
#include "filer/filer.h"
#include "platform/dosfs.h"
#include "platform/drives.h"

std::string drivessetting() {
  const char* env = std::getenv("QVX_DRIVES");
  if (!env) return "QVX_DRIVES is not set";
  return std::string("QVX_DRIVES=") + env;
}

std::string unreadablefile(const char* what, const char* dospath) {
  std::string head = std::string("cannot read ") + what + ": ";
  dos::Resolved r = dos::resolve(dospath);
  if (!r.valid) {
    char drive[3] = {char('A' + r.drive), ':', 0};
    return head + "drive " + drive + " is not mapped (" + drivessetting() + ")";
  }
  std::string where = " at " + r.host + " (" + drivessetting() + ")";
  if (dos::getattr(dospath) < 0) return head + "not found" + where;
  if (!dos::isfile(dospath)) return head + "not a regular file" + where;
  int h = dos::open(dospath, 0x40);  // read, deny none: a node may have it open
  if (h < 0) return head + "cannot be opened" + where;
  dos::close(h);
  return "";
}

bool notregular(const char* path) { return path && path[0] && dos::getattr(path) >= 0 && !dos::isfile(path); }

std::string skippednotregular(const char* path) {
  std::string text = std::string("Not a regular file, skipped: ") + path;
  if (filer.batchmode) {
    std::fprintf(stderr, "qvxfiler: %s\n", text.c_str());
    filer.exitcode = 1;
  }
  return text;
}

std::string boardunreachable() {
  std::string why = unreadablefile("quorvex.dat", "quorvex.dat");
  if (!why.empty()) return why;
  std::string format;
  // A file of another version is refused later with its own message.
  if (loadconfig(VERSION_FILER, CONFIG_MAINONLY, &format) != 0) return "";
  std::string name = mainconfig.confdatafile;
  freeconfig();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return "cannot read the conference data file: quorvex.dat names none";
  std::string what = "the conference data file " + name;
  return unreadablefile(what.c_str(), name.c_str());
}
