// The help file built with the suite: it passes its own signature check and
// every page it holds opens in the viewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "helpsig.h"
#include "lib/colors.h"
#include "lib/help.h"
#include "lib/keyboard.h"
#include "lib/screen.h"

namespace {

TEST(HelpFile, SignatureMatchesAndEveryPageOpens) {
  videoinit();
  memcpy(colors.table, defaultset1, NUMROLES);
  app.helpfile = "bin/QVXSM.HLP";
  app.helpsignature = helpsignature;
  ASSERT_EQ(helpopen(), 0) << "the help file was refused";

  // Pages run up to where the first title record begins.
  int pages = 0;
  int titlestart = 1 << 30;
  HelpPage page;
  char title[HELP_TITLESIZE];
  for (; pages * HELP_INDEXSIZE < titlestart; pages++) {
    uint8_t raw[HELP_INDEXSIZE];
    // The index entry is read the way the viewer reads it.
    ASSERT_EQ(readhelppage(pages + 1, title, &page), 0) << "page " << pages + 1;
    FILE* f = fopen("bin/QVXSM.HLP", "rb");
    ASSERT_TRUE(f);
    fseek(f, pages * HELP_INDEXSIZE, SEEK_SET);
    ASSERT_EQ(fread(raw, 1, sizeof raw, f), sizeof raw);
    fclose(f);
    int t = unpackhelpindex(raw).titleoffset;
    if (t < titlestart) titlestart = t;
  }
  ASSERT_GT(pages, 118) << "the general help page is missing";

  // One ESC per page closes each.
  std::string keys;
  for (int i = 0; i < pages; i++) keys += "ESC ";
  setenv("QVX_KEYS", keys.c_str(), 1);
  for (int n = 1; n <= pages; n++) {
    ASSERT_EQ(readhelppage(n, title, &page), 0);
    EXPECT_TRUE(page.kind == 'F' || page.kind == 'E' || page.kind == 'B' || page.kind == 'N')
        << "page " << n;
    EXPECT_LE(page.linecount, HELP_MAXLINES) << "page " << n;
    EXPECT_GE(page.pagenum, 1) << "page " << n;
    EXPECT_LE(page.pagenum, page.pagecount) << "page " << n;
    clearscreen();
    uint8_t before[4000];
    savescreen(before);
    // The viewer draws the page, waits for ESC and restores the screen.
    help(n);
    uint8_t after[4000];
    savescreen(after);
    EXPECT_EQ(memcmp(before, after, sizeof before), 0) << "page " << n << " left the screen changed";
  }
  helpclose();
}

TEST(HelpFile, GeneralHelpTopicHasThreePages) {
  videoinit();
  app.helpfile = "bin/QVXSM.HLP";
  app.helpsignature = helpsignature;
  ASSERT_EQ(helpopen(), 0);
  HelpPage page;
  char title[HELP_TITLESIZE];
  const char kinds[] = "FEB";
  for (int k = 0; k < 3; k++) {
    ASSERT_EQ(readhelppage(119 + k, title, &page), 0);
    EXPECT_STREQ(title, "General Help");
    EXPECT_EQ(page.kind, uint8_t(kinds[k]));
    EXPECT_EQ(page.pagenum, k + 1);
    EXPECT_EQ(page.pagecount, 3);
  }
  helpclose();
}

}  // namespace
