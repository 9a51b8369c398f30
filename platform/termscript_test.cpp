#include "platform/termscript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/terminal.h"

namespace {

class TermScriptDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"QVX_KEYS", "QVX_KEYFILE"}) unsetenv(v);
    term::reset();
  }
  void TearDown() override {
    unsetenv("QVX_KEYFILE");
    term::reset();
  }
};

// A key file is read only when it is a regular file of at most 1 MB: a
// device or a huge log named by mistake ends the program at once.
TEST_F(TermScriptDeathTest, KeyFilesAreBounded) {
  char tmpl[] = "/tmp/qvx-keyfile.XXXXXX";
  int fd = ::mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::string big(1 << 20, ' ');
  big += "ENTER";
  {
    FILE* f = std::fopen(tmpl, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(big.data(), 1, big.size(), f);
    std::fclose(f);
  }
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"/dev/zero", "QVX_KEYFILE names /dev/zero, which is not a readable regular file"},
      {"/tmp", "which is not a readable regular file"},
      {tmpl, "which is larger than a key script may be \\(1 MB\\)"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          setenv("QVX_KEYFILE", c.file, 1);
          term::keyready(0);
        },
        ::testing::ExitedWithCode(2), c.message)
        << c.file;
  }
  // Just within the bound it is read.
  big.resize((1 << 20) - 6);
  big += "ENTER";
  {
    FILE* f = std::fopen(tmpl, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(big.data(), 1, big.size(), f);
    std::fclose(f);
  }
  setenv("QVX_KEYFILE", tmpl, 1);
  int ext = 0;
  EXPECT_EQ(term::readkey(&ext), 13);
  ::unlink(tmpl);
}

}  // namespace
