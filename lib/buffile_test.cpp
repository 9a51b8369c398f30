#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "lib/fileio.h"
#include "platform/dosfs.h"
#include "platform/holdertesting.h"
#include "platform/terminal.h"

namespace {

enum { R = 0x00, W = 0x01, RW = 0x02, APPEND = 0x04, CREATE = 0x08, DALL = 0x10, DWRITE = 0x20, DNONE = 0x40 };

class BufFileTest : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/qvx-buffile.XXXXXX";
    dir = ::mkdtemp(tmpl);
    ::unsetenv("QVX_KEYS");
    term::reset();
    dos::reset();
    fileerror = {};
    retry = RetrySettings{};
  }
  void TearDown() override {
    dos::reset();
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  std::string path(const char* name) { return dir + "/" + name; }
  void mkfile(const char* name, const std::string& text) { std::ofstream(path(name), std::ios::binary) << text; }
  std::string slurp(const char* name) {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every line breadline delivers, and "<eof>" for the -1 that ends them.
  std::vector<std::string> lines(const std::string& content, int size) {
    mkfile("LINES.TXT", content);
    BufFile f;
    EXPECT_EQ(bopen(path("LINES.TXT").c_str(), R | DNONE, &f), 0);
    std::vector<std::string> out;
    std::vector<char> buf(static_cast<size_t>(size) + 8, '#');
    for (int guard = 0; guard < 10000; ++guard) {
      if (breadline(buf.data(), size, &f) != 0) {
        out.push_back("<eof>");
        break;
      }
      out.push_back(buf.data());
      EXPECT_EQ(buf[static_cast<size_t>(size)], '#');  // never past the size given
    }
    bclose(&f);
    return out;
  }
};

TEST_F(BufFileTest, ReadLinePieces) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string content;
    int size;
    V want;
  } cases[] = {
      {"pieces of size - 1", "0123456789\r\n", 4, {"012", "345", "678", "9", "<eof>"}},
      {"end mark hides the rest", "AB\r\nCD\r\n\x1A" "EF\r\n", 80, {"AB", "CD", "<eof>"}},
      {"last line without CR is still delivered", "A\r\nB", 80, {"A", "B", "<eof>"}},
      {"last line without CR before the end mark", "A\r\nB\x1A" "C", 80, {"A", "B", "<eof>"}},
      {"last line without CR in pieces", "A\r\n0123456", 4, {"A", "012", "345", "6", "<eof>"}},
      {"empty lines", "\r\n\r\nX\r\n", 80, {"", "", "X", "<eof>"}},
      {"empty file", "", 80, {"<eof>"}},
      {"lone CR keeps the next byte", "AB\rCD\r\n", 80, {"AB", "CD", "<eof>"}},
      {"a line of exactly size - 1 leaves its end for the next call", "ABC\r\nD\r\n", 4, {"ABC", "", "D", "<eof>"}},
      {"LF line ends, as a host editor writes them", "AB\nCD\n\nEF\n", 80, {"AB", "CD", "", "EF", "<eof>"}},
      {"LF line ends in pieces", "0123456\nX\n", 4, {"012", "345", "6", "X", "<eof>"}},
      {"LF CR is two line ends", "A\n\rB\r\n", 80, {"A", "", "B", "<eof>"}},
  };
  for (auto& c : cases) EXPECT_EQ(lines(c.content, c.size), c.want) << c.name;

  // Lines across buffer refills, with a CR LF split between two of them.
  const size_t buf = 65536;
  const int room = 65536 + 100;  // every line whole
  std::string big;
  V want;
  for (int i = 0; big.size() < 3 * buf; ++i) {
    std::string line(i == 0 ? buf - 1 : 37 + i % 50, static_cast<char>('a' + i % 26));
    big += line + "\r\n";
    want.push_back(line);
  }
  want.push_back("<eof>");
  EXPECT_EQ(lines(big, room), want);

  // The same with LF line ends, and with a CR as the last byte of a buffer
  // whose LF comes in the next one, followed by an empty line.
  std::string lf;
  V lfwant;
  for (int i = 0; lf.size() < 3 * buf; ++i) {
    std::string line(37 + i % 50, static_cast<char>('a' + i % 26));
    lf += line + "\n";
    lfwant.push_back(line);
  }
  lfwant.push_back("<eof>");
  EXPECT_EQ(lines(lf, room), lfwant);
  std::string split = std::string(buf - 1, 'x') + "\r\n\r\nY\r\n";
  EXPECT_EQ(lines(split, room), (V{std::string(buf - 1, 'x'), "", "Y", "<eof>"}));
}

