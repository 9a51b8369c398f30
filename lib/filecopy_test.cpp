/*
 * Exercises copyfile, appendfile and movefile on a scratch folder whose files the tests reach
 * under drive D:, checking the bytes that arrive, the file date carried over, the prompts answered
 * by scripted keys, and what each failure leaves behind. The fixture makes the SRC and DST folders
 * for each test. olderfile stamps a fixed modification time so that a date copied from the source
 * can be told apart from one the copy would get by itself. pattern gives content that differs from
 * offset to offset.
 */
#include "lib/filecopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lib/field_test.h"
#include "lib/filetesting.h"

namespace {

class FileCopy : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    mkdirs("SRC");
    mkdirs("DST");
  }
  // A file with a date of its own, so a kept date shows.
  void olderfile(const std::string& rel, const std::string& text) {
    mkfile(rel, text);
    struct utimbuf t = {946684800, 946684800};  // 1 January 2000
    ::utime((root + "/" + rel).c_str(), &t);
  }
  static std::string pattern(size_t n) {
    std::string s(n, '\0');
    // 7 and 26 share no factor, so the letters run through all 26 before they repeat: byte 0 is
    // 'A', byte 1 is 'H', byte 4 is 'C' (28 mod 26 = 2). No byte is ever 1Ah.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + i * 7 % 26);
    return s;
  }
};

}  // namespace

TEST_F(FileCopy, CopiesWholeFilesKeepingTheDate) {
  // Around the 64512-byte copy buffer: short, one full buffer, several.
  for (size_t size : {0u, 100u, 64512u, 64513u, 200000u}) {
    olderfile("SRC/BIG.DAT", pattern(size));
    // DST already holds other bytes, so the copy must replace them, not add to them. With 64512
    // bytes the first read fills the buffer, so transfer reads once more, gets 0 and stops. 64513
    // leaves a one-byte second read, and 0 stops on the first read.
    mkfile("DST/BIG.DAT", "old content");
    ASSERT_EQ(copyfile("D:\\SRC\\BIG.DAT", "D:\\DST\\BIG.DAT", 0), COPY_OK) << size;
    EXPECT_EQ(slurp("DST/BIG.DAT"), pattern(size)) << size;
    EXPECT_EQ(mtime("DST/BIG.DAT"), 946684800) << size;
  }
}

TEST_F(FileCopy, StopsAtTheEndOfTextMark) {
  std::string text = pattern(100);
  // Byte 60 is the only 1Ah. With stopeof 1 the copy holds bytes 0 to 59; with 0 it holds all 100,
  // the mark included.
  text[60] = '\x1a';
  mkfile("SRC/TEXT.TXT", text);
  ASSERT_EQ(copyfile("D:\\SRC\\TEXT.TXT", "D:\\DST\\TEXT.TXT", 1), COPY_OK);
  EXPECT_EQ(slurp("DST/TEXT.TXT"), text.substr(0, 60));
  ASSERT_EQ(copyfile("D:\\SRC\\TEXT.TXT", "D:\\DST\\FULL.TXT", 0), COPY_OK);
  EXPECT_EQ(slurp("DST/FULL.TXT"), text);
}

TEST_F(FileCopy, CopyOntoItselfLeavesTheFile) {
  mkfile("SRC/SELF.TXT", "keep me");
  // The same file spelled three ways: identical text, which strcmp catches, and lower case with
  // slashes or a .. step, which samefile is expected to match through their host paths.
  for (const char* other : {"D:\\SRC\\SELF.TXT", "d:/src/self.txt", "D:\\SRC\\..\\SRC\\SELF.TXT"}) {
    EXPECT_EQ(copyfile("D:\\SRC\\SELF.TXT", other, 0), COPY_OK) << other;
    EXPECT_EQ(slurp("SRC/SELF.TXT"), "keep me") << other;
  }
}

TEST_F(FileCopy, MissingSourceLeavesTheDestination) {
  mkfile("DST/KEEP.TXT", "keep");
  // The Enter presses dismiss any dialogue the failed open raises. copyfile returns -1 before it
  // removes the destination, so KEEP.TXT keeps its content.
  RUN_WITH_KEYS("ENTER ENTER ENTER", {
    EXPECT_EQ(copyfile("D:\\SRC\\NONE.TXT", "D:\\DST\\KEEP.TXT", 0), -1);
    EXPECT_EQ(slurp("DST/KEEP.TXT"), "keep");
  });
}

TEST_F(FileCopy, AppendAddsToTheEnd) {
  // The explicit length keeps the bytes after the 1Ah in the file. With stopeof 1, only the 8
  // bytes before the mark are appended.
  mkfile("SRC/PART.TXT", std::string("second\r\n\x1a junk", 15));
  mkfile("DST/LIST.TXT", "first\r\n");
  ASSERT_EQ(appendfile("D:\\SRC\\PART.TXT", "D:\\DST\\LIST.TXT", 1), COPY_OK);
  EXPECT_EQ(slurp("DST/LIST.TXT"), "first\r\nsecond\r\n");
}

