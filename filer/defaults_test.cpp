// The defaults file: created, upgraded from its 267-byte form, read back as
// written; the paths' separators, the RAM-disk replacement, and the two pages
// with their save prompt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/filertesting.h"
#include "lib/field.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"

namespace {

// Each test starts from FilerBoard's board after defaultsfile(); file() gives the raw bytes of
// QVXFILER.DEF, ondisk() the record it holds, and row1() the 32 cells that uitest::text(0, 1, 32)
// reads, where the creation message appears.
class Defaults : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    defaultsfile();
  }
  std::string file() { return slurp("QVXFILER.DEF"); }
  FilerDefaults ondisk() { return defaultsondisk(); }
  std::string row1() { return uitest::text(0, 1, 32); }
};

// The message is exactly 32 characters, the width row1() reads, so a match shows that message over
// the whole stretch.
constexpr const char* CREATING = "Creating a new QVXFILER.DEF file";

// The values a record from defaultdefaults must hold; the conference fields are 40 'X' characters,
// and only the first two viewers are filled.
void expectbuiltin(const FilerDefaults& d) {
  EXPECT_EQ(int(d.maxeditorlines), 1000);
  EXPECT_EQ(int(d.maxscanfiles), 10000);
  EXPECT_EQ(d.deletefromdisk, 'N');
  EXPECT_EQ(d.performoperation, 'Y');
  EXPECT_EQ(d.verifyexistence, 'N');
  EXPECT_EQ(d.zerobytefiles, 1);
  EXPECT_EQ(d.includeunlisted, 0);
  EXPECT_EQ(std::string(d.scanconfs), std::string(40, 'X'));
  EXPECT_EQ(std::string(d.listconfs), std::string(40, 'X'));
  const uint16_t colors[NUMCOLORROLES] = {11, 6, 3, 2, 14, 12, 2, 15, 15};
  for (int r = 0; r < NUMCOLORROLES; r++) EXPECT_EQ(int(d.dircolors[r]), colors[r]) << r;
  EXPECT_STREQ(d.viewers[0].extension, "ARC");
  EXPECT_STREQ(d.viewers[0].command, "INTERNAL");
  EXPECT_STREQ(d.viewers[1].extension, "ZIP");
  EXPECT_STREQ(d.viewers[1].command, "INTERNAL");
  EXPECT_STREQ(d.viewers[2].extension, "");
  EXPECT_STREQ(d.offlinedir, "");
}

// Every file that is not exactly 477 bytes (absent, 0, 478, 476) is replaced: the built-in record
// is written, shown with the message, and both copies hold it.
TEST_F(Defaults, MissingOrWrongSizedFileIsReplacedByTheDefaults) {
  const struct {
    const char* what;
    bool present;
    size_t size;
  } cases[] = {{"missing", false, 0}, {"empty", true, 0}, {"one byte too many", true, 478},
               {"one byte short", true, 476}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove((root + "/QVXFILER.DEF").c_str());
    if (c.present) mkfile("QVXFILER.DEF", std::string(c.size, 'Q'));
    clearscreen();
    // Both copies are cleared first, so matching the built-in values proves loaddefaults filled
    // them.
    defaults.work = defaults.saved = FilerDefaults{};
    EXPECT_EQ(loaddefaults(), 0);
    EXPECT_EQ(row1(), CREATING);
    expectbuiltin(defaults.saved);
    EXPECT_EQ(std::memcmp(&defaults.work, &defaults.saved, sizeof(FilerDefaults)), 0);
    EXPECT_EQ(defaults.ramactive, 0);
    FilerDefaults d = ondisk();
    EXPECT_EQ(std::memcmp(&d, &defaults.saved, sizeof d), 0);
  }
}

