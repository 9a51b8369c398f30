/*
 * Checks the list layouts byte for byte and runs each reader over files written into a fresh
 * temporary folder. A DIR.LST record is packed, compared with the expected padded bytes, then
 * unpacked back into an identical struct. The readers are given whole files, files with trailing
 * partial records, a missing file, the awkward DLPATH.LST from dlpathtesting.h and door lines with
 * and without fields. The folder is removed at the end with rm -rf.
 */
#include "config/listfiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "config/dlpathtesting.h"
#include "config/listfileio.h"

namespace {

TEST(ListFiles, DirListRecordsAreBlankPaddedOnDisk) {
  DirListRecord rec = {};
  strcpy(rec.dirfile, "C:\\QVX\\DIR1");
  strcpy(rec.dirpath, "C:\\FILES\\D01\\");
  strcpy(rec.dirdesc, "General Utilities");
  rec.dirsort = 3;
  uint8_t raw[DIRLISTRECSIZE];
  packdirlist(rec, raw);
  std::string s(reinterpret_cast<char*>(raw), DIRLISTRECSIZE);
  // Each field is filled to its width: 11 + 19 = 30, 13 + 17 = 30 and 17 + 18 = 35. The sort byte
  // 3 then sits at offset 95.
  EXPECT_EQ(s, std::string("C:\\QVX\\DIR1") + std::string(19, ' ') + "C:\\FILES\\D01\\" + std::string(17, ' ') +
                   "General Utilities" + std::string(18, ' ') + '\3');
  DirListRecord back;
  unpackdirlist(raw, &back);
  // memcmp can compare whole structs because rec started zeroed and unpacktext zeroes every byte
  // past the text.
  EXPECT_EQ(memcmp(&back, &rec, sizeof rec), 0);

  // Full-width fields come back whole; a longer text is cut at its width.
  memset(rec.dirdesc, 'D', 35);
  packdirlist(rec, raw);
  unpackdirlist(raw, &back);
  // dirdesc[35] is still the zero from initialisation, so the 35 'D's are read as one text that
  // fills the field with no blank.
  EXPECT_EQ(std::string(back.dirdesc), std::string(35, 'D'));
  EXPECT_EQ(back.dirsort, 3);
}

TEST(ListFiles, ListFilesReadThroughTheFileLayer) {
  char tmpl[] = "/tmp/qvx-lists.XXXXXX";
  std::string dir = mkdtemp(tmpl);
  auto write = [&](const char* name, const std::string& data) {
    std::ofstream(dir + "/" + name, std::ios::binary) << data;
    return dir + "/" + name;
  };
  // 960 bytes hold DIRs 1 to 10; the 40 bytes after them are no DIR.
  std::string dirlst;
  // Each record is "DIRk" padded to 95 bytes plus a zero sort byte, 96 bytes in all.
  for (int k = 1; k <= 10; k++) {
    std::string rec = "DIR" + std::to_string(k);
    rec.resize(95, ' ');
    dirlst += rec + '\0';
  }
  std::vector<DirListRecord> dirs;
  EXPECT_EQ(readdirlist(write("DIR.LST", dirlst).c_str(), &dirs), 0);
  EXPECT_EQ(dirs.size(), 10u);
  // The 40 extra bytes reach the callback as a short read, which is refused, so the count stays
  // 10.
  EXPECT_EQ(readdirlist(write("DIR.LST", dirlst + std::string(40, 'x')).c_str(), &dirs), 0);
  ASSERT_EQ(dirs.size(), 10u);
  EXPECT_STREQ(dirs[9].dirfile, "DIR10");
  EXPECT_EQ(listrecordcount(1000, DIRLISTRECSIZE), 10);
  EXPECT_EQ(readdirlist((dir + "/NONE.LST").c_str(), &dirs), -1);

  std::vector<BltListRecord> blts;
  // Two 30-byte records, and the 2-byte "xx" tail is dropped.
  EXPECT_EQ(readbltlist(write("BLT.LST", std::string("BLT1") + std::string(26, ' ') + "C:\\BLT2" + std::string(23, ' ') + "xx").c_str(), &blts), 0);
  ASSERT_EQ(blts.size(), 2u);
  EXPECT_STREQ(blts[1].bltfile, "C:\\BLT2");

  std::vector<ScriptListRecord> scripts;
  EXPECT_EQ(readscriptlist(write("SCRIPT.LST", std::string("Q1") + std::string(28, ' ') + "Q1.ANS" + std::string(24, ' ')).c_str(), &scripts), 0);
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_STREQ(scripts[0].answerfile, "Q1.ANS");

  std::vector<std::string> paths;
  EXPECT_EQ(readdlpaths(write("DLPATH.LST", "C:\\FILES\\A\\  \r\n\r\nD:\\CD\\\r\n").c_str(), &paths), 0);
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\FILES\\A\\", "", "D:\\CD\\"}));
  // Long, CR-ended and unended lines are each one path, whole.
  EXPECT_EQ(readdlpaths(write("DLPATH2.LST", dlpathtest::listtext()).c_str(), &paths), 0);
  std::string longpath = dlpathtest::dospath(dlpathtest::longfolder()) + "\\";
  // The lone CR ends D:\DL1, so the long path after it is a separate entry. The unended D:\DL3 is
  // still read.
  EXPECT_EQ(paths, (std::vector<std::string>{"D:\\DL1", longpath, "", "D:\\DL2", "D:\\DL3"}));
  EXPECT_EQ(dlfolder(paths[0]), "D:\\DL1\\");
  EXPECT_EQ(dlfolder(paths[1]), longpath);
  EXPECT_EQ(dlfolder(""), "");

  std::vector<std::string> doors;
  // "TW2002,,20" keeps its name despite the empty password, " LORD " loses its blanks, and "PLAIN"
  // has no comma at all.
  EXPECT_EQ(readdoors(write("DOORS.LST", "TW2002,,20\r\n  LORD ,PW,10\r\nPLAIN\r\n").c_str(), &doors), 0);
  EXPECT_EQ(doors, (std::vector<std::string>{"TW2002", "LORD", "PLAIN"}));
  EXPECT_EQ(formatdoorline("BRE", "SECRET", 30), "BRE,SECRET,30");

  std::string cmd = "rm -rf '" + dir + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
}

}  // namespace
