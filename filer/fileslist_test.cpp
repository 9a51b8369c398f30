// The files list: which DIR files go in, in what order, and that the list
// callers download is either the whole new one or the old one untouched.
#include "filer/fileslist.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "config/datafile.h"
#include "filer/defaults.h"
#include "filer/dircount.h"
#include "filer/dirlst_testing.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/screen.h"

namespace {

class FilesList : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    ConferenceEntry* t = conferences(2);
    std::strcpy(t[0].confname, "Main Board");
    std::strcpy(t[0].dirlist, "D:\\M\\DIR.LST");
    std::strcpy(t[0].pubdirfile, "D:\\M\\UPLOAD");
    std::strcpy(t[0].privdirfile, "D:\\M\\PRIV");
    std::strcpy(t[1].confname, "Games");
    std::strcpy(t[1].dirlist, "D:\\G\\DIR.LST");
    std::strcpy(t[1].pubdirfile, "D:\\G\\UPLOAD");
    t[1].privuploads = 1;  // its public upload DIR is no DIR
    std::strcpy(t[2].confname, "Not chosen");
    std::strcpy(t[2].dirlist, "D:\\N\\DIR.LST");
    for (const char* d : {"M", "G", "N", "S"}) mkdirs(d);
    mkfile("M/DIR.LST", dirlistrecord("D:\\M\\DIR1", "", "One", 0) +
                            dirlistrecord("D:\\S\\SHARED", "", "Shared", 0) +
                            dirlistrecord("D:\\M\\MISSING", "", "Missing", 0));
    // The shared file again under another spelling, and the list itself.
    mkfile("G/DIR.LST", dirlistrecord("d:\\s\\shared", "", "Shared", 0) +
                            dirlistrecord("D:\\qvxfiles.lst", "", "The list", 0) +
                            dirlistrecord("D:\\G\\DIR2", "", "Two", 0));
    mkfile("N/DIR.LST", dirlistrecord("D:\\N\\DIR1", "", "Other", 0));
    mkfile("M/DIR1", "one\r\n");
    mkfile("S/SHARED", "shared\r\n\x1A" "after the mark\r\n");
    mkfile("M/UPLOAD", "upload\r\n");
    mkfile("M/PRIV", "private\r\n");
    mkfile("G/DIR2", "games\r\n");
    mkfile("G/UPLOAD", "not a DIR\r\n");
    mkfile("N/DIR1", "not chosen\r\n");
    mkfile("changed.lst", "D:\\M\\DIR1 1\r\n");
    batchrun();
    std::snprintf(defaults.work.listconfs, sizeof defaults.work.listconfs, "XX ");
    countalldirs();
  }
  void TearDown() override {
    retry = RetrySettings{};
    FilerBoard::TearDown();
  }
};

TEST_F(FilesList, SelectionCountsUpToTheHighestConference) {
  EXPECT_EQ(selectedconfs("X X", 5), (std::vector<int>{0, 2}));
  EXPECT_EQ(selectedconfs("XXXXXX", 2), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(selectedconfs("   ", 5), std::vector<int>{});
  EXPECT_EQ(selectedconfs(" X", 0), std::vector<int>{});
}

TEST_F(FilesList, ConcatenatesEachChosenDirFileOnceUpToItsMark) {
  createfileslist();
  EXPECT_EQ(filer.exitcode, 0);
  // Conference order, DIRs 1.. then the public upload DIR; the shared file
  // once, cut at its end-of-file mark; no private upload DIR; the list
  // itself and a missing DIR file add nothing.
  EXPECT_EQ(slurp("QVXFILES.LST"), "one\r\nshared\r\nupload\r\ngames\r\n");
  EXPECT_FALSE(exists("QVXFILES.$$$"));
  // The last processing run stays what undo replays.
  EXPECT_EQ(slurp("changed.lst"), "D:\\M\\DIR1 1\r\n");
}

TEST_F(FilesList, ARunThatFailsLeavesTheOldListWhole) {
  mkfile("QVXFILES.LST", "the list callers had\r\n");
  // A node holds the shared DIR file; /RETRY:0 gives up on it.
  int held = dos::open("D:\\S\\SHARED", OPEN_READ | SH_DENYALL);
  ASSERT_GE(held, 0);
  retry.retrylimit = 3;
  createfileslist();
  dos::close(held);
  EXPECT_EQ(slurp("QVXFILES.LST"), "the list callers had\r\n");
  EXPECT_FALSE(exists("QVXFILES.$$$"));
  EXPECT_EQ(filer.exitcode, 1);
}

TEST_F(FilesList, NothingChosenIsAnErrorInABatchRun) {
  mkfile("QVXFILES.LST", "old\r\n");
  std::snprintf(defaults.work.listconfs, sizeof defaults.work.listconfs, "   ");
  createfileslist();
  EXPECT_EQ(filer.exitcode, 1);
  EXPECT_EQ(slurp("QVXFILES.LST"), "old\r\n");
}

}  // namespace
