// Case-insensitive lookups through kept folder listings: the first spelling
// in name order, names another program makes or removes after the listing
// was read, and the program's own changes noted into the listing.
#include "platform/foldernames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "lib/filetesting.h"

namespace {

class FolderNames : public ScratchDrive {
 protected:
  std::string look(const char* name) { return dos::foldercase(root, name); }
  // Changes within one clock tick of the last look still count; the pause
  // only keeps the test from leaning on that.
  void later() { ::usleep(20000); }
};

TEST_F(FolderNames, ListingsFollowTheFolder) {
  mkfile("Mixed.Txt", "1");
  mkfile("MIXED.TXT", "2");
  EXPECT_EQ(look("mixed.txt"), "MIXED.TXT");
  EXPECT_EQ(look("dir1.$$$"), "");
  later();
  mkfile("Dir1.$$$", "made by another program");
  EXPECT_EQ(look("DIR1.$$$"), "Dir1.$$$");
  later();
  ::unlink((root + "/MIXED.TXT").c_str());
  EXPECT_EQ(look("mixed.txt"), "Mixed.Txt");
}

TEST_F(FolderNames, TheProgramsOwnChangesAreNoted) {
  mkfile("DIR1", "listing");
  EXPECT_EQ(look("dir1.$$$"), "");
  mkfile("DIR1.$$$", "work");
  dos::notefolderentry(root + "/DIR1.$$$", true);
  EXPECT_EQ(look("dir1.$$$"), "DIR1.$$$");
  ::rename((root + "/DIR1.$$$").c_str(), (root + "/DIR1").c_str());
  dos::notefolderentry(root + "/DIR1.$$$", false);
  dos::notefolderentry(root + "/DIR1", true);
  EXPECT_EQ(look("dir1.$$$"), "");
  EXPECT_EQ(look("dir1"), "DIR1");
  // Of two spellings one goes: the listing is read again.
  mkfile("Two", "a");
  mkfile("TWO", "b");
  later();
  EXPECT_EQ(look("two"), "TWO");
  ::unlink((root + "/TWO").c_str());
  dos::notefolderentry(root + "/TWO", false);
  EXPECT_EQ(look("two"), "Two");
  dos::forgetfolders();
  EXPECT_EQ(dos::foldercase(root + "/nowhere", "x"), "");
}

}  // namespace