TEST_F(BufFileTest, AppendWritesOverEndMarks) {
  struct Case {
    std::string before;
    std::string after;
  } cases[] = {
      {"TEXT\x1A\x1A\x1A", "TEXTX\x1A\x1A"},
      {"TEXT", "TEXTX"},
      {"", "X"},
      {"\x1A\x1A", "X\x1A"},
      {std::string(600, 'a') + std::string(300, '\x1A'), std::string(600, 'a') + "X" + std::string(299, '\x1A')},
  };
  for (auto& c : cases) {
    mkfile("LOG.TXT", c.before);
    BufFile f;
    ASSERT_EQ(bopen(path("LOG.TXT").c_str(), RW | DWRITE | APPEND, &f), 0);
    EXPECT_EQ(bwrite("X", &f), 0);
    EXPECT_EQ(bclose(&f), 0);
    EXPECT_EQ(slurp("LOG.TXT"), c.after) << c.before.size();
  }
  // An existing file that will not open is never truncated by the attempt.
  mkfile("LOG.TXT", "kept");
  BufFile bad;
  EXPECT_EQ(bopen(path("LOG.TXT").c_str(), RW | APPEND | 0x50, &bad), -1);  // no such sharing mode
  EXPECT_EQ(fileerror.errcode, 12);
  EXPECT_EQ(slurp("LOG.TXT"), "kept");
  // A missing file is created.
  BufFile f;
  ASSERT_EQ(bopen(path("NEW.LOG").c_str(), W | DALL | APPEND, &f), 0);
  bwrite("line\r\n", &f);
  bclose(&f);
  EXPECT_EQ(slurp("NEW.LOG"), "line\r\n");
}

