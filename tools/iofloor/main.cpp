// qvx-iofloor COPIES FILE...: reads each FILE once and writes it COPIES
// times beside itself (FILE.w1, FILE.w2, ...), then flushes the disk once.
// Exit 0, or 1 with a message when a file could not be read or written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/flushgroup.h"

namespace {

bool readall(const char* path, std::string* data) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  data->clear();
  char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) data->append(block, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool writeall(const std::string& path, const std::string& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  int copies = argc > 2 ? std::atoi(argv[1]) : 0;
  if (copies < 1) {
    std::fprintf(stderr, "usage: qvx-iofloor COPIES FILE...\n");
    return 2;
  }
  std::string data;
  std::string last;
  for (int i = 2; i < argc; i++) {
    if (!readall(argv[i], &data)) {
      std::fprintf(stderr, "qvx-iofloor: cannot read %s\n", argv[i]);
      return 1;
    }
    for (int c = 1; c <= copies; c++) {
      last = std::string(argv[i]) + ".w" + std::to_string(c);
      if (!writeall(last, data)) {
        std::fprintf(stderr, "qvx-iofloor: cannot write %s\n", last.c_str());
        return 1;
      }
    }
  }
  // One flush covers the file system the copies went to, as the pass's
  // grouped flush does.
  dos::FlushGroup group;
  group.files.push_back(last);
  group.devices.push_back(0);
  size_t slash = last.rfind('/');
  group.folders.push_back(slash == std::string::npos ? "." : last.substr(0, slash == 0 ? 1 : slash));
  if (dos::flushall(group) != 0) {
    std::fprintf(stderr, "qvx-iofloor: the flush failed\n");
    return 1;
  }
  return 0;
}
