// Reading DIR files into the line store: pieces of long lines, the last line
// without CR LF, the end-of-file mark, and a missing file with its create
// question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filer/activity.h"
#include "filer/dirfile.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "filer/workfile.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"
#include "lib/fileio.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

namespace {

class DirFile : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    filer = FilerState{};
    setunattended(false);
    activity = ActivityState{};
    vopen(1000, sizeof(DirLine));
  }
  void TearDown() override {
    vclose(filer.linecount);
    FilerBoard::TearDown();
  }
  DirLine line(uint32_t n) { return storedline(n); }
};

const std::string ENTRY = "LS_OS2.ARC      21504  06-04-88  Unix-like dir lister";

TEST_F(DirFile, LinesBecomeRecordsInFileOrder) {
  std::string longline(250, 'x');
  mkfile("DIR1", std::string(DIRHEADING1) + "\r\n" + ENTRY + "\r\n" +
                     "   | secondary text\r\n" + longline + "\r\n" + "unfinished last line");
  ASSERT_EQ(readdirfile("D:\\DIR1", 3, 7, 0), 0);
  ASSERT_EQ(filer.linecount, 5u);
  EXPECT_EQ(line(0).kind, LINE_TEXT);
  DirLine e = line(1);
  ASSERT_EQ(e.kind, LINE_FILE);
  EXPECT_STREQ(e.file.name, "LS_OS2.ARC");
  EXPECT_EQ(e.file.conf, 3);
  EXPECT_EQ(e.file.dir, 7);
  EXPECT_EQ(e.file.lineno, 1);
  DirLine s = line(2);
  ASSERT_EQ(s.kind, LINE_SECONDARY);
  EXPECT_STREQ(s.secondary.parentname, "LS_OS2.ARC");
  EXPECT_EQ(s.secondary.parentline, 1);
  // 250 characters are one line: the field shows the first 101, the whole
  // line is written back.
  EXPECT_EQ(std::string(line(3).plain.text), std::string(101, 'x'));
  EXPECT_EQ(dirlinetext(line(3)), longline);
  // Read back and written, a last line without CR LF must not be lost.
  EXPECT_STREQ(line(4).plain.text, "unfinished last line");
}

// Lines of every length from 1 to 400 characters (text, entries with long
// descriptions, secondary lines; 101, 202 and 303 among them) are read and
// written back byte for byte, however often.
TEST_F(DirFile, EveryLineLengthComesBackByteForByte) {
  auto fill = [](char first, size_t len) {
    std::string s(1, first);
    for (size_t i = 1; i < len; i++) s += "abcdefghij\xB3\xDB klmnop"[i % 19];
    return s;
  };
  std::string text = std::string(DIRHEADING1) + "\r\n" + DIRHEADING2 + "\r\n";
  for (size_t len = 1; len <= 400; len++) {
    text += fill('T', len) + "\r\n";
    if (len < 31 && len != 1) continue;
    std::string e = "A" + std::to_string(len) + ".ZIP";
    e.resize(12, ' ');
    e += "     1234  01-02-93  ";
    text += (len <= e.size() ? e.substr(0, 31) : e + fill('d', len - e.size())) + "\r\n";
    text += " |" + fill('s', len) + "\r\n";
  }
  text += std::string(101, 'X') + "\r\n\r\n" + std::string(202, 'Y') + "\r\n" + std::string(303, 'Z') + "\r\n";
  mkfile("DIR1", text);
  vclose(0);
  vopen(5000, sizeof(DirLine));
  for (int round = 0; round < 3; round++) {
    ASSERT_EQ(readdirfile("D:\\DIR1", 0, 1, 0), 0);
    ASSERT_EQ(writedirfile("D:\\DIR1", 0), 0);
    ASSERT_EQ(slurp("DIR1"), text) << "round " << round;
    vclose(filer.linecount);
    vopen(5000, sizeof(DirLine));
  }
}