// A 267-byte file is the record up to offset 267, where the viewers begin, so the settings carry
// over and only the viewers come from the built-in record: ARC and ZIP with INTERNAL, the other
// four empty.
TEST_F(Defaults, EarlierFormIsUpgradedKeepingItsSettings) {
  FilerDefaults old;
  defaultdefaults(&old);
  old.maxeditorlines = 2500;
  old.deletefromdisk = 'A';
  old.dircolors[CR_OFFLINE] = 0x4E;
  old.zerobytefiles = 0;
  // The trailing blanks go and the separator is added, so "C:\BAK   " becomes "C:\BAK\".
  std::snprintf(old.backupdir, sizeof old.backupdir, "C:\\BAK   ");
  std::snprintf(old.ramoriginal, sizeof old.ramoriginal, "D:\\DIRS");
  std::snprintf(old.ramnew, sizeof old.ramnew, "E:\\");
  mkfile("QVXFILER.DEF", std::string(reinterpret_cast<const char*>(&old), 267));

  ASSERT_EQ(loaddefaults(), 0);
  EXPECT_EQ(row1(), CREATING);
  const FilerDefaults& s = defaults.saved;
  EXPECT_EQ(int(s.maxeditorlines), 2500);
  EXPECT_EQ(s.deletefromdisk, 'A');
  EXPECT_EQ(int(s.dircolors[CR_OFFLINE]), 0x4E);
  EXPECT_EQ(s.zerobytefiles, 0);
  EXPECT_STREQ(s.backupdir, "C:\\BAK\\");
  EXPECT_STREQ(s.ramoriginal, "D:\\DIRS\\");
  // 7 is the length of "D:\DIRS" as entered, counted before the separator makes it 8.
  EXPECT_EQ(defaults.ramactive, 7);
  EXPECT_STREQ(s.viewers[0].command, "INTERNAL");
  EXPECT_STREQ(s.viewers[1].extension, "ZIP");
  for (int k = 2; k < 6; k++) EXPECT_STREQ(s.viewers[k].extension, "") << k;

  // The rewritten file is the current form and is read without a message.
  FilerDefaults d = ondisk();
  EXPECT_EQ(int(d.maxeditorlines), 2500);
  EXPECT_STREQ(d.viewers[1].command, "INTERNAL");
  // The second load reads the rewritten 477-byte file, so row 1 stays blank and the saved copy
  // comes back unchanged.
  clearscreen();
  FilerDefaults first = defaults.saved;
  ASSERT_EQ(loaddefaults(), 0);
  EXPECT_EQ(row1(), std::string(32, ' '));
  EXPECT_EQ(std::memcmp(&first, &defaults.saved, sizeof first), 0);
}

// A normalized working record copied to the saved one is written as exactly 477 bytes and loaded
// back byte for byte into both copies.
TEST_F(Defaults, SavedRecordIsReadBackIdentically) {
  ASSERT_EQ(loaddefaults(), 0);
  FilerDefaults& w = defaults.work;
  w.updatefiledate = 1;
  w.maxeditorlines = 65535;
  w.maxscanfiles = 123;
  w.dircolors[CR_NAME] = 0x71;
  std::memset(w.scanconfs, ' ', 40);
  w.scanconfs[3] = 'X';
  std::snprintf(w.offlinedir, sizeof w.offlinedir, "C:\\OFFLINE");
  std::snprintf(w.viewers[4].extension, sizeof w.viewers[4].extension, "LZH");
  std::snprintf(w.viewers[4].command, sizeof w.viewers[4].command, "lha v");
  normalizedefaults(&w);
  defaults.saved = w;
  ASSERT_EQ(savedefaults(), 0);
  ASSERT_EQ(file().size(), 477u);

  FilerDefaults written = defaults.saved;
  // The reset empties every field, ramactive included, so what is compared afterwards can only
  // have come from the file.
  defaults = DefaultsState{};
  std::snprintf(defaults.path, sizeof defaults.path, "D:\\QVXFILER.DEF");
  ASSERT_EQ(loaddefaults(), 0);
  EXPECT_EQ(std::memcmp(&written, &defaults.saved, sizeof written), 0);
  EXPECT_EQ(std::memcmp(&written, &defaults.work, sizeof written), 0);
  EXPECT_STREQ(defaults.work.offlinedir, "C:\\OFFLINE\\");
}

// In a file of 477 'A' bytes no text field holds a NUL; loading still ends each one in its last
// byte: 30 characters of offlinedir, 40 of scanconfs, 3 of an extension, 30 of a command.
TEST_F(Defaults, DamagedTextFieldsStillEndInsideTheirFields) {
  mkfile("QVXFILER.DEF", std::string(477, 'A'));
  ASSERT_EQ(loaddefaults(), 0);
  const FilerDefaults& s = defaults.saved;
  EXPECT_EQ(std::strlen(s.offlinedir), 30u);
  EXPECT_EQ(std::strlen(s.scanconfs), 40u);
  // Only an upper bound is checked for these 41-byte fields.
  EXPECT_LE(std::strlen(s.backupdir), 40u);
  EXPECT_LE(std::strlen(s.ramnew), 40u);
  for (const ViewerEntry& v : s.viewers) {
    EXPECT_EQ(std::strlen(v.extension), 3u);
    EXPECT_EQ(std::strlen(v.command), 30u);
  }
}

