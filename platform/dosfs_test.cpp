#include "platform/dosfs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/holdertesting.h"
#include "platform/safereplace.h"

namespace {

// A scratch folder mapped as drive D:, with the working directory restored
// and the DOS state reset around every test.
class DosFs : public ::testing::Test {
 protected:
  std::string root;
  std::string oldcwd;

  void SetUp() override {
    char tmpl[] = "/tmp/qvx-dosfs.XXXXXX";
    root = ::mkdtemp(tmpl);
    char buf[4096];
    oldcwd = ::getcwd(buf, sizeof buf);
    ::setenv("QVX_DRIVES", ("D=" + root).c_str(), 1);
    ::unsetenv("QVX_FILES");
    dos::reset();
  }
  void TearDown() override {
    dos::reset();
    ASSERT_EQ(::chdir(oldcwd.c_str()), 0);
    std::system(("rm -rf '" + root + "'").c_str());
    ::unsetenv("QVX_DRIVES");
    ::unsetenv("QVX_FILES");
    dos::reset();
  }
  void mkfile(const std::string& rel, const std::string& text) {
    std::ofstream(root + "/" + rel, std::ios::binary) << text;
  }
  void mkdirs(const std::string& rel) { ::mkdir((root + "/" + rel).c_str(), 0777); }
  std::string slurp(const std::string& rel) {
    std::ifstream in(root + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string d(const std::string& rel) { return "D:\\" + rel; }
};

TEST_F(DosFs, DrivesAndCaseInsensitiveNames) {
  mkdirs("Board");
  mkdirs("Board/Data");
  mkfile("Board/Data/File.TXT", "x");
  struct Case {
    const char* dos;
    std::string host;
  } cases[] = {
      {"D:\\board\\DATA\\file.txt", root + "/Board/Data/File.TXT"},
      {"d:/BOARD/data/New.Txt", root + "/Board/Data/New.Txt"},  // a new file keeps its spelling
      {"D:\\BOARD\\missing\\FILE.TXT", root + "/Board/missing/FILE.TXT"},
      {"D:\\..\\..\\board", root + "/Board"},  // never above the drive's folder
      {"D:\\board\\.\\data\\..\\DATA", root + "/Board/Data"},
      {"Q:\\X", ""},  // unmapped drive
  };
  for (auto& c : cases) EXPECT_EQ(dos::hostpath(c.dos), c.host) << c.dos;

  EXPECT_TRUE(dos::validdrive(3));   // C: is the host root unless mapped
  EXPECT_TRUE(dos::validdrive(4));
  EXPECT_FALSE(dos::validdrive(17));
  EXPECT_EQ(dos::open("Q:\\X", 0x40), -1);
  EXPECT_EQ(dos::lasterror().code, 3);

  // Relative names follow the working directory, which also gives the drive.
  ASSERT_EQ(::chdir((root + "/Board").c_str()), 0);
  EXPECT_EQ(dos::getcwd(), "D:\\BOARD");
  EXPECT_EQ(dos::getdrive(), 3);
  EXPECT_EQ(dos::hostpath("data\\FILE.txt"), root + "/Board/Data/File.TXT");
  EXPECT_EQ(dos::hostpath("\\board"), root + "/Board");
  ASSERT_EQ(::chdir("/"), 0);
  EXPECT_EQ(dos::getdrive(), 2);

  // Another drive keeps its own current folder: D:FILE.TXT is found there.
  EXPECT_EQ(dos::chdir("D:\\BOARD\\DATA"), 0);
  EXPECT_EQ(dos::getcurdir(4), "D:\\BOARD\\DATA");
  EXPECT_EQ(dos::hostpath("D:file.txt"), root + "/Board/Data/File.TXT");
  EXPECT_EQ(dos::setdrive(3), 0);
  EXPECT_EQ(dos::getcwd(), "D:\\BOARD\\DATA");
  EXPECT_EQ(dos::chdir("D:\\NOWHERE"), -1);
  EXPECT_EQ(dos::lasterror().code, 3);

  // A working directory removed under the program: relative names fail
  // instead of landing somewhere else.
  mkdirs("Gone");
  ASSERT_EQ(::chdir((root + "/Gone").c_str()), 0);
  ASSERT_EQ(::rmdir((root + "/Gone").c_str()), 0);
  EXPECT_EQ(dos::getcwd(), "");
  EXPECT_EQ(dos::create("WORK.$$$", 0), -1);
  EXPECT_EQ(dos::lasterror().code, 3);
  EXPECT_GE(dos::open("D:\\BOARD\\DATA\\FILE.TXT", 0x40), 5);  // absolute names still work
}

TEST_F(DosFs, FindWithWildcardsSeesOnly83Names) {
  for (const char* f : {"readme", "A.TXT", "ab.txt", "abc.doc", "longfilename.txt", "x.y.z", "two words.txt"})
    mkfile(f, "12345");
  mkdirs("Sub");
  mkdirs("Sub/inner");
  mkfile("Sub/in.txt", "");
  auto find = [&](const std::string& spec, int attr) {
    std::vector<std::string> names;
    dos::FindData f;
    for (int rc = dos::findfirst(spec.c_str(), attr, &f); rc == 0; rc = dos::findnext(&f)) names.push_back(f.name);
    return names;
  };
  using V = std::vector<std::string>;
  struct Case {
    std::string spec;
    int attr;
    V want;
  } cases[] = {
      {d("*.*"), 0, {"A.TXT", "AB.TXT", "ABC.DOC", "README"}},
      {d("*.*"), dos::A_DIR, {"A.TXT", "AB.TXT", "ABC.DOC", "README", "SUB"}},
      {d("*"), 0, {"README"}},  // no extension in the pattern: names without one
      {d("A?.TXT"), 0, {"A.TXT", "AB.TXT"}},  // "?" also matches the padding
      {d("*.txt"), 0, {"A.TXT", "AB.TXT"}},
      {d("a*x.d*"), 0, {"ABC.DOC"}},  // text after "*" is ignored
      {d("README"), 0, {"README"}},
      {d("AB.TXT"), 0, {"AB.TXT"}},    // one name, whatever case either side has
      {d("abc.DOC"), 0, {"ABC.DOC"}},
      {d("a.txt"), 0, {"A.TXT"}},
      {d("sub"), 0, {}},
      {d("sub"), dos::A_DIR, {"SUB"}},
      {d("sub\\*.*"), dos::A_DIR, {"IN.TXT", "INNER"}},
      {d("longfilename.txt"), 0, {}},
  };
  for (auto& c : cases) EXPECT_EQ(find(c.spec, c.attr), c.want) << c.spec;

  dos::FindData f;
  ASSERT_EQ(dos::findfirst(d("readme").c_str(), 0, &f), 0);
  EXPECT_EQ(f.size, 5u);
  EXPECT_EQ(f.attrib & dos::A_DIR, 0);
  EXPECT_EQ(dos::findfirst(d("*.zip").c_str(), 0, &f), -1);
  EXPECT_EQ(dos::lasterror().code, 18);
  EXPECT_EQ(dos::findfirst(d("nodir\\*.*").c_str(), 0, &f), -1);
  EXPECT_EQ(dos::lasterror().code, 3);
}

TEST_F(DosFs, AbandonedSearchesAreRecycled) {
  mkfile("A.TXT", "");
  mkfile("B.TXT", "");
  dos::FindData first;
  ASSERT_EQ(dos::findfirst(d("*.TXT").c_str(), 0, &first), 0);
  for (int i = 0; i < 20; ++i) {
    dos::FindData f;
    ASSERT_EQ(dos::findfirst(d("*.TXT").c_str(), 0, &f), 0);  // never closed
  }
  // The first search was pushed out: it ends cleanly instead of misreading.
  EXPECT_EQ(dos::findnext(&first), -1);
  EXPECT_EQ(dos::lasterror().code, 18);
}

TEST_F(DosFs, HandleTableExhaustionAndBadHandles) {
  ::setenv("QVX_FILES", "8", 1);
  dos::reset();
  mkfile("F.TXT", "data");
  std::vector<int> h;
  for (int i = 0; i < 3; ++i) h.push_back(dos::open(d("f.txt").c_str(), 0x40));
  EXPECT_EQ(h, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(dos::open(d("f.txt").c_str(), 0x40), -1);
  EXPECT_EQ(dos::lasterror().code, 4);
  EXPECT_EQ(dos::lasterror().action, 3);
  EXPECT_EQ(dos::close(6), 0);
  EXPECT_EQ(dos::open(d("f.txt").c_str(), 0x40), 6);
  EXPECT_EQ(dos::handlesinuse(), 3);

  char buf[4];
  for (int bad : {1, 4, 9, -1}) {
    EXPECT_EQ(dos::read(bad, buf, 4), -1) << bad;
    EXPECT_EQ(dos::lasterror().code, 6);
  }
  EXPECT_EQ(dos::write(5, "x", 1), -1);  // opened for reading
  EXPECT_EQ(dos::lasterror().code, 5);
  for (int x : h) dos::close(x);
  EXPECT_EQ(dos::open(d("f.txt").c_str(), 0x43), -1);  // no such access
  EXPECT_EQ(dos::lasterror().code, 12);
  struct {
    const char* path;
    int code;
  } missing[] = {{"D:\\NONE.TXT", 2}, {"D:\\NODIR\\NONE.TXT", 3}, {"D:\\", 5}};
  for (auto& m : missing) {
    EXPECT_EQ(dos::open(m.path, 0x40), -1) << m.path;
    EXPECT_EQ(dos::lasterror().code, m.code) << m.path;
  }
}

TEST_F(DosFs, DatesRoundTrip) {
  struct tm tm = {};
  tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 12, tm.tm_hour = 10, tm.tm_min = 30, tm.tm_sec = 58;
  tm.tm_isdst = -1;
  int64_t t = mktime(&tm);
  uint16_t date, time;
  dos::packtime(t, &date, &time);
  EXPECT_EQ(date, (46 << 9) | (12 << 5) | 12);
  EXPECT_EQ(time, (10 << 11) | (30 << 5) | 29);
  EXPECT_EQ(dos::unpacktime(date, time), t);
  dos::packtime(0, &date, &time);  // 1970 is before DOS time began
  EXPECT_EQ(date, (0 << 9) | (1 << 5) | 1);

  mkfile("F.TXT", "x");
  int h = dos::open(d("F.TXT").c_str(), 0x12);
  ASSERT_GE(h, 5);
  uint16_t want_date = (10 << 9) | (7 << 5) | 4, want_time = (13 << 11) | (5 << 5) | 10;
  ASSERT_EQ(dos::setftime(h, want_date, want_time), 0);
  ASSERT_EQ(dos::getftime(h, &date, &time), 0);
  EXPECT_EQ(date, want_date);
  EXPECT_EQ(time, want_time);
  dos::close(h);
  dos::FindData f;
  ASSERT_EQ(dos::findfirst(d("F.TXT").c_str(), 0, &f), 0);
  EXPECT_EQ(f.date, want_date);
  EXPECT_EQ(f.time, want_time);
}

// Open modes: access in bits 0-1, sharing in bits 4-6.
enum { R = 0, W = 1, RW = 2, COMPAT = 0x00, DALL = 0x10, DWRITE = 0x20, DREAD = 0x30, DNONE = 0x40 };

TEST_F(DosFs, SharingModesBetweenOpens) {
  mkfile("SHARE.DAT", "0123456789");
  struct Case {
    int first, second;
    bool allowed;
  } cases[] = {
      {R | DNONE, R | DNONE, true},   {R | DNONE, RW | DNONE, true},   {R | DNONE, R | DALL, false},
      {R | DNONE, RW | DWRITE, true},  {RW | DNONE, R | DWRITE, false},  {R | DNONE, R | DREAD, false},
      {R | DWRITE, R | DNONE, true},  {R | DWRITE, W | DNONE, false},  {RW | DWRITE, R | DNONE, true},
      {RW | DWRITE, R | DWRITE, false}, {W | DALL, R | DNONE, false},   {DREAD | W, W | DNONE, true},
      {DREAD | W, R | DNONE, false},  {R | COMPAT, R | DNONE, true},   {R | COMPAT, W | DNONE, false},
      {RW | COMPAT, R | DNONE, false}, {R | DNONE, W | COMPAT, false},
  };
  // A create given a mode stands as an open in that mode.
  for (bool created : {false, true}) {
    for (auto& c : cases) {
      int a = created ? dos::create(d("share.dat").c_str(), 0, c.first) : dos::open(d("share.dat").c_str(), c.first);
      ASSERT_GE(a, 5) << std::hex << c.first;
      int b = dos::open(d("share.dat").c_str(), c.second);
      int err = errno;
      EXPECT_EQ(b >= 0, c.allowed) << std::hex << c.first << " then " << c.second << (created ? " (created)" : "");
      if (b < 0) {
        EXPECT_EQ(err, EACCES);  // what a DOS C library reports for it
        EXPECT_EQ(dos::lasterror().code, 32);
        EXPECT_EQ(dos::lasterror().action, 2);
      }
      dos::close(a);
      if (b >= 0) dos::close(b);
    }
  }
  // Creating (truncating) or deleting a file someone holds is refused, and
  // the holder's data stays.
  mkfile("SHARE.DAT", "0123456789");
  int a = dos::open(d("share.dat").c_str(), R | DNONE);
  EXPECT_EQ(dos::create(d("share.dat").c_str(), 0), -1);
  EXPECT_EQ(dos::lasterror().code, 32);
  EXPECT_EQ(dos::remove(d("share.dat").c_str()), -1);
  EXPECT_EQ(dos::lasterror().code, 32);
  EXPECT_EQ(dos::rename(d("share.dat").c_str(), d("away.dat").c_str()), -1);
  EXPECT_EQ(dos::lasterror().code, 32);
  EXPECT_EQ(slurp("SHARE.DAT"), "0123456789");
  dos::close(a);
  int c = dos::create(d("share.dat").c_str(), 0);
  ASSERT_GE(c, 5);
  dos::close(c);
  EXPECT_EQ(slurp("SHARE.DAT"), "");
  EXPECT_EQ(dos::remove(d("share.dat").c_str()), 0);
}

TEST_F(DosFs, RecordLocksBetweenHandles) {
  mkfile("REC.DAT", std::string(40, 'r'));
  int a = dos::open(d("REC.DAT").c_str(), RW | DNONE);
  int b = dos::open(d("REC.DAT").c_str(), RW | DNONE);
  int ro = dos::open(d("REC.DAT").c_str(), R | DNONE);
  ASSERT_GE(b, 5);
  ASSERT_EQ(dos::lock(a, 10, 10), 0);
  EXPECT_EQ(dos::lock(a, 15, 2), -1);  // overlapping its own lock
  EXPECT_EQ(dos::lock(b, 19, 5), -1);
  EXPECT_EQ(dos::lasterror().code, 33);
  char buf[10];
  EXPECT_EQ(dos::read(b, buf, 10), 10);  // bytes 0-9 are free
  EXPECT_EQ(dos::read(b, buf, 1), -1);
  EXPECT_EQ(dos::lasterror().code, 33);
  EXPECT_EQ(dos::lasterror().action, 2);
  EXPECT_EQ(dos::seek(b, 15, 0), 15);
  EXPECT_EQ(dos::write(b, "x", 1), -1);
  EXPECT_EQ(dos::lasterror().code, 33);
  EXPECT_EQ(dos::seek(a, 12, 0), 12);
  EXPECT_EQ(dos::read(a, buf, 4), 4);  // the holder itself may read
  // A read-only handle can lock too, and then stops the writers.
  ASSERT_EQ(dos::lock(ro, 30, 5), 0);
  EXPECT_EQ(dos::seek(b, 32, 0), 32);
  EXPECT_EQ(dos::write(b, "x", 1), -1);
  EXPECT_EQ(dos::unlock(a, 10, 5), -1);  // not the region locked
  EXPECT_EQ(dos::unlock(a, 10, 10), 0);
  EXPECT_EQ(dos::seek(b, 10, 0), 10);
  EXPECT_EQ(dos::read(b, buf, 10), 10);
  dos::close(ro);
  EXPECT_EQ(dos::seek(b, 32, 0), 32);
  EXPECT_EQ(dos::write(b, "x", 1), 1);  // closing a handle frees its locks
  dos::close(a);
  dos::close(b);
}

TEST_F(DosFs, SharingAndLocksBetweenProcesses) {
  mkfile("USERS", std::string(100, 'u'));
  std::string path = d("USERS");
  Child node = holder([&] { return dos::open(path.c_str(), R | DNONE) >= 0; });
  EXPECT_EQ(dos::open(path.c_str(), RW | DALL), -1);
  EXPECT_EQ(dos::lasterror().code, 32);
  int reader = dos::open(path.c_str(), R | DNONE);
  EXPECT_GE(reader, 5);
  dos::close(reader);
  finish(node);
  int h = dos::open(path.c_str(), RW | DALL);
  EXPECT_GE(h, 5);
  dos::close(h);

  Child locker = holder([&] {
    int lh = dos::open(path.c_str(), RW | DNONE);
    return lh >= 0 && dos::lock(lh, 50, 25) == 0;
  });
  h = dos::open(path.c_str(), R | DNONE);
  char buf[60];
  EXPECT_EQ(dos::read(h, buf, 60), -1);
  EXPECT_EQ(dos::lasterror().code, 33);
  EXPECT_EQ(dos::read(h, buf, 50), 50);
  finish(locker);
  EXPECT_EQ(dos::read(h, buf, 50), 50);
  dos::close(h);
}

// Positions live in the handle: each handle reads and writes where it stands,
// whatever the others do, and the end of the file moves with a write.
TEST_F(DosFs, EveryHandleKeepsItsOwnPosition) {
  mkfile("POS.DAT", "0123456789");
  int a = dos::open(d("POS.DAT").c_str(), RW | DNONE);
  int b = dos::open(d("POS.DAT").c_str(), RW | DNONE);
  ASSERT_GE(b, 5);
  char buf[8] = {};
  EXPECT_EQ(dos::read(a, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "012");
  EXPECT_EQ(dos::seek(b, -2, 2), 8);
  EXPECT_EQ(dos::write(b, "XYZ", 3), 3);
  EXPECT_EQ(dos::seek(b, 0, 1), 11);
  EXPECT_EQ(dos::read(a, buf, 3), 3);  // a goes on from 3
  EXPECT_EQ(std::string(buf, 3), "345");
  EXPECT_EQ(dos::seek(a, -1, 1), 5);
  EXPECT_EQ(dos::seek(a, -6, 1), -1);  // before the start: refused, position kept
  EXPECT_EQ(dos::lasterror().code, 25);
  EXPECT_EQ(dos::read(a, buf, 8), 6);  // to the end b wrote
  EXPECT_EQ(std::string(buf, 6), "567XYZ");
  EXPECT_EQ(dos::seek(a, 4, 0), 4);
  EXPECT_EQ(dos::write(a, "", 0), 0);  // a write of nothing ends the file where a stands
  EXPECT_EQ(dos::filelength(b), 4);
  EXPECT_EQ(dos::seek(a, 6, 0), 6);
  EXPECT_EQ(dos::write(a, "!", 1), 1);  // past the end: the gap reads as zeros
  EXPECT_EQ(slurp("POS.DAT"), std::string("0123\0\0!", 7));
  dos::close(a);
  dos::close(b);
}

// A host file can pass 2 and 4 GiB: positions and lengths come back whole,
// never clamped or wrapped. The file is sparse, so it costs no disk.
TEST_F(DosFs, PositionsAndLengthsPastFourGiB) {
  const int64_t GiB = int64_t{1} << 30, size = 5 * GiB + 3;
  {
    std::ofstream(root + "/BIG.DAT", std::ios::binary);
    ASSERT_EQ(::truncate((root + "/BIG.DAT").c_str(), size - 3), 0);
    std::ofstream(root + "/BIG.DAT", std::ios::binary | std::ios::app) << "END";
  }
  int h = dos::open(d("BIG.DAT").c_str(), RW | DNONE);
  ASSERT_GE(h, 5);
  EXPECT_EQ(dos::filelength(h), size);
  char buf[4] = {};
  EXPECT_EQ(dos::seek(h, -3, 2), size - 3);
  EXPECT_EQ(dos::read(h, buf, 3), 3);
  EXPECT_STREQ(buf, "END");
  struct Case {
    int64_t offset;
    int origin;
    int64_t result;
  } cases[] = {
      {3 * GiB, 0, 3 * GiB},          // past 2 GiB
      {GiB + 7, 1, 4 * GiB + 7},      // past 4 GiB from where it stands
      {-(4 * GiB), 1, 7},             // back below
      {-8, 1, -1},                    // before the start: refused, position kept
      {0, 2, size},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::seek(h, c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
  EXPECT_EQ(dos::seek(h, 0, 1), size);
  // A write lands where the position says, beyond 4 GiB.
  EXPECT_EQ(dos::seek(h, 4 * GiB + 1, 0), 4 * GiB + 1);
  EXPECT_EQ(dos::write(h, "MID", 3), 3);
  EXPECT_EQ(dos::seek(h, -3, 1), 4 * GiB + 1);
  std::memset(buf, 0, sizeof buf);
  EXPECT_EQ(dos::read(h, buf, 3), 3);
  EXPECT_STREQ(buf, "MID");
  EXPECT_EQ(dos::filelength(h), size);
  dos::close(h);
  dos::FindData fd{};
  ASSERT_EQ(dos::findfirst(d("BIG.DAT").c_str(), 0, &fd), 0);
  EXPECT_EQ(fd.size, uint64_t(size));
}

// Record locks taken by another process after the file was opened: a read
// or write of a block across one is refused whole, whatever the block's
// size; lockedwithin finds the first locked byte even when the kernel names
// a later lock first. An open that denies writing still meets a reader's
// lock (only an open that keeps every other out is spared the look).
TEST_F(DosFs, LocksTakenAfterTheOpenStopLargeBlocks) {
  const size_t size = 300000;
  mkfile("BIG.DAT", std::string(size, 'b'));
  std::string path = d("BIG.DAT");
  int h = dos::open(path.c_str(), RW | DNONE);
  ASSERT_GE(h, 5);
  Child locker = holder([&] {
    dos::reset();  // the parent's open is not the child's to hold
    int lh = dos::open(path.c_str(), R | DNONE);
    return lh >= 0 && dos::lock(lh, 250000, 10) == 0 && dos::lock(lh, 200000, 10) == 0;
  });
  std::vector<char> buf(size);
  EXPECT_EQ(dos::read(h, buf.data(), size), -1);
  EXPECT_EQ(dos::lasterror().code, 33);
  EXPECT_EQ(dos::seek(h, 0, 1), 0);  // nothing was consumed
  EXPECT_EQ(dos::lockedwithin(h, size), 200000);
  EXPECT_EQ(dos::seek(h, 205000, 0), 205000);
  EXPECT_EQ(dos::lockedwithin(h, 100000), 45000);
  EXPECT_EQ(dos::lockedwithin(h, 45000), -1);
  EXPECT_EQ(dos::write(h, buf.data(), 50000), -1);
  EXPECT_EQ(dos::lasterror().code, 33);
  EXPECT_EQ(dos::seek(h, 0, 0), 0);
  EXPECT_EQ(dos::read(h, buf.data(), 200000), 200000);
  EXPECT_EQ(dos::lockedwithin(h, 5), 0);
  dos::close(h);
  // A deny-write open shares the file with readers, and a reader may lock.
  h = dos::open(path.c_str(), RW | DWRITE);
  ASSERT_GE(h, 5);
  EXPECT_EQ(dos::write(h, buf.data(), size), -1);
  EXPECT_EQ(dos::lasterror().code, 33);
  dos::close(h);
  EXPECT_EQ(slurp("BIG.DAT"), std::string(size, 'b'));
  finish(locker);
  h = dos::open(path.c_str(), RW | DALL);
  ASSERT_GE(h, 5);
  std::fill(buf.begin(), buf.end(), 'n');
  EXPECT_EQ(dos::write(h, buf.data(), size), static_cast<int>(size));
  EXPECT_EQ(dos::lockedwithin(h, size), -1);
  dos::close(h);
  EXPECT_EQ(slurp("BIG.DAT"), std::string(size, 'n'));
}

// A finished work file takes the old file's place in one step: the old one
// is never gone before the new one is there, and a held file is left alone.
TEST_F(DosFs, ReplaceTakesTheOldFilesPlaceInOneStep) {
  mkfile("dir.lst", "old list");
  mkfile("DIR.$$$", "new list");
  int h = dos::open(d("DIR.LST").c_str(), R | DNONE);  // a node reading the list
  ASSERT_GE(h, 0);
  EXPECT_EQ(dos::replace(d("DIR.$$$").c_str(), d("DIR.LST").c_str()), -1);
  EXPECT_EQ(dos::lasterror().code, 32);
  EXPECT_EQ(slurp("dir.lst"), "old list");
  EXPECT_EQ(slurp("DIR.$$$"), "new list");
  dos::close(h);
  EXPECT_EQ(dos::replace(d("DIR.$$$").c_str(), d("DIR.LST").c_str()), 0);
  EXPECT_EQ(slurp("dir.lst"), "new list");  // the existing spelling stays
  EXPECT_EQ(dos::getattr(d("DIR.$$$").c_str()), -1);
  mkfile("NEW.$$$", "x");
  EXPECT_EQ(dos::replace(d("NEW.$$$").c_str(), d("FRESH.LST").c_str()), 0);  // no old file
  EXPECT_EQ(slurp("FRESH.LST"), "x");
  mkdirs("SUB");
  mkfile("ANY.$$$", "y");
  EXPECT_EQ(dos::replace(d("ANY.$$$").c_str(), d("SUB").c_str()), -1);  // never a folder
  EXPECT_EQ(dos::lasterror().code, 5);
  EXPECT_EQ(dos::replace(d("ANY.$$$").c_str(), "C:\\tmp\\qvx-elsewhere.lst"), -1);
  EXPECT_EQ(dos::lasterror().code, 17);
  // A DIR file shared through a symbolic link: the file it names gets the
  // new text and the link stays a link.
  mkdirs("MAIN");
  mkfile("MAIN/SHARED", "old listing");
  ASSERT_EQ(::symlink("MAIN/SHARED", (root + "/LINKED").c_str()), 0);
  mkfile("LINKED.$$$", "sorted listing");
  EXPECT_EQ(dos::replace(d("LINKED.$$$").c_str(), d("LINKED").c_str()), 0);
  EXPECT_EQ(slurp("MAIN/SHARED"), "sorted listing");
  struct stat st;
  ASSERT_EQ(::lstat((root + "/LINKED").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // A link to a folder is still never replaced.
  ASSERT_EQ(::symlink("SUB", (root + "/TOSUB").c_str()), 0);
  EXPECT_EQ(dos::replace(d("ANY.$$$").c_str(), d("TOSUB").c_str()), -1);
  EXPECT_EQ(dos::lasterror().code, 5);
}

// DOS device names are plain names on the host, and nothing but a regular
// file (or a symbolic link itself) is ever cut, deleted, renamed or
// replaced: a named pipe (met without waiting for a reader), and as root a
// device node, under a listing's name stays as it was.
TEST_F(DosFs, OnlyRegularFilesAreChanged) {
  for (const char* name : {"NUL.DIR", "nul", "CON", "PRN.ZIP", "AUX", "COM1.LST", "LPT2.$$$"}) {
    int h = dos::create(d(name).c_str(), 0);
    ASSERT_GE(h, 0) << name;
    EXPECT_EQ(dos::write(h, "x", 1), 1);
    dos::close(h);
    struct stat st;
    ASSERT_EQ(::lstat((root + "/" + name).c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
    EXPECT_EQ(dos::remove(d(name).c_str()), 0) << name;
  }
  struct stat devnull;
  ASSERT_EQ(::stat("/dev/null", &devnull), 0);
  EXPECT_TRUE(S_ISCHR(devnull.st_mode));

  std::vector<std::string> nodes = {"PIPE.DIR"};
  ASSERT_EQ(::mkfifo((root + "/PIPE.DIR").c_str(), 0666), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::mknod((root + "/NUL.ZIP").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    nodes.push_back("NUL.ZIP");
  }
  mkfile("WORK.$$$", "work");
  for (const std::string& node : nodes) {
    SCOPED_TRACE(node);
    std::string p = d(node);
    EXPECT_EQ(dos::create(p.c_str(), 0), -1);
    EXPECT_EQ(dos::lasterror().code, 5);
    EXPECT_EQ(dos::remove(p.c_str()), -1);
    EXPECT_EQ(dos::lasterror().code, 5);
    EXPECT_EQ(dos::rename(p.c_str(), d("MOVED").c_str()), -1);
    EXPECT_EQ(dos::replace(p.c_str(), d("MOVED").c_str()), -1);
    EXPECT_EQ(dos::replace(d("WORK.$$$").c_str(), p.c_str()), -1);
    struct stat st;
    ASSERT_EQ(::lstat((root + "/" + node).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
    EXPECT_EQ(dos::getattr(d("MOVED").c_str()), -1);
  }
  EXPECT_EQ(slurp("WORK.$$$"), "work");
  // A symbolic link is deleted itself, never what it names.
  ASSERT_EQ(::symlink("/dev/null", (root + "/LINK.ZIP").c_str()), 0);
  EXPECT_EQ(dos::remove(d("LINK.ZIP").c_str()), 0);
  ASSERT_EQ(::stat("/dev/null", &devnull), 0);
  EXPECT_TRUE(S_ISCHR(devnull.st_mode));
}

TEST_F(DosFs, NameServices) {
  mkfile("OLD.TXT", "old");
  mkfile("TAKEN.TXT", "taken");
  EXPECT_EQ(dos::rename(d("old.txt").c_str(), d("taken.txt").c_str()), -1);  // never replaces
  EXPECT_EQ(dos::lasterror().code, 5);
  EXPECT_EQ(dos::rename(d("old.txt").c_str(), "C:\\tmp\\qvx-elsewhere.txt"), -1);
  EXPECT_EQ(dos::lasterror().code, 17);
  EXPECT_EQ(dos::rename(d("old.txt").c_str(), d("NEW.TXT").c_str()), 0);
  EXPECT_EQ(slurp("NEW.TXT"), "old");
  EXPECT_EQ(dos::mkdir(d("DIR").c_str()), 0);
  EXPECT_EQ(dos::mkdir(d("dir").c_str()), -1);
  EXPECT_EQ(dos::lasterror().code, 5);
  EXPECT_EQ(dos::getattr(d("dir").c_str()), dos::A_DIR);
  EXPECT_EQ(dos::rmdir(d("DIR").c_str()), 0);
  EXPECT_EQ(dos::getattr(d("dir").c_str()), -1);
  EXPECT_EQ(dos::remove(d("nothing").c_str()), -1);
  EXPECT_EQ(dos::lasterror().code, 2);

  // Writing zero bytes ends the file at the position, as DOS does.
  int h = dos::open(d("taken.txt").c_str(), RW | DALL);
  EXPECT_EQ(dos::seek(h, 2, 0), 2);
  EXPECT_EQ(dos::write(h, "", 0), 0);
  EXPECT_EQ(dos::filelength(h), 2);
  EXPECT_EQ(dos::seek(h, -5, 1), -1);
  EXPECT_EQ(dos::commit(h), 0);
  dos::close(h);
  EXPECT_EQ(slurp("TAKEN.TXT"), "ta");

  dos::DiskFree df;
  ASSERT_EQ(dos::diskfree(4, &df), 0);
  EXPECT_GT(df.clusters_total, 0u);
  EXPECT_LE(df.clusters_free, df.clusters_total);
  EXPECT_EQ(dos::diskfree(17, &df), -1);
}

// A symbolic link is written through only when what it reaches lies on a
// mapped drive: a listing, list or colour copy linked to a file elsewhere
// is refused, with the reason, and the file elsewhere stays as it was.
// Reading through such a link stays allowed.
TEST_F(DosFs, WritesNeverFollowALinkOffTheBoard) {
  char tmpl[] = "/tmp/qvx-outside.XXXXXX";
  std::string outside = ::mkdtemp(tmpl);
  std::ofstream(outside + "/PRECIOUS", std::ios::binary) << "precious";
  ASSERT_EQ(::symlink((outside + "/PRECIOUS").c_str(), (root + "/DIR1").c_str()), 0);
  ASSERT_EQ(::symlink((outside + "/NEW").c_str(), (root + "/DANGLE").c_str()), 0);
  ASSERT_EQ(::symlink(outside.c_str(), (root + "/AWAY").c_str()), 0);
  mkdirs("MAIN");
  mkfile("MAIN/SHARED", "shared");
  ASSERT_EQ(::symlink("MAIN/SHARED", (root + "/INSIDE").c_str()), 0);
  auto work = [&] { mkfile("WORK.$$$", "work"); return d("WORK.$$$"); };

  struct Case {
    const char* what;
    std::function<int()> run;
  } cases[] = {
      {"create", [&] { return dos::create(d("dir1").c_str(), 0); }},
      {"create new", [&] { return dos::create(d("DANGLE").c_str(), 0); }},
      {"create in folder", [&] { return dos::create(d("AWAY\\X.LST").c_str(), 0); }},
      {"open to write", [&] { return dos::open(d("DIR1").c_str(), RW | DALL); }},
      {"replace", [&] { return dos::replace(work().c_str(), d("DIR1").c_str()); }},
      {"replace new", [&] { return dos::replace(work().c_str(), d("DANGLE").c_str()); }},
      {"replace held", [&] { return dos::replaceheld(work().c_str(), d("DIR1").c_str()); }},
      {"replace in folder", [&] { return dos::replace(work().c_str(), d("AWAY\\PRECIOUS").c_str()); }},
      {"reserve", [&] { return dos::reserve(d("AWAY\\PRECIOUS").c_str(), 100); }},
      {"copy", [&] { return dos::copyflushed(work().c_str(), d("AWAY\\COPY").c_str()); }},
      {"link or copy", [&] { return dos::linkorcopy(work().c_str(), d("AWAY\\COPY").c_str()); }},
      {"exchange", [&] { return dos::exchange(work().c_str(), d("AWAY\\PRECIOUS").c_str()); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), -1);
    EXPECT_EQ(dos::lasterror().code, 5);
    ASSERT_NE(dos::lasterror().detail, nullptr);
    EXPECT_NE(std::string(dos::lasterror().detail).find("off the board"), std::string::npos);
    std::ifstream in(outside + "/PRECIOUS", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    struct stat st;
    EXPECT_NE(::lstat((outside + "/NEW").c_str(), &st), 0);
    EXPECT_NE(::lstat((outside + "/COPY").c_str(), &st), 0);
  }
  int h = dos::open(d("DIR1").c_str(), R | DNONE);
  ASSERT_GE(h, 0);
  dos::close(h);
  // A link that stays on the board is written through as before.
  h = dos::create(d("INSIDE").c_str(), 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(dos::write(h, "new", 3), 3);
  dos::close(h);
  EXPECT_EQ(slurp("MAIN/SHARED"), "new");
  EXPECT_EQ(dos::replace(work().c_str(), d("INSIDE").c_str()), 0);
  EXPECT_EQ(slurp("MAIN/SHARED"), "work");

  // Without QVX_DRIVES every folder is the board's (C: is /).
  ::unsetenv("QVX_DRIVES");
  dos::reset();
  h = dos::create((root + "/DIR1").c_str(), 0);
  EXPECT_GE(h, 0);
  dos::close(h);
  std::system(("rm -rf '" + outside + "'").c_str());
}

// Whatever replaces a file takes its owner, group and mode: run as root
// from cron, a users file of the board's account stays the board's. The
// owner is tried as root only; the mode always.
TEST_F(DosFs, ReplacedFilesKeepOwnerGroupAndMode) {
  const bool root_ = ::geteuid() == 0;
  struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  };
  auto own = [&](const std::string& rel, Owner o) {
    std::string p = root + "/" + rel;
    if (root_) {
      ASSERT_EQ(::chown(p.c_str(), o.uid, o.gid), 0);
    }
    ASSERT_EQ(::chmod(p.c_str(), o.mode), 0);
  };
  auto owner = [&](const std::string& rel) {
    struct stat st;
    EXPECT_EQ(::lstat((root + "/" + rel).c_str(), &st), 0) << rel;
    return Owner{st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
  };
  auto expect = [&](const std::string& rel, Owner o, const char* what) {
    Owner got = owner(rel);
    EXPECT_EQ(got.mode, o.mode) << what;
    if (root_) {
      EXPECT_EQ(got.uid, o.uid) << what;
      EXPECT_EQ(got.gid, o.gid) << what;
    }
  };
  const Owner board{4321, 8765, 0660}, other{4322, 8766, 0640};
  auto fresh = [&](const char* rel) {
    int h = dos::create(d(rel).c_str(), 0);
    EXPECT_GE(h, 0);
    dos::close(h);
    return d(rel);
  };

  mkfile("USERS", "old");
  own("USERS", board);
  EXPECT_EQ(dos::replace(fresh("USERS.$$$").c_str(), d("USERS").c_str()), 0);
  expect("USERS", board, "replace");
  EXPECT_EQ(dos::replaceheld(fresh("USERS.$$$").c_str(), d("USERS").c_str()), 0);
  expect("USERS", board, "replaceheld");

  // An exchange: each name keeps what it had, whatever file it now holds.
  mkfile("USERS.BAK", "bak");
  own("USERS.BAK", other);
  EXPECT_EQ(dos::exchange(d("USERS").c_str(), d("USERS.BAK").c_str()), 0);
  EXPECT_EQ(slurp("USERS"), "bak");
  expect("USERS", board, "exchange");
  expect("USERS.BAK", other, "exchange");

  // A copy is what a second name would be.
  EXPECT_EQ(dos::copyflushed(d("USERS").c_str(), d("COPY").c_str()), 0);
  expect("COPY", board, "copy");

  // A listing shared through a link on the board: the file it names keeps
  // its own.
  mkdirs("MAIN");
  mkfile("MAIN/DIR1", "listing");
  own("MAIN/DIR1", other);
  ASSERT_EQ(::symlink("MAIN/DIR1", (root + "/DIR1").c_str()), 0);
  EXPECT_EQ(dos::replace(fresh("DIR1.$$$").c_str(), d("DIR1").c_str()), 0);
  expect("MAIN/DIR1", other, "replace through a link");

  // A writer that deletes a file and creates it anew (a backup copy, the
  // scan report) gives the new one what the old one had.
  mkfile("DIR1.BAK", "old backup");
  own("DIR1.BAK", other);
  dos::FileOwner kept = dos::ownerof(d("DIR1.BAK").c_str());
  EXPECT_TRUE(kept.valid);
  EXPECT_EQ(dos::remove(d("DIR1.BAK").c_str()), 0);
  int made = dos::create(d("DIR1.BAK").c_str(), 0);
  ASSERT_GE(made, 0);
  EXPECT_EQ(dos::giveowner(made, kept), 0);
  dos::close(made);
  expect("DIR1.BAK", other, "deleted and made anew");
  EXPECT_FALSE(dos::ownerof(d("NONE").c_str()).valid);

  // A new file: the umask's mode, owner-only where it holds personal data.
  mode_t mask = ::umask(022);
  int h = dos::create(d("PLAIN").c_str(), 0);
  dos::close(h);
  h = dos::create(d("PRIVATE").c_str(), dos::A_OWNERONLY);
  dos::close(h);
  ::umask(mask);
  EXPECT_EQ(owner("PLAIN").mode, 0644u);
  EXPECT_EQ(owner("PRIVATE").mode, 0600u);
}

}  // namespace
