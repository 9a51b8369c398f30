// DIR numbers to DIRs: DIR.LST records, the two upload DIRs, the off-line
// directory, and the DIR counts they rest on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "config/datafile.h"
#include "config/listfiles.h"
#include "filer/defaults.h"
#include "filer/dircount.h"
#include "filer/dirlst_testing.h"
#include "filer/direntry.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"
#include "lib/notice.h"

namespace {

// Conference 1 has a three-record DIR.LST, conference 2 a list with a partial record, conference 3
// a list that is named but absent, and conference 0 names none.
class DirEntryLookup : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    ConferenceEntry& c = conferences(3)[1];
    std::strcpy(c.confname, "Games");
    std::strcpy(c.dirlist, "D:\\GAMES\\DIR.LST");
    std::strcpy(c.privdirfile, "D:\\GAMES\\PRIVUP  ");
    std::strcpy(c.privuploaddir, "D:\\GAMES\\PRIV\\");
    c.privsort = 2;
    std::strcpy(c.pubdirfile, "D:\\GAMES\\UPLOAD");
    std::strcpy(c.pubuploaddir, "D:\\GAMES\\UP\\");
    c.pubsort = 4;
    std::strcpy(mainconfig.conftable[2].dirlist, "D:\\ODD.LST");
    std::strcpy(mainconfig.conftable[3].dirlist, "D:\\NONE.LST");
    mkdirs("GAMES");
    mkfile("GAMES/DIR.LST", dirlistrecord("D:\\GAMES\\DIR1", "D:\\GAMES\\FILES1\\", "Arcade", 1) +
                                dirlistrecord("D:\\DIRS\\DIR2", "D:\\DIRS\\FILES2\\", "Puzzles", 3) +
                                dirlistrecord("D:\\GAMES\\DIR3", "", "", 0));
    // 242 bytes are two whole 96-byte records plus 50 bytes that count for nothing.
    mkfile("ODD.LST", std::string(96 * 2 + 50, ' '));
    // The defaults and filer state are reset so that off-line or RAM-disk settings from other
    // tests do not carry over.
    defaults = DefaultsState{};
    filer = FilerState{};
    setunattended(false);
    // The counting comes after the files exist, because getdirentry relies on these counts.
    countalldirs();
  }
};

TEST_F(DirEntryLookup, CountsWholeRecordsOnly) {
  ASSERT_EQ(filer.dircount.size(), 4u);
  EXPECT_EQ(filer.dircount[0], 0);  // no DIR.LST named
  EXPECT_EQ(filer.dircount[1], 3);
  EXPECT_EQ(filer.dircount[2], 2);  // 242 bytes: the partial record is none
  EXPECT_EQ(filer.dircount[3], 0);  // named but missing
  // recountdirs recounts only the conference it is given, so conference 3 goes from 0 to 1.
  mkfile("NONE.LST", std::string(96, ' '));
  recountdirs(3);
  EXPECT_EQ(filer.dircount[3], 1);
}

// Numbers 1 to 3 reach records; the third record has an empty subdirectory and stays empty.
TEST_F(DirEntryLookup, NumbersSelectUploadDirsOrRecords) {
  DirEntry e;
  ASSERT_EQ(getdirentry(1, 0, &e), 0);
  EXPECT_STREQ(e.path, "D:\\GAMES\\PRIVUP");
  EXPECT_STREQ(e.subdirectory, "D:\\GAMES\\PRIV\\");
  EXPECT_STREQ(e.description, "Games PRIVATE upload");
  EXPECT_EQ(e.sort, 2);

  ASSERT_EQ(getdirentry(1, 2, &e), 0);
  EXPECT_STREQ(e.path, "D:\\DIRS\\DIR2");  // blank padding cut
  EXPECT_STREQ(e.subdirectory, "D:\\DIRS\\FILES2\\");
  EXPECT_STREQ(e.description, "Puzzles");
  EXPECT_EQ(e.sort, 3);

  ASSERT_EQ(getdirentry(1, 3, &e), 0);
  EXPECT_STREQ(e.path, "D:\\GAMES\\DIR3");
  EXPECT_STREQ(e.subdirectory, "");

  for (int beyond : {4, 99}) {
    ASSERT_EQ(getdirentry(1, beyond, &e), 0);
    EXPECT_STREQ(e.path, "D:\\GAMES\\UPLOAD");
    EXPECT_STREQ(e.subdirectory, "D:\\GAMES\\UP\\");
    EXPECT_STREQ(e.description, "Games upload");
    EXPECT_EQ(e.sort, 4);
  }
}

// The DIR number makes no difference, and an empty off-line directory gets no backslash added.
TEST_F(DirEntryLookup, OfflineConferenceIsTheOfflineDirectoryWithABackslash) {
  const struct {
    const char* offlinedir;
    const char* expected;
  } cases[] = {{"D:\\OFFLINE   ", "D:\\OFFLINE\\"}, {"D:\\OFFLINE\\", "D:\\OFFLINE\\"}, {"", ""}};
  for (const auto& c : cases) {
    std::snprintf(defaults.work.offlinedir, sizeof defaults.work.offlinedir, "%s", c.offlinedir);
    for (int dir : {0, 5}) {
      DirEntry e;
      ASSERT_EQ(getdirentry(OFFLINE_CONF, dir, &e), 0);
      EXPECT_STREQ(e.path, "");
      EXPECT_STREQ(e.subdirectory, c.expected);
      EXPECT_STREQ(e.description, "OFF-LINE directory");
      EXPECT_EQ(e.sort, 0);
    }
  }
}

TEST_F(DirEntryLookup, RamDiskRewritesTheDirPathOnly) {
  std::strcpy(defaults.work.ramoriginal, "D:\\DIRS\\");
  std::strcpy(defaults.work.ramnew, "E:\\");
  defaults.ramactive = 7;
  DirEntry e;
  ASSERT_EQ(getdirentry(1, 2, &e), 0);
  EXPECT_STREQ(e.path, "E:\\DIR2");
  EXPECT_STREQ(e.subdirectory, "D:\\DIRS\\FILES2\\");
  ASSERT_EQ(getdirentry(1, 1, &e), 0);
  EXPECT_STREQ(e.path, "D:\\GAMES\\DIR1");
}

TEST_F(DirEntryLookup, UnreadableDirListFails) {
  // The count claims records, so DIR 1 reaches readdirlist and fails there on the missing
  // NONE.LST.
  filer.dircount[3] = 2;  // counted before the file went away
  RUN_WITH_KEYS("ESC ESC ESC", {
    DirEntry e;
    EXPECT_EQ(getdirentry(3, 1, &e), -1);
    EXPECT_EQ(getdirentry(9, 1, &e), -1);  // no such conference
  });
}

}  // namespace