// With or without the separator or trailing blanks, a directory is stored with one separator;
// blank or empty stays empty rather than becoming a lone separator. The longest case is 30
// characters with its separator and fills offlinedir's 31 bytes.
TEST(NormalizeDefaults, DirectoriesEndInTheirSeparator) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"C:\\BAK", "C:\\BAK\\"},
      {"C:\\BAK\\", "C:\\BAK\\"},
      {"C:\\BAK    ", "C:\\BAK\\"},
      {"", ""},
      {"     ", ""},
      {"C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ\\", "C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FilerDefaults d;
    defaultdefaults(&d);
    std::snprintf(d.backupdir, sizeof d.backupdir, "%s", c.typed);
    std::snprintf(d.offlinedir, sizeof d.offlinedir, "%s", c.typed);
    normalizedefaults(&d);
    EXPECT_STREQ(d.backupdir, c.stored);
    EXPECT_STREQ(d.offlinedir, c.stored);
    EXPECT_EQ(d.offlinedir[30], '\0');
  }
  // A 30-character off-line directory from an old file has no room left.
  FilerDefaults d;
  defaultdefaults(&d);
  std::memset(d.offlinedir, 'A', 30);
  normalizedefaults(&d);
  EXPECT_EQ(std::strlen(d.offlinedir), 30u);
}

// An original of blanks is cut to empty and sets ramactive to 0, whatever it held; ramnew is then
// left as typed, without a separator.
TEST(NormalizeDefaults, BlankOriginalSwitchesTheReplacementOff) {
  FilerDefaults d;
  defaultdefaults(&d);
  std::snprintf(d.ramoriginal, sizeof d.ramoriginal, "   ");
  std::snprintf(d.ramnew, sizeof d.ramnew, "E:\\NEW");
  defaults.ramactive = 5;
  normalizedefaults(&d);
  EXPECT_EQ(defaults.ramactive, 0);
  EXPECT_STREQ(d.ramoriginal, "");
  EXPECT_STREQ(d.ramnew, "E:\\NEW");

  // "D:\DIRS  " counts 7 once its blanks are cut; with the replacement on, ramnew "E:\NEW" gains
  // its separator too.
  std::snprintf(d.ramoriginal, sizeof d.ramoriginal, "D:\\DIRS  ");
  normalizedefaults(&d);
  EXPECT_EQ(defaults.ramactive, 7);
  EXPECT_STREQ(d.ramoriginal, "D:\\DIRS\\");
  EXPECT_STREQ(d.ramnew, "E:\\NEW\\");
}

