// qvx-lockholder FILE MODE [OFFSET:LENGTH ...]
//
// Opens FILE (a DOS or host path) with the DOS open mode MODE in hex (40 read
// deny none, 12 read/write deny all, ...), locks the records given, writes
// "holding" on standard output and keeps everything until standard input
// ends. Exit codes: 0 done, 1 the open or a lock failed (the DOS error is
// named), 2 wrong arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dosfs.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: qvx-lockholder FILE MODE [OFFSET:LENGTH ...]  (MODE in hex, e.g. 40)\n");
  return 2;
}

bool parsehex(const char* text, long* out) {
  char* end = nullptr;
  *out = std::strtol(text, &end, 16);
  return end != text && *end == '\0' && *out >= 0 && *out <= 0xFF;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  long mode;
  if (!parsehex(argv[2], &mode)) return usage();
  int h = dos::open(argv[1], static_cast<int>(mode));
  if (h < 0) {
    std::fprintf(stderr, "qvx-lockholder: cannot open %s: DOS error %d\n", argv[1], dos::lasterror().code);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    char* colon = nullptr;
    unsigned long off = std::strtoul(argv[i], &colon, 10);
    if (!colon || *colon != ':') return usage();
    char* end = nullptr;
    unsigned long len = std::strtoul(colon + 1, &end, 10);
    if (*end != '\0' || len == 0 || off > 0xFFFFFFFFul || len > 0xFFFFFFFFul) return usage();
    if (dos::lock(h, static_cast<uint32_t>(off), static_cast<uint32_t>(len)) != 0) {
      std::fprintf(stderr, "qvx-lockholder: cannot lock %s: DOS error %d\n", argv[i], dos::lasterror().code);
      return 1;
    }
  }
  std::printf("holding\n");
  std::fflush(stdout);
  int c;
  while ((c = std::getchar()) != EOF) {
  }
  dos::close(h);
  return 0;
}
