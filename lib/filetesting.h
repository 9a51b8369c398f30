/// Test support for the file utilities: a scratch folder mapped as drive D:,
/// with the working directory and the DOS state restored around each test.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dosfs.h"

// Screen tests run their keys in a child process that ends with exit(), past
// TearDown: the folder it made goes when it exits.
inline char* scratchroot() {
  static char root[64];
  return root;
}
inline void removescratch() {
  if (scratchroot()[0]) std::filesystem::remove_all(scratchroot());
}

class ScratchDrive : public ::testing::Test {
 protected:
  std::string root;
  std::string oldcwd;

  void SetUp() override {
    char tmpl[] = "/tmp/qvx-files.XXXXXX";
    root = ::mkdtemp(tmpl);
    static bool registered = (std::atexit(removescratch), true);
    (void)registered;
    std::snprintf(scratchroot(), 64, "%s", root.c_str());
    char buf[4096];
    oldcwd = ::getcwd(buf, sizeof buf);
    ::setenv("QVX_DRIVES", ("D=" + root).c_str(), 1);
    dos::reset();
  }
  void TearDown() override {
    dos::reset();
    if (::chdir(oldcwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldcwd;
    std::filesystem::remove_all(root);
    scratchroot()[0] = '\0';
    ::unsetenv("QVX_DRIVES");
    dos::reset();
  }
  void mkfile(const std::string& rel, const std::string& text) {
    std::ofstream(root + "/" + rel, std::ios::binary) << text;
  }
  void mkdirs(const std::string& rel) { ::mkdir((root + "/" + rel).c_str(), 0777); }
  bool exists(const std::string& rel) {
    struct stat st;
    return ::stat((root + "/" + rel).c_str(), &st) == 0;
  }
  bool isdir(const std::string& rel) {
    struct stat st;
    return ::stat((root + "/" + rel).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  std::string slurp(const std::string& rel) {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  time_t mtime(const std::string& rel) {
    struct stat st;
    return ::stat((root + "/" + rel).c_str(), &st) == 0 ? st.st_mtime : 0;
  }
};