// The whole-file reader takes exactly the lines the buffered line reader
// took, piece by piece: every kind of line end, and lines around the
// 1,023-byte piece length with and without a line end before the end of the
// file.
TEST_F(DirFile, WholeFileReaderTakesTheLinesTheLineReaderTook) {
  auto reference = [](const char* path) {
    std::vector<std::string> lines;
    BufFile f{};
    EXPECT_EQ(bopen(path, OPEN_READ | SH_DENYNONE, &f), 0);
    char piece[1024];
    while (breadline(piece, sizeof piece, &f) == 0) {
      std::string line(piece);
      while (std::strlen(piece) == sizeof piece - 1 && breadline(piece, sizeof piece, &f) == 0) line += piece;
      lines.push_back(line);
    }
    bclose(&f);
    return lines;
  };
  auto x = [](size_t n) { return std::string(n, 'x'); };
  const std::vector<std::string> texts = {
      "a\r\nb\rc\nd\r\r\ne\n\nf",
      "\r\n\r\n",
      "last\r",
      x(1022) + "\r\n" + x(1023) + "\r\n" + x(1024) + "\n" + x(2046) + "\r" + x(2047),
      x(1023),
      x(2046),
      x(1023) + "\r\n",
      "entry\r\n\x1A" "after the mark\r\n",
  };
  for (size_t i = 0; i < texts.size(); i++) {
    SCOPED_TRACE(testing::Message() << "text " << i);
    mkfile("DIR1", texts[i]);
    std::vector<std::string> want = reference("D:\\DIR1");
    vclose(0);
    vopen(1000, sizeof(DirLine));
    ASSERT_EQ(readdirfile("D:\\DIR1", 0, 1, 0), 0);
    std::vector<std::string> got;
    for (uint32_t n = 0; n < filer.linecount; n++) got.push_back(dirlinetext(line(n)));
    EXPECT_EQ(got, want);
    std::string data;
    ASSERT_EQ(readdirdata("D:\\DIR1", &data), 0);
    EXPECT_EQ(countdirlines(data), want.size());
  }
}

// A NUL byte anywhere in a line (the name column, a description, a
// secondary line, past the first piece of a long line, at either side of a
// 1,023-byte piece) belongs to that line: one record whose fields stop at
// the NUL, and the listing written back byte for byte, in the colour copy too.
TEST_F(DirFile, LinesWithNulBytesStayWhole) {
  auto x = [](size_t n) { return std::string(n, 'x'); };
  std::string nul(1, '\0');
  const std::vector<std::string> lines = {
      "ab" + nul + "cd",
      nul + "starts with NUL",
      "LS_OS2.ARC      21504  06-04-88  Unix-like" + nul + "dir lister",
      "   | note" + nul + "more",
      "NUL" + nul + "NAME.ZIP   21504  06-04-88  in the name column",
      ENTRY + " " + x(100) + nul + x(30),
      x(500) + nul + x(600),
      x(1000) + nul + x(23),
      x(1023) + nul,
      x(2000) + nul + x(46),
      nul + nul,
      "last",
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  mkfile("DIR1", text);
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    vclose(0);
    vopen(1000, sizeof(DirLine));
    ASSERT_EQ(readdirfile("D:\\DIR1", 0, 1, 0), 0);
    ASSERT_EQ(filer.linecount, lines.size());
    for (uint32_t n = 0; n < filer.linecount; n++) EXPECT_EQ(dirlinetext(line(n)), lines[n]) << "line " << n;
    DirLine e = line(2);
    ASSERT_EQ(e.kind, LINE_FILE);
    EXPECT_STREQ(e.file.description, "Unix-like");
    ASSERT_EQ(line(3).kind, LINE_SECONDARY);
    EXPECT_STREQ(line(3).secondary.text, "   | note");
    EXPECT_EQ(line(4).kind, LINE_TEXT);
    EXPECT_STREQ(line(4).plain.text, "NUL");
    std::string data;
    ASSERT_EQ(readdirdata("D:\\DIR1", &data), 0);
    EXPECT_EQ(countdirlines(data), lines.size());
    ASSERT_EQ(writedirfile("D:\\DIR1", 0), 0);
    ASSERT_EQ(slurp("DIR1"), text);
  }
  // The colour copy keeps every NUL where the plain line has it.
  ASSERT_EQ(writedirfile("D:\\DIR1", 1), 0);
  std::string colour = slurp("DIR1G");
  EXPECT_EQ(std::count(colour.begin(), colour.end(), '\0'), std::count(text.begin(), text.end(), '\0'));
  for (size_t i : {0, 2, 3, 5, 9}) {
    std::string part = i == 2 ? "Unix-like" + nul + "dir lister" : lines[i];
    if (i == 5) part = part.substr(DIRENTRYHEAD);
    EXPECT_NE(colour.find(part), std::string::npos) << "line " << i;
  }
}