// A source that fails while it is read: the destination keeps what it held
// instead of being deleted.
TEST_F(FileCopy, FailedAppendKeepsTheDestination) {
  mkfile("DST/LIST.TXT", "first\r\n");
  // Reading this source is expected to fail during the read, not at the open. appendfile therefore
  // seeks back to the end it recorded before transfer and truncates there.
  RUN_WITH_KEYS("ENTER ENTER ENTER ENTER ENTER ENTER", {
    EXPECT_EQ(appendfile("C:\\PROC\\SELF\\MEM", "D:\\DST\\LIST.TXT", 0), COPY_READFAIL);
    EXPECT_EQ(slurp("DST/LIST.TXT"), "first\r\n");
  });
  // One past 2 GiB (sparse) is cut back to its own end, not to 2 GiB.
  const std::string big = root + "/DST/BIG.TXT";
  // (3 << 30) + 7 = 3221225479 bytes, of which the last 7 are "first\r\n". The 64-bit dosseek must
  // report that end exactly for the truncate to restore the size.
  const uintmax_t size = (uintmax_t{3} << 30) + 7;
  mkfile("DST/BIG.TXT", "");
  std::filesystem::resize_file(big, size - 7);
  std::ofstream(big, std::ios::binary | std::ios::app) << "first\r\n";
  RUN_WITH_KEYS("ENTER ENTER ENTER ENTER ENTER ENTER", {
    EXPECT_EQ(appendfile("C:\\PROC\\SELF\\MEM", "D:\\DST\\BIG.TXT", 0), COPY_READFAIL);
    EXPECT_EQ(std::filesystem::file_size(big), size);
  });
  // Reading the last 7 bytes back shows that the cut kept the old tail, not only the old length.
  std::ifstream in(big, std::ios::binary);
  in.seekg(std::streamoff(size - 7));
  std::string tail(7, '?');
  in.read(tail.data(), 7);
  EXPECT_EQ(tail, "first\r\n");
}

TEST_F(FileCopy, MoveRenamesOnOneDrive) {
  olderfile("SRC/MOVE.ZIP", "zip");
  // On one drive dos::rename succeeds, so the date olderfile set travels with the file itself.
  EXPECT_EQ(movefile("D:\\SRC\\MOVE.ZIP", "D:\\DST\\MOVED.ZIP"), 0);
  EXPECT_FALSE(exists("SRC/MOVE.ZIP"));
  EXPECT_EQ(slurp("DST/MOVED.ZIP"), "zip");
  EXPECT_EQ(mtime("DST/MOVED.ZIP"), 946684800);
  // Onto its own name under another spelling: nothing to do, nothing lost.
  EXPECT_EQ(movefile("D:\\DST\\MOVED.ZIP", "d:/dst/moved.zip"), 0);
  EXPECT_EQ(slurp("DST/MOVED.ZIP"), "zip");
}

TEST_F(FileCopy, MoveAsksBeforeOverwriting) {
  mkfile("SRC/A.ZIP", "new");
  mkfile("DST/A.ZIP", "old");
  RUN_WITH_KEYS("ENTER", {  // N is preset
    EXPECT_EQ(movefile("D:\\SRC\\A.ZIP", "D:\\DST\\A.ZIP"), -1);
    EXPECT_EQ(slurp("SRC/A.ZIP"), "new");
    EXPECT_EQ(slurp("DST/A.ZIP"), "old");
  });
  // ESC makes ask return something other than 'Y', which movefile treats as a refusal just like N.
  RUN_WITH_KEYS("ESC", {
    EXPECT_EQ(movefile("D:\\SRC\\A.ZIP", "D:\\DST\\A.ZIP"), -1);
    EXPECT_EQ(slurp("DST/A.ZIP"), "old");
  });
  // Y then Enter confirms: movefile removes the old A.ZIP and renames the new one onto its name.
  RUN_WITH_KEYS("\"Y\" ENTER", {
    EXPECT_EQ(movefile("D:\\SRC\\A.ZIP", "D:\\DST\\A.ZIP"), 0);
    EXPECT_FALSE(exists("SRC/A.ZIP"));
    EXPECT_EQ(slurp("DST/A.ZIP"), "new");
  });
}

TEST_F(FileCopy, MoveOfAMissingFileReports) {
  // movefile returns the resolvepath code itself after one error notice: 3 for a missing file, 2
  // for a directory, 5 for an unknown drive.
  RUN_WITH_KEYS("ENTER", { EXPECT_EQ(movefile("D:\\SRC\\NONE.ZIP", "D:\\DST\\NONE.ZIP"), 3); });
  RUN_WITH_KEYS("ENTER", { EXPECT_EQ(movefile("D:\\SRC", "D:\\DST\\X"), 2); });
  RUN_WITH_KEYS("ENTER", { EXPECT_EQ(movefile("Q:\\A.ZIP", "D:\\DST\\A.ZIP"), 5); });
}

// /dev/shm is another file system: the rename fails and the move copies,
// keeps the date and deletes the source.
TEST_F(FileCopy, MoveBetweenFileSystemsCopies) {
  char tmpl[] = "/dev/shm/qvx-move.XXXXXX";
  // mkdtemp fails where /dev/shm is missing, and the test is then skipped instead of failed.
  if (!::mkdtemp(tmpl)) GTEST_SKIP() << "no /dev/shm";
  std::string other = tmpl;
  ::setenv("QVX_DRIVES", ("D=" + root + ";E=" + other).c_str(), 1);
  dos::reset();
  // 70000 bytes is more than one 64512-byte buffer, so the copy made after the failed rename
  // passes through the transfer loop twice.
  olderfile("SRC/FAR.ZIP", pattern(70000));
  EXPECT_EQ(movefile("D:\\SRC\\FAR.ZIP", "E:\\FAR.ZIP"), 0);
  EXPECT_FALSE(exists("SRC/FAR.ZIP"));
  struct stat st;
  ASSERT_EQ(::stat((other + "/FAR.ZIP").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 70000);
  // Here the date is carried by copyfile's getftime and setftime, not by a rename.
  EXPECT_EQ(st.st_mtime, 946684800);
  std::filesystem::remove_all(other);
}