// One record is padded with zeros and the other with blanks to 30 characters; after normalization
// memcmp finds them equal, which lets equal settings compare equal byte for byte.
TEST(NormalizeDefaults, SameSettingsCompareEqualWhateverTheFieldsHeldBehindTheirText) {
  FilerDefaults a, b;
  defaultdefaults(&a);
  defaultdefaults(&b);
  std::snprintf(a.backupdir, sizeof a.backupdir, "C:\\BAK\\");
  // The form stores a field as its whole padded width.
  std::snprintf(b.backupdir, sizeof b.backupdir, "%-30s", "C:\\BAK\\");
  std::snprintf(b.viewers[0].command, sizeof b.viewers[0].command, "%-30s", "");
  normalizedefaults(&a);
  normalizedefaults(&b);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// Worked case: "D:\DIRS" is normalized to "D:\DIRS\" with ramactive 7; "D:\DIRS\DIR1" begins with
// it, and the remaining "DIR1" is joined to "E:\", giving "E:\DIR1". The comparison is
// case-sensitive and matches whole leading components only, so "D:\DIRS" alone and "D:\DIRSX\..."
// are left unchanged.
TEST(RamPath, OnlyPathsBelowTheOriginalDirectoryAreRewritten) {
  const struct {
    const char* original;  // as entered
    const char* replacement;
    const char* path;
    const char* result;
  } cases[] = {
      {"D:\\DIRS", "E:\\", "D:\\DIRS\\DIR1", "E:\\DIR1"},
      {"D:\\DIRS\\", "E:\\", "D:\\DIRS\\DIR1", "E:\\DIR1"},
      {"D:\\DIRS", "E:\\RAM", "D:\\DIRS\\SUB\\DIR1", "E:\\RAM\\SUB\\DIR1"},
      {"D:\\DIRS", "E:\\", "C:\\DIRS\\DIR1", "C:\\DIRS\\DIR1"},
      {"D:\\DIRS", "E:\\", "d:\\dirs\\DIR1", "d:\\dirs\\DIR1"},  // case counts
      {"D:\\DIRS", "E:\\", "D:\\DIRS", "D:\\DIRS"},  // the directory itself, no separator
      // Only whole leading components: a folder whose name merely begins
      // with the original's is another folder.
      {"D:\\DIRS", "E:\\", "D:\\DIRSX\\DIR1", "D:\\DIRSX\\DIR1"},
      {"C:\\QVX", "D:\\RAM", "C:\\QVXDATA\\DIR1", "C:\\QVXDATA\\DIR1"},
      {"C:\\QVX", "D:\\RAM", "C:\\QVX\\DATA\\DIR1", "D:\\RAM\\DATA\\DIR1"},
      {"C:\\QVX\\", "D:\\RAM\\", "C:\\QVX\\DIR1", "D:\\RAM\\DIR1"},
      {"", "E:\\", "D:\\DIRS\\DIR1", "D:\\DIRS\\DIR1"},  // replacement off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.original) + " -> " + c.replacement + " on " + c.path);
    // A fresh state per case keeps one case's ramactive from reaching the next; normalizedefaults
    // sets it from the working record that rampath is tried with.
    defaults = DefaultsState{};
    defaultdefaults(&defaults.work);
    std::snprintf(defaults.work.ramoriginal, sizeof defaults.work.ramoriginal, "%s", c.original);
    std::snprintf(defaults.work.ramnew, sizeof defaults.work.ramnew, "%s", c.replacement);
    normalizedefaults(&defaults.work);
    DirEntry e{};
    std::snprintf(e.path, sizeof e.path, "%s", c.path);
    rampath(e.path);
    EXPECT_STREQ(e.path, c.result);
  }
  // The longest replacement and path still fit the entry's buffer.
  defaults = DefaultsState{};
  defaultdefaults(&defaults.work);
  std::snprintf(defaults.work.ramoriginal, sizeof defaults.work.ramoriginal, "D:\\");
  std::snprintf(defaults.work.ramnew, sizeof defaults.work.ramnew, "%s", std::string(40, 'N').c_str());
  normalizedefaults(&defaults.work);
  DirEntry e{};
  std::snprintf(e.path, sizeof e.path, "D:\\%s", std::string(70, 'P').c_str());
  rampath(e.path);
  EXPECT_EQ(std::strlen(e.path), sizeof e.path - 1);
}

// The pages run in a child with their own keys; what they leave in memory and
// on disk is checked there.
class DefaultsPages : public Defaults {
 protected:
  // Loading first puts the file's record into both copies, so any difference a page makes is an
  // edit.
  void SetUp() override {
    Defaults::SetUp();
    ASSERT_EQ(loaddefaults(), 0);
  }
};

// The file is removed after loading, so any write would bring it back; Esc with nothing changed
// leaves both pages with no prompt and no file.
TEST_F(DefaultsPages, EscWithoutChangesAsksNothingAndWritesNothing) {
  std::remove((root + "/QVXFILER.DEF").c_str());
  // A prompt would wait for a key the script does not have.
  RUN_WITH_KEYS("ESC ESC", {
    editdefaults(1);
    EXPECT_FALSE(exists("QVXFILER.DEF"));
    EXPECT_EQ(fieldexit, FE_NONE);
    editdefaults(2);
    EXPECT_FALSE(exists("QVXFILER.DEF"));
  });
}

// Esc after typing brings the save prompt; Enter there saves, so 2000 reaches the saved copy and
// the disk.
TEST_F(DefaultsPages, Page1SavePromptAnswers) {
  // Y saves; N goes back to the first question; A leaves without saving but
  // keeps the change in effect.
  RUN_WITH_KEYS(R"("2000" ESC ENTER)", {
    editdefaults(1);
    EXPECT_EQ(uitest::text(2, 3, 50), "Maximum number of lines allowed in DIR file editor");
    EXPECT_EQ(int(defaults.saved.maxeditorlines), 2000);
    EXPECT_EQ(int(ondisk().maxeditorlines), 2000);
  });
  // N goes back to the first question, where 3000 replaces 2000 before the second Esc saves it.
  RUN_WITH_KEYS(R"("2000" ESC "N" ENTER "3000" ESC ENTER)", {
    editdefaults(1);
    EXPECT_EQ(int(ondisk().maxeditorlines), 3000);
  });
  // Enter passes the first question and "Y" answers the second; after "A" the working copy has the
  // change while the saved copy and the file do not.
  RUN_WITH_KEYS(R"(ENTER "Y" ESC "A" ENTER)", {
    editdefaults(1);
    EXPECT_EQ(defaults.work.includeunlisted, 1);
    EXPECT_EQ(defaults.saved.includeunlisted, 0);
    EXPECT_EQ(ondisk().includeunlisted, 0);
  });
}

// 70000 does not fit 16 bits and is refused on Enter, so 65535 is typed in its place and saved.
TEST_F(DefaultsPages, Page1RefusesNumbersAboveSixteenBits) {
  RUN_WITH_KEYS(R"("70000" ENTER "65535" ESC ENTER)", {
    editdefaults(1);
    EXPECT_EQ(int(ondisk().maxeditorlines), 65535);
  });
  // "-1" is refused; since nothing changed, Esc leaves with no prompt and the working value stays
  // 1000.
  RUN_WITH_KEYS(R"("-1" ENTER ESC)", {
    editdefaults(1);
    EXPECT_EQ(int(defaults.work.maxeditorlines), 1000);
  });
}

// Typed values are stored in upper case with a separator: "c:\off" becomes "C:\OFF\", and "lzh"
// becomes "LZH". The 29-character backup directory becomes 30 with its separator; the 30-character
// one ending in "1" has no room for it.
TEST_F(DefaultsPages, Page2StoresDirectoriesWithTheirSeparator) {
  // maxscanfiles refuses 70000; the backup directory refuses a 30th
  // character that is not the separator, however often Enter is pressed,
  // until it is taken back.
  RUN_WITH_KEYS(
      R"(ENTER ENTER "70000" ENTER "20000" ENTER "c:\off" ENTER
         "C:\ABCDEFGHIJKLMNOPQRSTUVWXYZ1" ENTER ENTER CTRL-END "C:\ABCDEFGHIJKLMNOPQRSTUVWXYZ" ENTER
         "D:\DIRS" ENTER "E:\" ENTER "lzh" ENTER CTRL-END "lha v" ESC ENTER)",
      {
        editdefaults(2);
        EXPECT_EQ(uitest::text(37, 3, 40), "M123456789012345678901234567890123456789");
        FilerDefaults d = ondisk();
        EXPECT_EQ(int(d.maxscanfiles), 20000);
        EXPECT_STREQ(d.offlinedir, "C:\\OFF\\");
        EXPECT_STREQ(d.backupdir, "C:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ\\");
        EXPECT_STREQ(d.ramoriginal, "D:\\DIRS\\");
        EXPECT_STREQ(d.ramnew, "E:\\");
        EXPECT_STREQ(d.viewers[0].extension, "LZH");
        EXPECT_STREQ(d.viewers[0].command, "lha v");
        EXPECT_EQ(defaults.ramactive, 7);
        EXPECT_EQ(std::memcmp(&d, &defaults.saved, sizeof d), 0);
      });
}

// A full off-line directory without its closing separator keeps what was
// typed through any number of Enters (and Esc) until the sysop shortens it.
TEST_F(DefaultsPages, AFullDirectoryFieldKeepsWhatWasTyped) {
  // "C:\OFFLINE\ABCDEFGHIJKLMNOPQR1" is 30 characters; the 29-character replacement takes the
  // separator and fills the 31-byte field, and the backup directory is left as saved.
  RUN_WITH_KEYS(
      R"(ENTER ENTER ENTER "C:\OFFLINE\ABCDEFGHIJKLMNOPQR1" ENTER ENTER ESC CTRL-END "C:\OFFLINE\ABCDEFGHIJKLMNOPQZ" ENTER
         ESC ENTER)",
      {
        editdefaults(2);
        EXPECT_STREQ(ondisk().offlinedir, "C:\\OFFLINE\\ABCDEFGHIJKLMNOPQZ\\");
        EXPECT_STREQ(ondisk().backupdir, defaults.saved.backupdir);
      });
}

// Because nothing was changed before PgDn, page 2 starts again at its first question; the Space
// typed there replaces listconfs' first character and leaves the others 'X'.
TEST_F(DefaultsPages, Page2PageKeyWithoutChangesStartsAgainAtTheFirstQuestion) {
  RUN_WITH_KEYS(R"(ENTER ENTER PGDN SPACE ESC ENTER)", {
    editdefaults(2);
    EXPECT_EQ(ondisk().listconfs[0], ' ');
    EXPECT_EQ(ondisk().listconfs[1], 'X');
  });
}

}  // namespace
