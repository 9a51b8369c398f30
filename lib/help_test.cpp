/*
 * Builds a small help file in the documented layout and writes it to disk. helpopen then opens it,
 * with the file's own first 10 bytes as the signature. The tests check each drawn row, column and
 * colour, the paging decisions helpnext makes, and that browsing restores the screen. They also
 * cover turning help off on a wrong version or missing file, keeping damaged records in bounds,
 * and finding the file beside the program with or without a drive.
 */
#include "lib/help.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/field_test.h"
#include "platform/keys.h"
#include "platform/dosfs.h"
#include "platform/programdir.h"

namespace {

// Written to and removed from the current directory by each test that uses it.
const char fixture[] = "helpview_fixture.hlp";
// The longest title the layout allows.
const std::string title40(40, 'T');

// A small help file: pages 1-3 one topic (first, middle, last), page 4 a
// single page with four body lines and a 40-character title.
std::vector<uint8_t> buildfixture() {
  // The index takes 4 * 6 = 24 bytes, the two titles sit at 24 and 65, and the pages start at 106,
  // 796 bytes each, 3290 bytes in all. Pages 1 to 3 share the first title.
  const int pages = 4;
  size_t titles = pages * HELP_INDEXSIZE;
  size_t body = titles + 2 * HELP_TITLESIZE;
  // Zero-filled, so everything after a page's text is NULs.
  std::vector<uint8_t> f(body + pages * HELP_PAGESIZE, 0);
  memcpy(&f[titles], "Three Pages", 11);
  memcpy(&f[titles + HELP_TITLESIZE], title40.data(), 40);
  const uint8_t kinds[] = {'F', 'E', 'B', 'N'};
  for (int n = 1; n <= pages; n++) {
    size_t at = body + size_t(n - 1) * HELP_PAGESIZE;
    HelpIndexEntry e{uint16_t(titles + (n == 4 ? HELP_TITLESIZE : 0)), uint32_t(at)};
    packhelpindex(e, &f[size_t(n - 1) * HELP_INDEXSIZE]);
    f[at] = kinds[n - 1];
    f[at + 1] = uint8_t(n == 4 ? 1 : n);
    f[at + 2] = uint8_t(n == 4 ? 1 : 3);
    f[at + 3] = uint8_t(n == 4 ? 4 : 1);
    // Each length includes the terminating NUL of the last line. For page 4 that is 8 + 4 + 4 + 6
    // + 5 = 27 explicit bytes plus the literal's own NUL, 28 in all.
    const char* texts = n == 4 ? "Heading\0one\0two\0three\0four\0" : "Head\0body\0";
    size_t len = n == 4 ? 28 : 10;
    memcpy(&f[at + HELP_HEADERSIZE], texts, len);
  }
  return f;
}

void writefixture(const std::vector<uint8_t>& f) {
  FILE* out = fopen(fixture, "wb");
  // A failed ASSERT returns from this function only; the test goes on to open a file that was not
  // written.
  ASSERT_TRUE(out);
  fwrite(f.data(), 1, f.size(), out);
  fclose(out);
}

void openfixture(const uint8_t* signature) {
  app.helpfile = fixture;
  // The signature must point at 10 readable bytes, as helpopen compares that many.
  app.helpsignature = signature;
  helpopen();
}

// Page 4 is drawn first: the 40-column rule fills columns 20 to 59, flanked by blanks, and Heading
// starts at column 37. Its single-page footer begins with 3 + 11 blanks before press. Page 2's
// footer shows the middle phrase, and its second body row is blank, because the page has one line.
TEST(Help, PageDrawing) {
  std::vector<uint8_t> f = buildfixture();
  writefixture(f);
  RUN_WITH_KEYS("", {
    openfixture(f.data());
    ASSERT_GT(helpstate.handle, 0);
    char title[HELP_TITLESIZE];
    HelpPage page;
    ASSERT_EQ(readhelppage(4, title, &page), 0);
    drawhelppage(title, page);
    EXPECT_EQ(uitest::text(8, 6, 65), centertext(title40.c_str(), 65, ' '));
    EXPECT_EQ(uitest::text(19, 7, 42), " " + std::string(40, '\xC4') + " ");
    EXPECT_EQ(uitest::attr(20, 7), clr(16));
    EXPECT_EQ(uitest::text(36, 9, 9), " Heading ");
    EXPECT_EQ(uitest::attr(36, 9), clr(17));
    EXPECT_EQ(uitest::text(65, 8, 8), "01 of 01");
    const char* body[] = {"one", "two", "three", "four", "", "", "", "", "", ""};
    for (int i = 0; i < 10; i++) {
      // The row is streamed into the failure message, so a mismatch names it.
      EXPECT_EQ(uitest::text(8, 11 + i, 65), padtext(body[i], 65)) << "row " << 11 + i;
      EXPECT_EQ(uitest::attr(8, 11 + i), clr(18));
    }
    EXPECT_EQ(uitest::text(6, 22, 68),
              padtext("              press F1 \xCD general help,   ESC to exit    ", 68));
    EXPECT_EQ(uitest::attr(6, 22), clr(19));

    ASSERT_EQ(readhelppage(2, title, &page), 0);
    drawhelppage(title, page);
    EXPECT_EQ(uitest::text(6, 22, 34), "   PGDN \xCD forward, PGUP \xCD back, F1");
    EXPECT_EQ(uitest::text(65, 8, 8), "02 of 03");
    EXPECT_EQ(uitest::text(8, 12, 65), std::string(65, ' '));  // line 2 of a 1-line page
  });
  remove(fixture);
}

TEST(Help, PagingKeys) {
  using namespace keys;
  // generalhelp 4 makes F1 jump to page 4. Each case lists page, kind, key, extended flag and
  // expected result.
  helpstate.generalhelp = 4;
  struct {
    int n;
    uint8_t kind;
    int key, ext, next;
  } cases[] = {
      {1, 'F', K_PGDN, 1, 2}, {2, 'E', K_PGDN, 1, 3}, {3, 'B', K_PGDN, 1, 3},
      {4, 'N', K_PGDN, 1, 4}, {1, 'F', K_PGUP, 1, 1}, {2, 'E', K_PGUP, 1, 1},
      {3, 'B', K_PGUP, 1, 2}, {4, 'N', K_PGUP, 1, 4}, {2, 'E', K_F1, 1, 4},
      {2, 'E', 27, 0, -1},    {2, 'E', 'x', 0, 2},    {2, 'E', K_HOME, 1, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(helpnext(c.n, c.kind, c.key, c.ext), c.next) << c.n << " " << c.key;
  // Setting it back to 0 also checks that F1 then stays on the page.
  helpstate.generalhelp = 0;
  EXPECT_EQ(helpnext(2, 'E', K_F1, 1), 2);
}

TEST(Help, BrowsingRestoresTheScreen) {
  std::vector<uint8_t> f = buildfixture();
  writefixture(f);
  // From page 1: PGDN to 2, PGDN to 3, PGDN on the last page beeps and stays, PGUP to 2, F1 to
  // page 4, and ESC closes. The screen, cursor position and shape must then match what was there
  // before.
  RUN_WITH_KEYS("PGDN PGDN PGDN PGUP F1 ESC", {
    openfixture(f.data());
    helpstate.generalhelp = 4;
    printxy(5, 10, "the screen before help", 0x1E);
    setcursor(7, 3);
    setcursorshape(1);
    uint8_t before[4000], after[4000];
    savescreen(before);
    help(1);
    savescreen(after);
    EXPECT_EQ(memcmp(before, after, sizeof before), 0);
    EXPECT_EQ(cursorcol(), 7);
    EXPECT_EQ(cursorrow(), 3);
    EXPECT_EQ(getcursorshape(), 1);
    help(0);  // page 0 shows nothing and reads no key
  });
  remove(fixture);
}

// The signature differs from the file's first 10 bytes in its last bit only, so the version notice
// appears at the top left in 0x0F. Help stays off, so help(1) reads no key. A missing file turns
// help off without printing anything.
TEST(Help, WrongVersionOrMissingFileTurnsHelpOff) {
  std::vector<uint8_t> f = buildfixture();
  writefixture(f);
  RUN_WITH_KEYS("", {
    uint8_t other[HELP_SIGSIZE];
    memcpy(other, f.data(), sizeof other);
    other[9] ^= 1;
    openfixture(other);
    EXPECT_LE(helpstate.handle, 0);
    std::string notice = std::string(fixture) + ": this file is not the correct version!";
    EXPECT_EQ(uitest::text(0, 0, int(notice.size())), notice);
    EXPECT_EQ(uitest::attr(0, 0), 0x0F);
    help(1);  // does nothing: no key is read

    clearscreen();
    app.helpfile = "nosuchfile.hlp";
    helpopen();
    EXPECT_LE(helpstate.handle, 0);
    EXPECT_EQ(uitest::text(0, 0, 5), "     ");
  });
  remove(fixture);
}

TEST(Help, DamagedPageStaysInsideItsRecord) {
  std::vector<uint8_t> f = buildfixture();
  // Page 4 claims 200 lines and has no NUL anywhere in its text.
  size_t at = unpackhelpindex(&f[3 * HELP_INDEXSIZE]).pageoffset;
  f[at + 3] = 200;
  memset(&f[at + HELP_HEADERSIZE], 'x', HELP_TEXTSIZE);
  // Page 3's index entry points past the end of the file.
  HelpIndexEntry far{0xFFF0, 0x7FFFFF00u};
  packhelpindex(far, &f[2 * HELP_INDEXSIZE]);
  writefixture(f);
  // Page 4's heading takes the whole text, so it shows 65 x's and every body row is blank despite
  // 200 lines. Page 3 is refused by the offset guard. Its title offset of 0xFFF0 lies above 24, so
  // the index still counts 4 pages. Drawing the zeroed result of a failed read must still work.
  RUN_WITH_KEYS("", {
    openfixture(f.data());
    char title[HELP_TITLESIZE];
    HelpPage page;
    readhelppage(4, title, &page);
    drawhelppage(title, page);
    EXPECT_EQ(uitest::text(8, 9, 65), std::string(65, 'x'));
    EXPECT_EQ(uitest::text(8, 11, 65), padtext("", 65));
    EXPECT_EQ(readhelppage(3, title, &page), -1);
    EXPECT_EQ(helpstate.pages, 4);
    EXPECT_EQ(readhelppage(5, title, &page), -1);  // inside the file, past the index
    EXPECT_STREQ(title, "");
    drawhelppage(title, page);
  });
  remove(fixture);
}

// After an install the help file lies beside the program, in a folder that a
// drive may map (opened as a DOS file) or not (read whole into memory).
TEST(Help, FoundBesideTheProgramWithOrWithoutADrive) {
  std::vector<uint8_t> f = buildfixture();
  // The program's folder is where openbesideprogram looks for a bare name.
  std::string beside = proc::programfolder() + "/HLPBESID.HLP";
  FILE* out = fopen(beside.c_str(), "wb");
  ASSERT_TRUE(out);
  fwrite(f.data(), 1, f.size(), out);
  fclose(out);
  struct Case {
    const char* drives;  // QVX_DRIVES; null: C: is /, which reaches every folder
    const char* name;
    int found;
    int inmemory;
  };
  const Case cases[] = {
      {nullptr, "hlpbesid.hlp", 1, 0},
      {"C=/nonexistent-qvx-board", "HLPBESID.HLP", 1, 1},
      // A name with a folder is looked for where it says only.
      {"C=/nonexistent-qvx-board", "SUB\\HLPBESID.HLP", 0, 0},
  };
  // QVX_DRIVES is set per case and is not unset afterwards; dos::reset is called after it in each
  // run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RUN_WITH_KEYS("", {
      if (c.drives) setenv("QVX_DRIVES", c.drives, 1);
      dos::reset();
      app.helpfile = c.name;
      app.helpsignature = f.data();
      helpopen();
      EXPECT_EQ(helpstate.handle > 0, c.found == 1);
      EXPECT_EQ(helpstate.handle == HELP_INMEMORY, c.inmemory == 1);
      char title[HELP_TITLESIZE];
      HelpPage page;
      EXPECT_EQ(readhelppage(4, title, &page), c.found ? 0 : -1);
      if (c.found) {
        // Page 4's heading, read alike from a DOS file or from the in-memory image.
        EXPECT_EQ(std::string(page.text, 7), "Heading");
      }
      helpclose();
    });
  }
  // Removed by name, since it lies outside the current directory.
  remove(beside.c_str());
}

}  // namespace