TEST_F(DirFile, EmptyFileAndEndOfFileMark) {
  mkfile("EMPTY", "");
  ASSERT_EQ(readdirfile("D:\\EMPTY", 0, 1, 0), 0);
  EXPECT_EQ(filer.linecount, 0u);
  mkfile("MARKED", ENTRY + "\r\n\x1A" + ENTRY + "\r\n");
  ASSERT_EQ(readdirfile("D:\\MARKED", 0, 1, 0), 0);
  EXPECT_EQ(filer.linecount, 1u);
}

TEST_F(DirFile, NoPathIsRefusedWithAMessage) {
  RUN_WITH_KEYS("ENTER", {
    EXPECT_EQ(readdirfile("", 0, 4, 0), -1);
    EXPECT_EQ(filer.linecount, 0u);
  });
}

TEST_F(DirFile, MissingFileCreatedWithHeadingsWhenAnsweredYes) {
  RUN_WITH_KEYS("\"Y\" ENTER", {
    EXPECT_EQ(readdirfile("D:\\NEWDIR", 0, 1, 0), 0);
    EXPECT_EQ(filer.linecount, 2u);
    EXPECT_EQ(slurp("NEWDIR"), std::string(DIRHEADING1) + "\r\n" + DIRHEADING2 + "\r\n");
  });
}

TEST_F(DirFile, MissingFileLeftAloneWhenDeclined) {
  for (const char* keys : {"ENTER", "ESC", "\"N\" ENTER"}) {
    SCOPED_TRACE(keys);
    RUN_WITH_KEYS(keys, {
      EXPECT_EQ(readdirfile("D:\\NEWDIR", 0, 1, 0), -1);
      EXPECT_FALSE(exists("NEWDIR"));
    });
  }
}

// A listing that exists but is held by a node is not offered for creation:
// "creating" it would write the two heading lines over the listing.
TEST_F(DirFile, ExistingFileThatCannotBeOpenedIsNeverCreatedAgain) {
  mkfile("DIR1", ENTRY + "\r\n");
  RUN_WITH_KEYS("\"Y\" ENTER", {
    int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
    ASSERT_GE(h, 0);
    retry.retrylimit = 0 + 3;
    EXPECT_EQ(readdirfile("D:\\DIR1", 0, 1, 0), -1);
    EXPECT_EQ(retry.retryabort, 1);
    dos::close(h);
    EXPECT_EQ(slurp("DIR1"), ENTRY + "\r\n");
    // The answer meant for a create question is still waiting.
    EXPECT_EQ(getkey(nullptr, 0), 'Y');
  });
}

// Memory short and no work file to be had (a folder the sysop cannot write
// to, another copy of the program holding it): the reader fails and the
// program goes on (the message it shows is seen in the end-to-end test).
TEST_F(DirFile, NoRoomForTheWorkFileIsSaidAndNamesTheListing) {
  mkfile("DIR1", ENTRY + "\r\n" + ENTRY + "\r\n");
  int holder = dos::create("virtdisk.$$$", 0);
  ASSERT_GE(holder, 0);
  dos::close(holder);
  holder = dos::open("virtdisk.$$$", OPEN_READ | SH_DENYALL);
  ASSERT_GE(holder, 0);
  RUN_WITH_KEYS("ENTER", {
    vclose(0);
    setenv("QVX_STORE_KB", "1", 1);  // every record would spill
    vopen(1000, sizeof(DirLine));
    unsetenv("QVX_STORE_KB");
    EXPECT_EQ(readdirfile("D:\\DIR1", 0, 1, 0), -1);
    EXPECT_EQ(virtualstore.spillfailed, 1);
  });
  dos::close(holder);
}

TEST_F(DirFile, IndicatorMarksLinesThatWentToTheSpillFile) {
  vclose(0);
  setenv("QVX_STORE_KB", "1", 1);  // below the reserve: every record spills
  vopen(1000, sizeof(DirLine));
  unsetenv("QVX_STORE_KB");
  mkfile("DIR1", ENTRY + "\r\n" + ENTRY + "\r\n");
  setcursor(10, 20);
  activitystart('.', 0, 1);
  ASSERT_EQ(readdirfile("D:\\DIR1", 0, 1, 1), 0);
  EXPECT_EQ(uitest::text(10, 20, 3), "** ");
  EXPECT_EQ(line(1).kind, LINE_FILE);
}

}  // namespace