TEST_F(BufFileTest, OpenModes) {
  mkfile("DATA.TXT", "old contents");
  BufFile f;
  // Opening for writing does not truncate; the create bit does.
  ASSERT_EQ(bopen(path("data.txt").c_str(), W | DALL, &f), 0);
  bwrite("NEW", &f);
  EXPECT_EQ(bclose(&f), 0);
  EXPECT_EQ(slurp("DATA.TXT"), "NEW contents");
  ASSERT_EQ(bopen(path("data.txt").c_str(), W | DALL | CREATE, &f), 0);
  bwrite("fresh", &f);
  bclose(&f);
  EXPECT_EQ(slurp("data.txt"), "fresh");  // a new file, named as the program gave it
  // A missing file opened for writing is created; for reading it fails.
  ASSERT_EQ(bopen(path("MADE.TXT").c_str(), W | DALL, &f), 0);
  EXPECT_EQ(f.bufsize, 65536u);
  EXPECT_EQ(f.flags, W);  // only the access bits are kept
  bclose(&f);
  EXPECT_EQ(slurp("MADE.TXT"), "");
  // A plain bopen of a missing file for reading says nothing: its caller asks.
  testing::internal::CaptureStderr();
  EXPECT_EQ(bopen(path("NONE.TXT").c_str(), R | DNONE, &f), -1);
  EXPECT_EQ(fileerror.errcode, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(bopenretry(path("NONE.TXT").c_str(), R | DNONE, &f), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.handle, 0);
  size_t first = err.find("File not found");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(err.find("File not found", first + 1), std::string::npos);  // one dialogue, not two
  EXPECT_EQ(bclose(&f), 0);  // closing a closed file is harmless
}

TEST_F(BufFileTest, WritesAndBlocks) {
  BufFile f;
  ASSERT_EQ(bopen(path("REC.DAT").c_str(), RW | DALL | CREATE, &f), 0);
  std::string expect;
  for (int i = 0; i < 20000; ++i) {  // crosses the buffer twice
    char rec[7] = {'r', static_cast<char>('0' + i % 10), 0, 0, '\x01', '\r', '\n'};
    ASSERT_EQ(bwriteblock(rec, sizeof rec, &f), 0);
    expect.append(rec, sizeof rec);
  }
  // A block larger than the buffer, behind pending data, then small ones.
  std::string block;
  for (int i = 0; i < 150000; ++i) block += static_cast<char>(i % 253);
  ASSERT_EQ(bwriteblock(block.data(), static_cast<unsigned>(block.size()), &f), 0);
  ASSERT_EQ(bwriteblock("ab", 2, &f), 0);
  expect += block + "ab";
  ASSERT_EQ(bcommit(&f), 0);
  EXPECT_EQ(slurp("REC.DAT"), expect);
  ASSERT_EQ(bwriteblock("END", 3, &f), 0);
  ASSERT_EQ(bflush(&f), 0);  // written out where the file stood
  expect += "END";
  EXPECT_EQ(slurp("REC.DAT"), expect);
  ASSERT_EQ(brewind(&f), 0);
  // Small reads through the buffer, a large one past it, then the rest.
  std::vector<char> back(expect.size() + 10);
  size_t got = 0;
  for (unsigned piece : {1u, 7u, 100000u, 3u, 200000u}) {
    int n = bread(back.data() + got, piece, &f);
    ASSERT_GT(n, 0) << piece;
    got += static_cast<size_t>(n);
  }
  EXPECT_EQ(got, expect.size());
  EXPECT_EQ(std::string(back.data(), got), expect);
  EXPECT_EQ(bread(back.data(), 1, &f), -1);  // nothing left
  EXPECT_EQ(bclose(&f), 0);
  EXPECT_EQ(f.handle, 0);
  EXPECT_EQ(f.buffer, nullptr);
}

TEST_F(BufFileTest, SeekInsideAndOutsideTheBuffer) {
  std::string content;
  for (int i = 0; i < 150000; ++i) content += static_cast<char>(i % 251);
  mkfile("SEEK.DAT", content);
  BufFile f;
  ASSERT_EQ(bopen(path("SEEK.DAT").c_str(), R | DNONE, &f), 0);
  uint8_t b;
  ASSERT_EQ(bread(&b, 1, &f), 1);  // fills the buffer with bytes 0-65535
  struct Case {
    int32_t offset;
    int origin;
    int32_t result;
  } cases[] = {
      {100, 0, 100},       {5, 1, 106},         {-50, 1, 57}, {65535, 0, 65535}, {100000, 0, 100000},
      {10, 1, 100011},     {-10, 2, 149990},    {0, 0, 0},    {65536, 1, 65537}, {-1, 0, -1},
  };
  for (auto& c : cases) {
    int64_t pos = bseek(&f, c.offset, c.origin);
    EXPECT_EQ(pos, c.result) << c.offset << "/" << c.origin;
    if (pos >= 0) {
      ASSERT_EQ(bread(&b, 1, &f), 1) << c.offset << "/" << c.origin;
      EXPECT_EQ(b, static_cast<uint8_t>(pos % 251)) << c.offset << "/" << c.origin;
    }
  }
  EXPECT_NE(f.flags & 0x80, 0);  // a failed seek leaves the file at its end
  bclose(&f);

  // Pending output goes out before a seek.
  ASSERT_EQ(bopen(path("SEEK.DAT").c_str(), RW | DALL, &f), 0);
  bwrite("HELLO", &f);
  EXPECT_EQ(bseek(&f, 1, 0), 1);
  bwrite("J", &f);
  bclose(&f);
  EXPECT_EQ(slurp("SEEK.DAT").substr(0, 6), "HJLLO" + content.substr(5, 1));
}

// A log past 2 GiB: an append still writes over the end marks at its true
// end (not near 2 GiB, in the middle of the file), and a seek past 4 GiB
// reads there. The file is sparse.
TEST_F(BufFileTest, AppendAndSeekPastFourGiB) {
  const int64_t GiB = int64_t{1} << 30, body = 3 * GiB;
  mkfile("BIG.LOG", "");
  ASSERT_EQ(::truncate(path("BIG.LOG").c_str(), body), 0);
  std::ofstream(path("BIG.LOG"), std::ios::binary | std::ios::app) << "TEXT\x1A\x1A";
  BufFile f;
  ASSERT_EQ(bopen(path("BIG.LOG").c_str(), RW | DWRITE | APPEND, &f), 0);
  EXPECT_EQ(bwrite("X", &f), 0);
  EXPECT_EQ(bclose(&f), 0);
  auto tail = [&](int64_t at, size_t n) {
    std::ifstream in(path("BIG.LOG"), std::ios::binary);
    in.seekg(at);
    std::string out(n, '?');
    in.read(out.data(), static_cast<std::streamsize>(n));
    return out.substr(0, static_cast<size_t>(in.gcount()));
  };
  EXPECT_EQ(tail(body, 10), "TEXTX\x1A");
  EXPECT_EQ(tail(2 * GiB - 1, 2), std::string(2, '\0'));

  ASSERT_EQ(::truncate(path("BIG.LOG").c_str(), 5 * GiB), 0);
  std::ofstream(path("BIG.LOG"), std::ios::binary | std::ios::app) << "Z";
  ASSERT_EQ(bopen(path("BIG.LOG").c_str(), R | DNONE, &f), 0);
  uint8_t b = 0;
  struct Case {
    int64_t offset;
    int origin;
    int64_t result;
    uint8_t byte;
  } cases[] = {
      {body + 4, 0, body + 4, 'X'},
      {-1, 2, 5 * GiB, 'Z'},
      {-(2 * GiB) - 1, 1, 3 * GiB, 'T'},  // back from past 4 GiB, by more than 32 bits can say
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bseek(&f, c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
    ASSERT_EQ(bread(&b, 1, &f), 1);
    EXPECT_EQ(b, c.byte) << c.offset << "/" << c.origin;
  }
  bclose(&f);
}

// Another process locks a record after the file was opened. The large
// buffer takes only the bytes before the lock: the lines before it are read,
// the read that reaches it is refused (here given up under /RETRY:0), and
// once the lock is let go the reading goes on from there, nothing skipped.
TEST_F(BufFileTest, ReadsUpToAnotherProcessesLock) {
  std::string content;
  char line[16];
  for (int i = 0; i < 20000; ++i) {
    std::snprintf(line, sizeof line, "line %05d\r\n", i);
    content += line;
  }
  mkfile("USERS.DAT", content);
  BufFile f;
  ASSERT_EQ(bopen(path("USERS.DAT").c_str(), R | DNONE, &f), 0);
  Child locker = holder([&] {
    dos::reset();  // the parent's open is not the child's to hold
    int h = dos::open(path("USERS.DAT").c_str(), RW | DNONE);
    return h >= 0 && dos::lock(h, 12 * 10000, 12) == 0;
  });
  retry.retrylimit = 3;  // /RETRY:0
  char buf[64];
  int n = 0;
  testing::internal::CaptureStderr();
  while (breadline(buf, sizeof buf, &f) == 0) {
    std::snprintf(line, sizeof line, "line %05d", n++);
    ASSERT_STREQ(buf, line);
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(n, 10000);
  EXPECT_EQ(retry.retryabort, 1);
  finish(locker);
  retry = RetrySettings{};
  while (breadline(buf, sizeof buf, &f) == 0) {
    std::snprintf(line, sizeof line, "line %05d", n++);
    ASSERT_STREQ(buf, line);
  }
  EXPECT_EQ(n, 20000);
  EXPECT_NE(f.flags & 0x80, 0);
  bclose(&f);
}

}  // namespace
