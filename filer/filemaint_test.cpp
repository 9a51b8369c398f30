// The edit cycle's order of steps: when adding the unlisted disk files fills
// the line store, the editor is skipped but the cycle still ends with its
// final pause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "config/datafile.h"
#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "filer/logwindow.h"
#include "filer/program.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"
#include "lib/keyboard.h"
#include "lib/notice.h"

namespace {

class EditCycle : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    conferences(0);
    filer = FilerState{};
    setunattended(false);
    filer.dircount = {1};
    defaults = DefaultsState{};
    defaultdefaults(&defaults.work);
    processlog = LogState{};
  }
};

TEST_F(EditCycle, StoreFilledByUnlistedFilesSkipsTheEditorButNotTheFinalPause) {
  mkfile("DIR1", std::string(DIRHEADING1) + "\r\n" + DIRHEADING2 + "\r\n");
  mkdirs("FILES");
  for (const char* name : {"FILES/A.ZIP", "FILES/B.ZIP", "FILES/C.ZIP"}) mkfile(name, "x");
  defaults.work.maxeditorlines = 3;
  defaults.work.includeunlisted = 1;
  DirEntry entry{};
  std::strcpy(entry.path, "D:\\DIR1");
  std::strcpy(entry.subdirectory, "D:\\FILES\\");
  // One key for the store's message, one for the final pause.
  RUN_WITH_KEYS("ENTER SPACE ESC", {
    editcycle(0, 1, entry, 'N');
    EXPECT_EQ(getkey(nullptr, 0), 27);
  });
}

}  // namespace
