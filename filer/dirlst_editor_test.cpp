// The DIR.LST editor: what savedirlst writes and drops, and the editor's
// keys (repeat, insert, delete, screen toggle, the conference question)
// judged by the file it leaves and the DIR count it sets.
#include "filer/dirlst_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/datafile.h"
#include "config/listfiles.h"
#include "filer/dircount.h"
#include "filer/dirlst_testing.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "lib/field_test.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "platform/dosfs.h"

namespace {

DirEntry entry(const char* path, const char* subdir, const char* desc, uint8_t sort) {
  DirEntry e{};
  std::snprintf(e.path, sizeof e.path, "%s", path);
  std::snprintf(e.subdirectory, sizeof e.subdirectory, "%s", subdir);
  std::snprintf(e.description, sizeof e.description, "%s", desc);
  e.sort = sort;
  return e;
}

class DirLst : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    ConferenceEntry* t = conferences(2);
    std::strcpy(t[1].confname, "Games");
    std::strcpy(t[1].dirlist, "D:\\GAMES\\DIR.LST");
    std::strcpy(t[2].confname, "Empty");
    std::strcpy(t[2].dirlist, "D:\\EMPTY\\DIR.LST");
    mkdirs("GAMES");
    mkdirs("EMPTY");
    std::string five;
    for (int k = 1; k <= 5; k++) {
      std::string n = std::to_string(k);
      five += dirlistrecord(("D:\\GAMES\\DIR" + n).c_str(), ("D:\\GAMES\\FILES" + n + "\\").c_str(),
                     ("Games " + n).c_str(), uint8_t(k % 5));
    }
    mkfile("GAMES/DIR.LST", five);
    filer = FilerState{};
    setunattended(false);
    countalldirs();
  }
  std::vector<DirListRecord> records(const std::string& rel) {
    std::string raw = slurp(rel);
    EXPECT_EQ(raw.size() % DIRLISTRECSIZE, 0u) << rel;
    std::vector<DirListRecord> out(raw.size() / DIRLISTRECSIZE);
    for (size_t k = 0; k < out.size(); k++)
      unpackdirlist(reinterpret_cast<const uint8_t*>(raw.data()) + k * DIRLISTRECSIZE, &out[k]);
    return out;
  }
};

TEST_F(DirLst, SaveDropsEntriesWithoutAPathAndWritesBlankPaddedRecords) {
  const DirEntry entries[] = {
      entry("D:\\GAMES\\DIR1      ", "D:\\GAMES\\FILES1\\", "Arcade games", 1),
      entry("", "D:\\LOST\\", "no path", 2),
      entry("   ", "", "", 0),
      entry("\x07" "BELL", "", "", 0),
      entry("D:\\GAMES\\DIR2", "", "", 7),  // stored as typed, sorted as none
  };
  ASSERT_EQ(savedirlst(entries, 5, "D:\\GAMES\\DIR.LST"), 2);
  std::string raw = slurp("GAMES/DIR.LST");
  ASSERT_EQ(raw.size(), 192u);
  EXPECT_EQ(raw.substr(0, 30), "D:\\GAMES\\DIR1                 ");
  EXPECT_EQ(raw.substr(30, 30), "D:\\GAMES\\FILES1\\              ");
  EXPECT_EQ(raw.substr(60, 35), "Arcade games                       ");
  EXPECT_EQ(raw[95], '\x01');
  EXPECT_EQ(raw.substr(96 + 30, 65), std::string(65, ' '));
  EXPECT_EQ(raw[191], '\x07');
  EXPECT_FALSE(exists("GAMES/DIR.$$$"));
  EXPECT_EQ(countdirlist(1), 2);
}

TEST_F(DirLst, LoadKeepsFieldsAsTheyStandAndStopsAtTheCount) {
  DirEntry e[7] = {};
  EXPECT_EQ(loaddirlst(e, 3, "D:\\GAMES\\DIR.LST"), 3);
  EXPECT_EQ(std::string(e[1].path), "D:\\GAMES\\DIR2                 ");
  EXPECT_EQ(std::string(e[1].description), "Games 2" + std::string(28, ' '));
  EXPECT_EQ(e[2].sort, 3);
  EXPECT_EQ(e[3].path[0], '\0');
  EXPECT_EQ(loaddirlst(e, 7, "D:\\GAMES\\DIR.LST"), 5);
  EXPECT_EQ(loaddirlst(e, 7, "D:\\EMPTY\\DIR.LST"), -1);
}

TEST_F(DirLst, FailedSaveLeavesTheOldListAsItWas) {
  std::string before = slurp("GAMES/DIR.LST");
  mkdirs("GAMES/DIR.$$$");  // the work file cannot be made
  RUN_WITH_KEYS("ESC ESC ESC ESC", {
    const DirEntry one = entry("D:\\X", "", "", 0);
    EXPECT_EQ(savedirlst(&one, 1, "D:\\GAMES\\DIR.LST"), -1);
    EXPECT_EQ(slurp("GAMES/DIR.LST"), before);
  });
}

TEST_F(DirLst, RepeatCopiesTheLineAndMovesTheRestDown) {
  RUN_WITH_KEYS("DOWN DOWN ALT-R ESC ENTER", {
    editdirlst(1, 0);
    std::vector<DirListRecord> r = records("GAMES/DIR.LST");
    ASSERT_EQ(r.size(), 6u);
    EXPECT_STREQ(r[2].dirfile, "D:\\GAMES\\DIR3");
    EXPECT_STREQ(r[3].dirfile, "D:\\GAMES\\DIR3");
    EXPECT_STREQ(r[3].dirdesc, "Games 3");
    EXPECT_STREQ(r[4].dirfile, "D:\\GAMES\\DIR4");
    EXPECT_STREQ(r[5].dirfile, "D:\\GAMES\\DIR5");
    EXPECT_EQ(filer.dircount[1], 6);
  });
}

