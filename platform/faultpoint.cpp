// Fault trials name the moments to stop at in the environment.
#include "platform/faultpoint.h"

#include <signal.h>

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

}  // namespace proc
