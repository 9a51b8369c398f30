/// Test support for the archive listers: a scratch folder to run the
/// system's archivers in, and the damage every lister must survive.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "filer/archivelist.h"

class ArchiverFolder : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/qvx-archive.XXXXXX";
    dir = ::mkdtemp(tmpl);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void put(const std::string& name, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
    std::ofstream(dir + "/" + name, std::ios::binary) << data;
  }
  std::vector<uint8_t> bytes(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // Runs a shell command in the folder; its standard output.
  std::string run(const std::string& command) {
    std::string full = "cd '" + dir + "' && " + command + " 2>/dev/null";
    FILE* p = ::popen(full.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
  }
};

// Every way of cutting and flipping an archive: the lister must end each
// listing inside the data, with members taken from what it could read.
inline void survivesdamage(const std::vector<uint8_t>& good,
                           const std::function<ArchiveListing(const uint8_t*, size_t)>& list) {
  ArchiveListing whole = list(good.data(), good.size());
  for (size_t cut = 0; cut < good.size(); cut++) {
    // A copy of exactly the cut length, so a read past it is a read past the heap block.
    std::vector<uint8_t> part(good.begin(), good.begin() + long(cut));
    ArchiveListing l = list(part.data(), part.size());
    EXPECT_LE(l.members.size(), whole.members.size()) << "cut at " << cut;
  }
  for (size_t at = 0; at < good.size(); at++) {
    for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(good[at] ^ 0x55)}) {
      std::vector<uint8_t> bad = good;
      bad[at] = value;
      ArchiveListing l = list(bad.data(), bad.size());
      EXPECT_LE(l.members.size(), bad.size()) << "byte " << at;
    }
  }
}
