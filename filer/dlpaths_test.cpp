// The download path list as the DIR editor's verification and the
// processing's file search read it: the same folders, whole, from one list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/dlpathtesting.h"
#include "filer/direditor.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "filer/process.h"
#include "lib/notice.h"
#include "lib/virtual.h"

namespace {

// Each host folder gets its own file, named after its index, so a file that is found can only have
// come from the folder it was put in.
class DlPaths : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    filer = FilerState{};
    setunattended(false);
    direditor = DirEditorState{};
    process = ProcessState{};
    folders = dlpathtest::hostfolders();
    for (size_t i = 0; i < folders.size(); i++) {
      // Creates each parent folder in turn, outermost first, before the folder itself.
      for (size_t at = folders[i].find('/'); at != std::string::npos; at = folders[i].find('/', at + 1))
        mkdirs(folders[i].substr(0, at));
      mkdirs(folders[i]);
      mkfile(folders[i] + "/" + name(i), "x");
    }
    mkfile("DLPATH.LST", dlpathtest::listtext());
  }
  void TearDown() override {
    // Closes the line store only when the test left it open.
    if (virtualstore.isopen) vclose(filer.linecount);
    FilerBoard::TearDown();
  }
  static std::string name(size_t i) { return "F" + std::to_string(i) + ".ZIP"; }
  std::vector<std::string> folders;
};

TEST_F(DlPaths, VerificationAndFileSearchFindTheSameFolders) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < folders.size(); i++) {
    char line[80];
    // The name is padded to 12 columns and the size takes 9, followed by a date, as the other DIR
    // lines in these tests are laid out.
    std::snprintf(line, sizeof line, "%-12s%9d  01-01-90  in folder %zu", name(i).c_str(), 1, i);
    lines.push_back(line);
  }
  storelines(lines, 100, 1, 2);
  // Mode 'A' with an empty subdirectory leaves only the folders of DLPATH.LST to mark each line as
  // found on disk.
  ASSERT_EQ(verifydirfiles('A', "", "D:\\DLPATH.LST"), 0);
  for (size_t i = 0; i < folders.size(); i++) {
    EXPECT_EQ(storedline(uint32_t(i)).file.diskstatus, DISK_LISTED) << folders[i];
    // The search has to return exactly one match, and the path it reports must be the DOS form of
    // the same folder.
    ASSERT_EQ(locatefile('A', "", "D:\\DLPATH.LST", name(i).c_str()), 1) << folders[i];
    EXPECT_EQ(process.foundpath, dlpathtest::dospath(folders[i]) + "\\" + name(i));
  }
}

}  // namespace
