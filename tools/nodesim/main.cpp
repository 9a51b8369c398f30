// qvx-nodesim USERS INDEXDIR NAMES SEED
//
// A board node as the sharing rules have it: each call opens the users file
// shared, looks a caller up in its letter's name index (opened deny-write),
// reads the record the index names and, under the record's lock, counts
// one more time on (bytes 108-109). A file held by another program is
// waited for. NAMES holds the callers, one 25-byte name a line. Runs until
// standard input ends, then prints "calls N wrong W missing M" and a line
// "count NAME" for every caller it wrote to. A call that reads a record
// holding another name is counted wrong and its write is not made.
// Exit codes: 0 done, 1 a file could not be used, 2 wrong arguments.
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/dosfs.h"

namespace {

constexpr int RECORD = 400, NAME = 25, ENTRY = 27;

bool inputended() {
  pollfd p = {0, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char c;
  return ::read(0, &c, 1) <= 0;
}

void pause(int ms) { ::usleep(static_cast<useconds_t>(ms) * 1000); }

// An open that waits while another program holds the file; -1 when missing.
int openwait(const std::string& path, int mode) {
  for (;;) {
    int h = dos::open(path.c_str(), mode);
    if (h >= 0) return h;
    int code = dos::lasterror().code;
    if (code != 32 && code != 33) return -1;
    pause(2);
  }
}

bool readall(int h, std::vector<uint8_t>* data) {
  int64_t size = dos::filelength(h);
  if (size < 0) return false;
  data->resize(static_cast<size_t>(size));
  dos::seek(h, 0, 0);
  return data->empty() || dos::read(h, data->data(), static_cast<unsigned>(size)) == size;
}

// The record number the index gives for the name, 0 when none.
int lookup(const std::string& indexdir, const std::string& name) {
  std::string path = indexdir + "qvxndx." + name[0];
  int h = openwait(path, 0x20);
  if (h < 0) return 0;
  std::vector<uint8_t> data;
  bool ok = readall(h, &data);
  dos::close(h);
  if (!ok) return 0;
  long lo = 0, hi = static_cast<long>(data.size() / ENTRY);
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    int c = std::memcmp(name.data(), data.data() + mid * ENTRY + 2, NAME);
    if (c == 0) return data[static_cast<size_t>(mid * ENTRY)] | data[static_cast<size_t>(mid * ENTRY + 1)] << 8;
    if (c < 0) hi = mid;
    else lo = mid + 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: qvx-nodesim USERS INDEXDIR NAMES SEED\n");
    return 2;
  }
  std::string users = argv[1], indexdir = argv[2];
  std::vector<std::string> names;
  std::ifstream in(argv[3]);
  for (std::string line; std::getline(in, line);)
    if (line.size() >= NAME) names.push_back(line.substr(0, NAME));
  if (names.empty()) return 2;
  std::mt19937 rng(static_cast<unsigned>(std::atoi(argv[4])));
  std::map<std::string, long> writes;
  long calls = 0, wrong = 0, missing = 0;
  while (!inputended()) {
    const std::string& name = names[rng() % names.size()];
    int u = openwait(users, 0x42);
    if (u < 0) {
      std::fprintf(stderr, "qvx-nodesim: cannot open %s: DOS error %d\n", users.c_str(), dos::lasterror().code);
      return 1;
    }
    ++calls;
    int recno = lookup(indexdir, name);
    if (recno == 0) {
      ++missing;
    } else {
      uint32_t at = static_cast<uint32_t>(recno - 1) * RECORD;
      while (dos::lock(u, at, RECORD) != 0) pause(1);
      uint8_t rec[RECORD];
      dos::seek(u, at, 0);
      if (dos::read(u, rec, RECORD) != RECORD || std::memcmp(rec, name.data(), NAME) != 0) {
        ++wrong;
        std::fprintf(stderr, "qvx-nodesim: %.25s sent to record %d, which holds %.25s\n", name.c_str(), recno,
                     reinterpret_cast<const char*>(rec));
      } else {
        unsigned times = rec[108] | rec[109] << 8;
        ++times;
        rec[108] = static_cast<uint8_t>(times);
        rec[109] = static_cast<uint8_t>(times >> 8);
        dos::seek(u, at, 0);
        if (dos::write(u, rec, RECORD) == RECORD) ++writes[name];
      }
      dos::unlock(u, at, RECORD);
    }
    dos::close(u);
    pause(3);
  }
  std::printf("calls %ld wrong %ld missing %ld\n", calls, wrong, missing);
  for (const auto& w : writes) std::printf("%ld %s\n", w.second, w.first.c_str());
  return 0;
}