TEST_F(DirLst, InsertedEntryIsTypedInAndDeleteRemovesOne) {
  // Alt-I opens DIR 2; its subdirectory gains the separator; then DIR 4
  // (the old DIR 3) is deleted.
  RUN_WITH_KEYS(
      R"(ALT-I "d:\newdir" ENTER "c:\files" ENTER "7" ENTER DOWN ALT-D ESC ENTER)", {
        editdirlst(1, 0);
        std::vector<DirListRecord> r = records("GAMES/DIR.LST");
        ASSERT_EQ(r.size(), 5u);
        EXPECT_STREQ(r[1].dirfile, "D:\\NEWDIR");
        EXPECT_STREQ(r[1].dirpath, "C:\\FILES\\");
        EXPECT_EQ(r[1].dirsort, 7);
        EXPECT_STREQ(r[2].dirfile, "D:\\GAMES\\DIR2");
        EXPECT_STREQ(r[3].dirfile, "D:\\GAMES\\DIR4");
        EXPECT_EQ(filer.dircount[1], 5);
      });
}

TEST_F(DirLst, SubdirectoryOfThirtyCharactersGetsNoSeparator) {
  RUN_WITH_KEYS(R"(ENTER CTRL-END "C:\ABCDEFGHIJKLMNOPQRSTUVWXYZ1" ENTER ENTER ENTER CTRL-END ENTER ESC ENTER)", {
    editdirlst(1, 0);
    std::vector<DirListRecord> r = records("GAMES/DIR.LST");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_STREQ(r[0].dirpath, "C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ1");
    // An emptied subdirectory stays empty rather than becoming the root.
    EXPECT_STREQ(r[1].dirpath, "");
  });
}

TEST_F(DirLst, ScreenToggleAndTheOnlyEntryChangeNothing) {
  // F2 twice, Alt-D on the only entry: ESC then leaves without a question
  // (a question would wait for a key the script does not have).
  RUN_WITH_KEYS("F2 F2 ENTER ENTER ALT-D ESC", {
    editdirlst(2, 0);
    EXPECT_FALSE(exists("EMPTY/DIR.LST"));
  });
}

TEST_F(DirLst, DescriptionWithoutAPathSavesAnEmptyList) {
  RUN_WITH_KEYS(R"(F2 ENTER "Only a description" ESC ENTER)", {
    filer.dircount[2] = 3;
    editdirlst(2, 0);
    EXPECT_TRUE(exists("EMPTY/DIR.LST"));
    EXPECT_EQ(slurp("EMPTY/DIR.LST").size(), 0u);
    EXPECT_EQ(filer.dircount[2], 0);
  });
}

TEST_F(DirLst, AbortLeavesTheFileAlone) {
  std::string before = slurp("GAMES/DIR.LST");
  RUN_WITH_KEYS(R"(ALT-D ESC "A" ENTER)", {
    editdirlst(1, 0);
    EXPECT_EQ(slurp("GAMES/DIR.LST"), before);
    EXPECT_EQ(filer.dircount[1], 5);
  });
}

// A list that cannot be read (held by the configuration editor) is not
// edited as if it were empty: a save would put the typed lines in its place.
TEST_F(DirLst, AListThatCannotBeReadIsNotEdited) {
  std::string before = slurp("GAMES/DIR.LST");
  RUN_WITH_KEYS("ESC", {
    int h = dos::open("D:\\GAMES\\DIR.LST", OPEN_RDWR | SH_DENYALL);
    ASSERT_GE(h, 0);
    retry.retrylimit = 0 + 3;
    editdirlst(1, 0);
    dos::close(h);
    EXPECT_EQ(retry.retryabort, 1);
    EXPECT_EQ(slurp("GAMES/DIR.LST"), before);
    EXPECT_EQ(filer.dircount[1], 5);
    // The editor never ran, so its ESC is still waiting.
    EXPECT_EQ(getkey(nullptr, 0), 27);
  });
}

// DIRs added to the list since it was counted are loaded too, so that a
// save keeps them.
TEST_F(DirLst, DirsAddedSinceTheCountAreKept) {
  RUN_WITH_KEYS("ALT-R ESC ENTER", {
    filer.dircount[1] = 3;
    editdirlst(1, 0);
    std::vector<DirListRecord> r = records("GAMES/DIR.LST");
    ASSERT_EQ(r.size(), 6u);
    EXPECT_STREQ(r[5].dirfile, "D:\\GAMES\\DIR5");
    EXPECT_EQ(filer.dircount[1], 6);
  });
}

TEST_F(DirLst, AskedConferenceMustExistAndOpensOnTheDescriptions) {
  RUN_WITH_KEYS("ESC", {
    printxy(0, 0, "underneath", 7);
    editdirlst(1, 1);
    EXPECT_EQ(uitest::text(0, 0, 10), "underneath");
  });
  // 9 is refused (there are two conferences); 2 opens on the description
  // screen, so the second field typed is the description.
  RUN_WITH_KEYS(R"("9" ENTER "2" ENTER "d:\two" ENTER "Two" ESC ENTER)", {
    editdirlst(1, 1);
    std::vector<DirListRecord> r = records("EMPTY/DIR.LST");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_STREQ(r[0].dirfile, "D:\\TWO");
    EXPECT_STREQ(r[0].dirdesc, "Two");
    EXPECT_STREQ(r[0].dirpath, "");
    EXPECT_EQ(filer.dircount[2], 1);
  });
}

}  // namespace
