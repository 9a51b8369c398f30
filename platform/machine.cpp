// The host machine, as the diagnostics report describes it.
#include "platform/machine.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

namespace machine {
namespace {

// uname fills fixed arrays; on failure zeroing them makes every field an empty string, so the
// callers return "" rather than garbage.
struct utsname uts() {
  struct utsname u;
  if (::uname(&u) != 0) std::memset(&u, 0, sizeof u);
  return u;
}

}  // namespace

// Each call runs uname again; nothing is cached.
std::string kernelname() { return uts().sysname; }
std::string kernelrelease() { return uts().release; }
std::string cpumachine() { return uts().machine; }

std::string cpumodel() {
  FILE* f = std::fopen("/proc/cpuinfo", "r");
  if (!f) return "";
  char line[512];
  std::string model;
  while (std::fgets(line, sizeof line, f)) {
    // x86 says "model name", others "cpu model", "Model" or "cpu".
    const char* keys[] = {"model name", "cpu model", "Model", "cpu"};
    for (const char* k : keys) {
      size_t n = std::strlen(k);
      if (std::strncmp(line, k, n) != 0) continue;
      const char* colon = std::strchr(line + n, ':');
      // Only blanks may lie between the key and the colon, so the line "cpu MHz" does not match
      // the key "cpu".
      if (!colon || std::strspn(line + n, " \t") != size_t(colon - line - n)) continue;
      std::string v = colon + 1;
      while (!v.empty() && (v.back() == '\n' || v.back() == ' ')) v.pop_back();
      size_t a = v.find_first_not_of(" \t");
      if (a != std::string::npos) model = v.substr(a);
      break;
    }
    // Stops at the first key with a non-empty value; a key whose value is blank lets the search go
    // on.
    if (!model.empty()) break;
  }
  std::fclose(f);
  return model;
}

}  // namespace machine
