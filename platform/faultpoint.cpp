// Fault trials name the moments to stop at, or count the calls to fail, in
// the environment.
#include "platform/faultpoint.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace proc {

bool faultflag(const char* name) {
  const char* list = std::getenv("QVX_FAULTPOINT");
  if (!list || !*list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; *p;) {
    const char* end = std::strchr(p, ',');
    size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (len == n && std::strncmp(p, name, n) == 0) return true;
    if (!end) break;
    p = end + 1;
  }
  return false;
}

void faultpoint(const char* name) {
  if (faultflag(name)) ::raise(SIGKILL);
}

namespace {

struct Counted {
  bool read = false;
  long stop = 0;       // QVX_FAULTSTOP
  char iokind[16] = "";  // QVX_FAULTIO's kind, empty for any
  long ionth = 0;
  bool onward = false;  // "N+": the Nth call and every later one
  int ioerr = 0;
  const char* countfile = nullptr;
  long calls = 0;      // every counted call
  long kindcalls = 0;  // calls of iokind
  long bykind[5] = {};  // create, write, flush, rename, remove
};
const char* const KINDNAMES[5] = {"create", "write", "flush", "rename", "remove"};
Counted counted;

void writecount() {
  if (!counted.countfile) return;
  FILE* f = std::fopen(counted.countfile, "w");
  if (!f) return;
  // "any N" first, then each kind's count: a trial picks a call to hurt.
  std::fprintf(f, "any %ld\n", counted.calls);
  for (int k = 0; k < 5; k++) std::fprintf(f, "%s %ld\n", KINDNAMES[k], counted.bykind[k]);
  std::fclose(f);
}

void readsettings() {
  counted.read = true;
  if (const char* s = std::getenv("QVX_FAULTSTOP")) counted.stop = std::atol(s);
  if (const char* s = std::getenv("QVX_FAULTIO")) {
    // [kind:]N:ERR
    char kind[16] = "", count[24] = "", err[16] = "";
    if (std::sscanf(s, "%15[a-z]:%23[0-9+]:%15s", kind, count, err) == 3 ||
        (kind[0] = 0, std::sscanf(s, "%23[0-9+]:%15s", count, err) == 2)) {
      long n = std::atol(count);
      counted.onward = std::strchr(count, '+') != nullptr;
      std::snprintf(counted.iokind, sizeof counted.iokind, "%s", kind);
      counted.ionth = n;
      counted.ioerr = std::strcmp(err, "ENOSPC") == 0 ? ENOSPC : EIO;
    }
  }
  const char* f = std::getenv("QVX_FAULTCOUNT");
  static bool hooked = false;
  if (f && *f) {
    counted.countfile = f;
    if (!hooked) std::atexit(writecount);
    hooked = true;
  }
}

}  // namespace

void faultreset() {
  counted = Counted{};
  readsettings();
}

int faultcall(const char* kind) {
  if (!counted.read) readsettings();
  if (!counted.stop && !counted.ionth && !counted.countfile) return 0;
  long n = ++counted.calls;
  for (int k = 0; k < 5; k++)
    if (std::strcmp(kind, KINDNAMES[k]) == 0) counted.bykind[k]++;
  if (counted.stop && n == counted.stop) ::raise(SIGKILL);
  if (!counted.ionth) return 0;
  if (counted.iokind[0]) {
    if (std::strcmp(counted.iokind, kind) != 0) return 0;
    n = ++counted.kindcalls;
  }
  return n == counted.ionth || (counted.onward && n > counted.ionth) ? counted.ioerr : 0;
}

}  // namespace proc
