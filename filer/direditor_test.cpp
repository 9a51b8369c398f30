/*
 * Tests the DIR file editor with googletest. The tests cover checking entries against the attached
 * directory and the download paths, adding unlisted files, turning lines into text and back,
 * inserting and deleting lines, the conference and DIR range checks, the screen editor itself and
 * the searches. The DirEditor fixture resets the global filer, direditor, locate, exit-key and
 * default state before each test, and closes the virtual store afterwards. fill loads lines as for
 * conference 1, DIR 2, and edit opens the editor with the same numbers. Screen tests run inside
 * RUN_WITH_KEYS with a scripted key string and then read cells back from the test screen.
 */
#include "filer/direditor.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "config/datafile.h"
#include "filer/defaults.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "filer/locate.h"
#include "lib/field.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"
#include "lib/notice.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

namespace {

// Cuts only trailing blanks, because the editor's rows are compared without them.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A file entry line as a DIR file holds it.
std::string entry(const char* name, long size, const char* date, const char* description) {
  // The name is padded to 12 and the size right-aligned in 9, with two blanks before the date and
  // two before the description. ENTRY starts with "FOO.ZIP", five blanks, then "     1200".
  char text[128];
  snprintf(text, sizeof text, "%-12.12s%9ld  %s  %s", name, size, date, description);
  return text;
}
const std::string ENTRY = entry("FOO.ZIP", 1200, "03-12-88", "A foo file");

class DirEditor : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    // Conference 3 takes only private uploads, which ConferenceAndDirRanges relies on for its {3,
    // 1, -1} case.
    conferences(3)[3].privuploads = 1;
    filer = FilerState{};
    setunattended(false);
    // DIR counts per conference: 2, 3, 3 and 0. Conference 1's 3 DIRs plus its upload DIR make DIR
    // 4 the last that checkdir accepts there.
    filer.dircount = {2, 3, 3, 0};
    memset(&defaults.work, 0, sizeof defaults.work);
    direditor = DirEditorState{};
    locate = LocateState{};
    // Keeps any exit key left by an earlier test from ending a field early.
    clearexitkeys();
  }
  void TearDown() override {
    // Only a store that is still open is closed, since several tests close it themselves.
    if (virtualstore.isopen) vclose(filer.linecount);
    FilerBoard::TearDown();
  }

  // The store as the DIR reader leaves it, for conference 1, DIR 2.
  void fill(const std::vector<std::string>& lines, uint32_t capacity = 500) { storelines(lines, capacity, 1, 2); }
  DirLine line(uint32_t i) { return storedline(i); }
  // Gives the packed DOS date of a file's modification time, the form in which verification stores
  // dates.
  uint16_t diskdate(const std::string& rel) {
    uint16_t date = 0, time = 0;
    dos::packtime(mtime(rel), &date, &time);
    return date;
  }
  void setmtime(const std::string& rel, time_t t) {
    struct utimbuf times = {t, t};
    ::utime((root + "/" + rel).c_str(), &times);
  }
  // Conference 1 and DIR 2, matching the lines that fill stores.
  int edit() { return editdirfile("Games and such", "D:\\FILES", "", 1, 2); }
  // The listing columns 1 to 78 of a row, trailing blanks cut.
  static std::string row(int r) { return trimmed(uitest::text(1, r, 78)); }
  // Gives the raw cells, blanks included, unlike row.
  static std::string cells(int col, int r, int n) { return uitest::text(col, r, n); }
};

// ---- preparation: verification and unlisted files ----

// Files of 3 and 5 GB (sparse): the true size in the record and on the
// editor's screen, never negative; the line written keeps its columns.
TEST_F(DirEditor, FilesOfBillionsOfBytesKeepTheirSize) {
  mkdirs("FILES");
  mkfile("FILES/BIG.ISO", "");
  mkfile("FILES/HUGE.ISO", "");
  // truncate makes sparse files of 3 and 5 billion bytes without writing their contents.
  ASSERT_EQ(::truncate((root + "/FILES/BIG.ISO").c_str(), 3000000000LL), 0);
  ASSERT_EQ(::truncate((root + "/FILES/HUGE.ISO").c_str(), 5000000000LL), 0);
  fill({DIRHEADING1, entry("BIG.ISO", 1, "03-12-88", "big")});
  ASSERT_EQ(verifydirfiles('Y', "D:\\FILES", ""), 0);
  // BIG.ISO is already listed and HUGE.ISO is added as unlisted, giving the heading plus two
  // entries.
  ASSERT_EQ(addunlisted("D:\\FILES", 1, 2), 0);
  ASSERT_EQ(filer.linecount, 3u);
  DirLine big = line(1), huge = line(2);
  EXPECT_EQ(big.file.size, 3000000000LL);
  EXPECT_EQ(huge.file.size, 5000000000LL);
  for (const DirLine& d : {big, huge}) {
    std::string text = dirlinetext(d);
    // The 9-column size field cannot hold 10 digits, so it gets 999999999 rather than a wrapped or
    // negative value.
    EXPECT_EQ(text.substr(12, 9), "999999999") << text;
    DirLineReader reader;
    DirLine back;
    // The line as written must still read back as an entry.
    classifydirline(reader, text, 0, &back);
    EXPECT_EQ(back.kind, LINE_FILE) << text;
  }
  // DOWN moves onto BIG.ISO, so row 20 shows its size with all ten digits.
  RUN_WITH_KEYS("DOWN ESC", {
    fill({DIRHEADING1, entry("BIG.ISO", 1, "03-12-88", "big")});
    ASSERT_EQ(verifydirfiles('Y', "D:\\FILES", ""), 0);
    edit();
    EXPECT_EQ(cells(19, 20, 15), "size:3000000000");
  });
}

TEST_F(DirEditor, VerifiesAgainstTheAttachedDirectory) {
  mkdirs("FILES");
  mkfile("FILES/FOO.ZIP", std::string(1200, 'x'));
  mkfile("FILES/ZERO.ARC", "");
  mkfile("FILES/BACK.ARC", std::string(1200, 'x'));
  // The modification times are set so that diskdate gives fixed, known dates.
  setmtime("FILES/FOO.ZIP", 1700000000);
  setmtime("FILES/BACK.ARC", 1710000000);
  const uint16_t listed = parsedirdate("03-12-88");
  // Runs with both settings of updatefiledate. The date follows the disk only when it is 1, while
  // origdate takes the disk date either way.
  for (int update = 0; update <= 1; update++) {
    SCOPED_TRACE(update);
    fill({DIRHEADING1, entry("FOO.ZIP", 100, "03-12-88", "Foo"), entry("GONE.ZIP", 100, "03-12-88", "Gone"),
          entry("ZERO.ARC", 100, "OFF-LINE", "kept off"), entry("BACK.ARC", 100, "OFF-LINE", "back")});
    defaults.work.updatefiledate = uint8_t(update);
    // Blanks after the path are accepted.
    EXPECT_EQ(verifydirfiles('Y', "D:\\FILES  ", ""), 0);
    DirLine foo = line(1), gone = line(2), zero = line(3), back = line(4);
    EXPECT_EQ(foo.file.size, 1200);
    EXPECT_EQ(foo.file.diskstatus, DISK_LISTED);
    EXPECT_EQ(foo.file.origdate, diskdate("FILES/FOO.ZIP"));
    EXPECT_EQ(foo.file.date, update ? diskdate("FILES/FOO.ZIP") : listed);
    // A file that is not on disk is flagged missing and keeps the size it had in the listing.
    EXPECT_EQ(gone.file.diskstatus, DISK_MISSING);
    EXPECT_EQ(gone.file.size, 100);
    EXPECT_EQ(zero.file.date, DATE_OFFLINE);  // a 0-byte file keeps it off line
    EXPECT_EQ(zero.file.origdate, DATE_OFFLINE);
    EXPECT_EQ(zero.file.size, 0);
    // An OFF-LINE entry whose file is back with content takes the disk date.
    EXPECT_EQ(back.file.date, diskdate("FILES/BACK.ARC"));  // back on line
    EXPECT_EQ(back.file.origdate, diskdate("FILES/BACK.ARC"));
    vclose(filer.linecount);
  }
}

TEST_F(DirEditor, VerifiesAlongTheDownloadPaths) {
  mkdirs("DL1");
  mkdirs("DL2");
  mkdirs("FILES");
  mkfile("DL2/FAR.ZIP", "12345");
  mkfile("FILES/NEAR.ZIP", "1");
  mkfile("CWD.ZIP", "1");  // in the current directory, which is no download path
  // A path without its "\", a blank line and trailing blanks.
  mkfile("DLPATH.LST", "D:\\DL1\r\n\r\nD:\\DL2   \r\n");
  fill({entry("FAR.ZIP", 10, "01-01-90", "Far"), entry("NEAR.ZIP", 10, "01-01-90", "Near"),
        entry("CWD.ZIP", 10, "01-01-90", "Here")});
  // Mode 'A' searches the attached directory and then each path in the list, skipping the blank
  // line and the trailing blanks.
  EXPECT_EQ(verifydirfiles('A', "D:\\FILES", "D:\\DLPATH.LST"), 0);
  // FAR.ZIP is found in DL2 with its 5 bytes, and foundpath records where it was found.
  EXPECT_EQ(line(0).file.diskstatus, DISK_LISTED);
  EXPECT_EQ(line(0).file.size, 5);
  EXPECT_EQ(line(1).file.diskstatus, DISK_LISTED);
  // CWD.ZIP is missing, because the current directory is not searched.
  EXPECT_EQ(line(2).file.diskstatus, DISK_MISSING);
  EXPECT_STREQ(direditor.foundpath, "D:\\DL2\\FAR.ZIP");
  vclose(filer.linecount);

  // Without an attached subdirectory only the download paths count.
  fill({entry("FAR.ZIP", 10, "01-01-90", "Far"), entry("CWD.ZIP", 10, "01-01-90", "Here")});
  // With an empty subdirectory, only the download paths are searched.
  EXPECT_EQ(verifydirfiles('A', "", "D:\\DLPATH.LST"), 0);
  EXPECT_EQ(line(0).file.diskstatus, DISK_LISTED);
  EXPECT_EQ(line(1).file.diskstatus, DISK_MISSING);
  // Mode Y does not look at the download paths.
  vclose(filer.linecount);
  fill({entry("FAR.ZIP", 10, "01-01-90", "Far")});
  EXPECT_EQ(verifydirfiles('Y', "D:\\FILES", "D:\\DLPATH.LST"), 0);
  EXPECT_EQ(line(0).file.diskstatus, DISK_MISSING);
  // searchdlpaths answers only while a verification has the list open.
  EXPECT_EQ(searchdlpaths("FAR.ZIP"), 0xFF);
}

TEST_F(DirEditor, VerificationWithoutTheDownloadPathListVerifiesNothing) {
  // Each ESC dismisses a message. A missing list makes verification return -1 and leaves the
  // statuses as they were read.
  RUN_WITH_KEYS("ESC ESC ESC", {
    fill({entry("FAR.ZIP", 10, "01-01-90", "Far")});
    EXPECT_EQ(verifydirfiles('A', "D:\\FILES", "D:\\NOLIST.LST"), -1);
    EXPECT_EQ(line(0).file.diskstatus, DISK_LISTED);
  });
}

TEST_F(DirEditor, AddsUnlistedFilesComparingNamesExactly) {
  mkdirs("FILES");
  mkdirs("FILES/SUB");
  mkfile("FILES/FOO.ZIP", std::string(300, 'x'));
  mkfile("FILES/NEW.TXT", "abc");
  setmtime("FILES/NEW.TXT", 1700000000);
  fill({DIRHEADING1, entry("foo.zip", 300, "03-12-88", "listed in lower case")});
  // findlisted compares names case-sensitively, so the lower-case listing does not cover FOO.ZIP
  // on disk.
  EXPECT_FALSE(findlisted("FOO.ZIP"));
  EXPECT_TRUE(findlisted("foo.zip"));
  // The trailing blank in the path is accepted, and the directory SUB is not added. The heading,
  // foo.zip and two added lines make 4.
  EXPECT_EQ(addunlisted("D:\\FILES ", 4, 7), 0);
  ASSERT_EQ(filer.linecount, 4u);
  std::set<std::string> added;
  for (uint32_t i = 2; i < 4; i++) {
    DirLine d = line(i);
    ASSERT_EQ(d.kind, LINE_FILE);
    EXPECT_EQ(d.file.diskstatus, DISK_UNLISTED);
    EXPECT_STREQ(d.file.origname, d.file.name);
    EXPECT_EQ(d.file.conf, 4);
    EXPECT_EQ(d.file.dir, 7);
    EXPECT_EQ(d.file.mark, MARK_NONE);
    EXPECT_STREQ(d.file.description, "");
    EXPECT_EQ(d.file.origdate, d.file.date);
    if (std::string(d.file.name) == "NEW.TXT") {
      EXPECT_EQ(d.file.size, 3);
      EXPECT_EQ(d.file.date, diskdate("FILES/NEW.TXT"));
    }
    added.insert(d.file.name);
  }
  // A set is used because the order in which the files are added is not fixed by the test.
  EXPECT_EQ(added, (std::set<std::string>{"FOO.ZIP", "NEW.TXT"}));
  // Nothing is added twice, and no subdirectory lists the current one.
  EXPECT_EQ(addunlisted("D:\\FILES", 4, 7), 0);
  // An empty or blank path adds nothing.
  EXPECT_EQ(addunlisted("", 4, 7), 0);
  EXPECT_EQ(addunlisted("   ", 4, 7), 0);
  EXPECT_EQ(filer.linecount, 4u);
}

TEST_F(DirEditor, AddingToAFullStoreFails) {
  // With a capacity of 2, the heading and the first added file fill the store, so the second file
  // fails with -1. The ENTERs dismiss the messages.
  RUN_WITH_KEYS("ENTER ENTER", {
    mkdirs("FILES");
    mkfile("FILES/A.ZIP", "1");
    mkfile("FILES/B.ZIP", "1");
    fill({"header"}, 2);
    EXPECT_EQ(addunlisted("D:\\FILES", 1, 2), -1);
    EXPECT_EQ(filer.linecount, 2u);
  });
}

// ---- the editor's steps ----

TEST_F(DirEditor, FileToTextAndBackGivesTheSameEntry) {
  // The three lines are an entry, a secondary line starting with a bar, and plain text.
  fill({ENTRY, "  | a secondary line", "just text"});
  DirLine before = line(0);
  filetotext(0);
  EXPECT_EQ(line(0).kind, LINE_TEXT);
  // filetotext keeps the exact text that was read.
  EXPECT_EQ(std::string(line(0).plain.text), ENTRY);
  // texttofile takes the conference and DIR from its arguments, not from the line, and clears the
  // mark and status.
  texttofile(0, 3, 1);
  DirLine after = line(0);
  ASSERT_EQ(after.kind, LINE_FILE);
  EXPECT_STREQ(after.file.name, before.file.name);
  EXPECT_EQ(after.file.size, before.file.size);
  EXPECT_EQ(after.file.date, before.file.date);
  EXPECT_STREQ(after.file.description, before.file.description);
  EXPECT_EQ(after.file.conf, 3);
  EXPECT_EQ(after.file.dir, 1);
  EXPECT_EQ(after.file.lineno, 0);
  EXPECT_EQ(after.file.diskstatus, DISK_LISTED);
  EXPECT_EQ(after.file.mark, MARK_NONE);
  // Lines that are no entry stay as they are.
  texttofile(1, 3, 1);
  texttofile(2, 3, 1);
  filetotext(2);
  EXPECT_EQ(line(1).kind, LINE_SECONDARY);
  EXPECT_EQ(line(2).kind, LINE_TEXT);
  EXPECT_STREQ(line(2).plain.text, "just text");
}

TEST_F(DirEditor, InsertsEmptyAndGuideLinesAndDeletes) {
  // The first insertline is answered with ENTER and adds an empty line after index 0. The second
  // is answered with "y" and adds a guide line after index 1, so the lines become one, empty,
  // guide, two. Each guide field lines up with the entry columns: name 0-11, size 12-20, date
  // 23-30, and the description running to column 77. Deleting index 0 and then index 2 leaves the
  // empty line and the guide.
  RUN_WITH_KEYS("ENTER \"y\" ENTER", {
    fill({"one", "two"});
    insertline(0);
    insertline(1);
    ASSERT_EQ(filer.linecount, 4u);
    EXPECT_STREQ(line(1).plain.text, "");
    std::string guide = line(2).plain.text;
    ASSERT_EQ(guide.size(), 78u);
    // Each guide field sits in its column of a file entry.
    EXPECT_EQ(guide.substr(0, 12), "\xB3\xFA" "filename\xFA\xB3");
    EXPECT_EQ(guide.substr(12, 9), " \xB3\xFAsize\xFA\xB3");
    EXPECT_EQ(guide.substr(23, 8), "\xB3\xFA" "date\xFA\xB3");
    EXPECT_EQ(guide.substr(33, 1), "\xB3");
    EXPECT_EQ(guide.substr(77, 1), "\xB3");
    EXPECT_STREQ(line(3).plain.text, "two");
    deleteline(0);
    deleteline(2);
    EXPECT_EQ(filer.linecount, 2u);
    EXPECT_STREQ(line(0).plain.text, "");
  });
}

TEST_F(DirEditor, ConferenceAndDirRanges) {
  // Each refusal shows a message that waits for a key.
  RUN_WITH_KEYS("ENTER ENTER ENTER ENTER ENTER ENTER", {
    struct Case {
      // The conference, the DIR number, and what checkdir must return for them.
      int conf, number, expected;
    };
    for (int n = 0; n <= 3; n++) EXPECT_EQ(checkconf(n), 0);
    EXPECT_EQ(checkconf(4), -1);
    EXPECT_EQ(checkconf(-1), -1);
    const Case dirs[] = {
        {1, 0, 0}, {1, 4, 0}, {1, 5, -1},   // 3 DIRs and the public upload DIR
        {3, 0, 0}, {3, 1, -1},              // uploads all private, no DIR.LST
        {255, 0, 0}, {255, 1, -1},          // the off-line directory
        {9, 0, 0}, {9, 1, 0}, {9, 2, -1},   // no such conference: the upload DIR only
    };
    for (const Case& c : dirs) EXPECT_EQ(checkdir(c.conf, c.number), c.expected) << c.conf << "/" << c.number;
  });
}

// ---- the editor on the screen ----

TEST_F(DirEditor, EmptyFileOpensWithOneEmptyLine) {
  // Starts from an empty store. After ESC, every exit-key slot must be back to zero.
  RUN_WITH_KEYS("ESC", {
    fill({});
    EXPECT_EQ(edit(), 0);
    ASSERT_EQ(filer.linecount, 1u);
    EXPECT_EQ(line(0).kind, LINE_TEXT);
    EXPECT_NE(row(1).find("Edit DIR File"), std::string::npos);
    EXPECT_EQ(cells(60, 1, 19), "Line     1 of     1");
    EXPECT_EQ(cells(2, 3, 43), "Cnf Dir  File Name      Date    Description");
    EXPECT_EQ(cells(65, 3, 14), "Games and such");
    EXPECT_EQ(cells(1, 21, 78),
              " F2=Info         F7=Remove(0)  ESC=Exit     Alt-L=Loc File  Alt-V=View File   ");
    EXPECT_EQ(cells(1, 23, 78),
              " F5/F6=Text/File F9=Delete     F10=Undo     Alt-A=Again     Alt-D=Delete Line ");
    // The editor's keys are gone from the table.
    for (int k = 0; k < NUMEXITKEYS; k++) EXPECT_EQ(exitkeys[k].key, 0);
  });
}

TEST_F(DirEditor, ShowsEntriesInTheirColumns) {
  RUN_WITH_KEYS("ESC", {
    fill({DIRHEADING1, ENTRY, "  | more about foo", entry("HEXDISP.ARC", 30220, "DELETED ", "gone")});
    DirLine d = line(3);
    d.file.diskstatus = DISK_MISSING;
    d.file.mark = MARK_DELETE;
    d.file.conf = OFFLINE_CONF;
    d.file.dir = 0;
    vwrite(3, &d);
    DirLine u = line(1);
    u.file.diskstatus = DISK_UNLISTED;
    vwrite(1, &u);
    EXPECT_EQ(edit(), 0);
    EXPECT_EQ(row(5), DIRHEADING1);
    EXPECT_EQ(row(6), " D 1   2 FOO.ZIP       03-12-88  A foo file");
    EXPECT_EQ(row(7), "  | more about foo");
    EXPECT_EQ(row(8), "DLX    0 HEXDISP.ARC   DELETED   gone");
    EXPECT_EQ(row(9), "");
  });
}

// F2 alone changes nothing, so the second ESC leaves without asking and edit returns 0.
TEST_F(DirEditor, LeavingAfterTheDirListEditorAsksNothing) {
  // F2 opens the DIR.LST editor, which asks for the conference first.
  RUN_WITH_KEYS("F2 ESC ESC", {
    fill({ENTRY});
    EXPECT_EQ(edit(), 0);
    EXPECT_EQ(cells(2, 3, 43), "Cnf Dir  File Name      Date    Description");
  });
}

TEST_F(DirEditor, TypingXMovesTheEntryOffLine) {
  // The field upper-cases "x". ESC then ENTER takes the default 'Y' answer, so the change is
  // saved.
  RUN_WITH_KEYS("\"x\" ESC ENTER", {
    fill({ENTRY});
    EXPECT_EQ(edit(), 1);
    EXPECT_EQ(line(0).file.conf, OFFLINE_CONF);
    EXPECT_EQ(line(0).file.dir, 0);
    EXPECT_EQ(cells(3, 5, 6), "X    0");
  });
}

TEST_F(DirEditor, MarksAndTheirDates) {
  struct Case {
    const char* keys;
    uint16_t mark;
    const char* date;
  };
  // Each case shows how a key sequence ends: the F8 in "F9 F8" replaces the delete mark, and "F7
  // F8" keeps the DELETED date set by F7.
  const Case cases[] = {
      {"F7", MARK_REMOVE, "DELETED "}, {"F7 F7", MARK_NONE, "03-12-88"},
      {"F9 F8", MARK_COPY, "03-12-88"}, {"F8 F8", MARK_NONE, "03-12-88"},
      {"F7 F8", MARK_COPY, "DELETED "}, {"F9", MARK_DELETE, "03-12-88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string keys = std::string(c.keys) + " ESC ENTER";
    // Every key string ends with ESC ENTER, which saves. The mark column is checked against "
    // DCZ"[mark], so the marks must number 0 to 3 in the order none, delete, copy, remove.
    RUN_WITH_KEYS(keys.c_str(), {
      fill({ENTRY});
      EXPECT_EQ(edit(), 1);
      DirLine d = line(0);
      EXPECT_EQ(d.file.mark, c.mark);
      char date[9];
      EXPECT_STREQ(formatdirdate(d.file.date, date), c.date);
      EXPECT_EQ(d.file.origdate, parsedirdate("03-12-88"));
      EXPECT_EQ(cells(1, 5, 1), std::string(1, " DCZ"[c.mark]));
      EXPECT_EQ(cells(24, 5, 8), c.date);
    });
  }
}

// The refused date needs no extra key, because editdate only beeps. The DIR 2 is accepted by ENTER
// unchanged. The name is upper-cased, while origname keeps FOO.ZIP.
TEST_F(DirEditor, EditsNameDateAndDescription) {
  // Conference 9 is refused (a key for the message), the date 13-01-89 too.
  RUN_WITH_KEYS("\"9\" ENTER ENTER \"2\" ENTER ENTER \"bar.zip\" ENTER \"13-01-89\" ENTER"
                " \"1-2-90\" ENTER \"New words\" ENTER ESC ENTER", {
    fill({ENTRY, "a text line"});
    EXPECT_EQ(edit(), 1);
    DirLine d = line(0);
    EXPECT_EQ(d.file.conf, 2);
    EXPECT_STREQ(d.file.name, "BAR.ZIP");
    EXPECT_STREQ(d.file.origname, "FOO.ZIP");
    EXPECT_EQ(d.file.date, parsedirdate("01-02-90"));
    EXPECT_STREQ(d.file.description, "New words");
    EXPECT_EQ(row(5), "   2   2 BAR.ZIP       01-02-90  New words");
    // ENTER from the description went on to the next line.
    EXPECT_EQ(direditor.row, 1);
  });
}

TEST_F(DirEditor, ABlankNameIsRefused) {
  // Two ENTERs pass the conference and DIR. The name is then blanked and ENTER on it is refused,
  // so the next text typed, "z.arc", becomes the upper-cased name.
  RUN_WITH_KEYS("ENTER ENTER CTRL-END ENTER \"z.arc\" ENTER ESC ENTER", {
    fill({ENTRY});
    EXPECT_EQ(edit(), 1);
    EXPECT_STREQ(line(0).file.name, "Z.ARC");
  });
}

TEST_F(DirEditor, TrailingBlanksCountAsAChange) {
  // The cursor has been in the line: its blanks are cut, so the question
  // comes; "A" leaves without saving.
  RUN_WITH_KEYS("ESC \"a\" ENTER", {
    fill({"Some text   "});
    EXPECT_EQ(edit(), 0);
  });
  // ALT-P returns 1 at once, without asking.
  RUN_WITH_KEYS("ALT-P", {
    fill({ENTRY});
    EXPECT_EQ(edit(), 1);  // processes even without a change
  });
  // "N" goes on editing; ESC in the question counts as "N".
  RUN_WITH_KEYS("F9 ESC \"n\" ENTER ESC ESC F9 ESC ENTER", {
    fill({ENTRY});
    EXPECT_EQ(edit(), 1);
    EXPECT_EQ(line(0).file.mark, MARK_NONE);
  });
}

TEST_F(DirEditor, NavigationKeys) {
  struct Case {
    const char* keys;
    int top, row;
  };
  // Uses 40 lines and a 15-line window, as PGDN moving top to 15 shows. Three PGDNs would aim at
  // index 45, but top is held at 25 (40 - 15) and the cursor keeps index 30 at row 5. Two
  // CTRL-PGDNs reach the last line: top 25, row 14.
  const Case cases[] = {
      {"DOWN DOWN", 0, 2},
      {"PGDN", 15, 0},
      {"PGDN PGDN PGDN", 25, 5},
      {"PGDN UP", 14, 0},
      {"PGDN PGUP", 0, 14},
      {"CTRL-PGDN", 0, 14},
      {"CTRL-PGDN CTRL-PGDN", 25, 14},
      {"CTRL-PGDN CTRL-PGDN DOWN", 25, 14},
      {"CTRL-PGDN CTRL-PGDN CTRL-PGUP CTRL-PGUP", 0, 0},
      {"ENTER ENTER TAB", 0, 2},
      {"UP", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string keys = std::string(c.keys) + " ESC";
    RUN_WITH_KEYS(keys.c_str(), {
      std::vector<std::string> lines;
      for (int i = 0; i < 40; i++) lines.push_back("Line " + std::to_string(100 + i));
      fill(lines);
      EXPECT_EQ(edit(), 0);
      EXPECT_EQ(direditor.top, c.top);
      EXPECT_EQ(direditor.row, c.row);
      char pos[40];
      snprintf(pos, sizeof pos, "Line %5d of    40", c.top + c.row + 1);
      EXPECT_EQ(cells(60, 1, 19), pos);
      EXPECT_EQ(row(5), "Line " + std::to_string(100 + c.top));
    });
  }
}

TEST_F(DirEditor, ASortedListingIsAChange) {
  // The sorted order is in the store only: ESC asks, and "Y" keeps it.
  RUN_WITH_KEYS("ALT-S \"1\" ENTER ESC ENTER", {
    fill({entry("B.ZIP", 1, "01-01-90", "b"), entry("A.ZIP", 1, "01-01-90", "a")});
    EXPECT_EQ(edit(), 1);
    EXPECT_STREQ(line(0).file.name, "A.ZIP");
  });
  // No sort order: nothing changed, no question.
  RUN_WITH_KEYS("ALT-S ENTER ESC", {
    fill({entry("B.ZIP", 1, "01-01-90", "b"), entry("A.ZIP", 1, "01-01-90", "a")});
    EXPECT_EQ(edit(), 0);
    EXPECT_STREQ(line(0).file.name, "B.ZIP");
  });
}

TEST_F(DirEditor, FieldsOfAnEntryWithEnterAndTab) {
  // TAB from the conference goes to the description of the same line.
  RUN_WITH_KEYS("TAB \"tabbed\" ENTER ENTER ENTER ESC ENTER", {
    fill({ENTRY, ENTRY});
    EXPECT_EQ(edit(), 1);
    EXPECT_STREQ(line(0).file.description, "tabbed");
    EXPECT_EQ(direditor.row, 1);
    EXPECT_EQ(direditor.field, 2);
  });
}

TEST_F(DirEditor, InsertAndDeleteLines) {
  // ALT-I ENTER adds an empty line after "one" and moves onto it, and ALT-D deletes it. CTRL-PGDN
  // then goes to "three", the last line, and ALT-D deletes it, which moves the cursor up to row 1.
  RUN_WITH_KEYS("ALT-I ENTER ALT-D CTRL-PGDN ALT-D ESC ENTER", {
    fill({"one", "two", "three"});
    EXPECT_EQ(edit(), 1);
    ASSERT_EQ(filer.linecount, 2u);
    EXPECT_STREQ(line(0).plain.text, "one");
    EXPECT_STREQ(line(1).plain.text, "two");
    EXPECT_EQ(direditor.row, 1);  // moved up from the deleted last line
  });
  RUN_WITH_KEYS("ALT-D ESC", {
    fill({"only"});
    EXPECT_EQ(edit(), 0);  // the only line is not deleted: nothing changed
    EXPECT_EQ(filer.linecount, 1u);
  });
}

TEST_F(DirEditor, ConvertsAndChangesCase) {
  RUN_WITH_KEYS("F5 F6 DOWN F3 DOWN ENTER ENTER F4 ESC ENTER", {
    fill({ENTRY, "mixed Case text", ENTRY});
    EXPECT_EQ(edit(), 1);
    DirLine d = line(0);
    ASSERT_EQ(d.kind, LINE_FILE);
    EXPECT_STREQ(d.file.name, "FOO.ZIP");
    EXPECT_EQ(d.file.conf, 1);
    EXPECT_EQ(d.file.dir, 2);
    EXPECT_STREQ(line(1).plain.text, "MIXED CASE TEXT");
    EXPECT_STREQ(line(2).file.name, "foo.zip");
    EXPECT_STREQ(line(2).file.description, "A foo file");
  });
}

TEST_F(DirEditor, NewBarsWidenTheSecondaryRange) {
  RUN_WITH_KEYS("DOWN DOWN END \" | more\" DOWN DOWN END \" |x\" UP END \"|\" ESC ENTER", {
    fill({ENTRY, "text", "text", "text", "has | already"});
    EXPECT_EQ(edit(), 1);
    EXPECT_STREQ(line(2).plain.text, "text | more");
    EXPECT_STREQ(line(3).plain.text, "text|");
    EXPECT_STREQ(line(4).plain.text, "has | already |x");
    EXPECT_EQ(direditor.barfirst, 2);
    EXPECT_EQ(direditor.barlast, 3);
  });
  // A range left over from before is reset when the editor starts.
  RUN_WITH_KEYS("ESC", {
    fill({ENTRY});
    direditor.barfirst = 3;
    EXPECT_EQ(edit(), 0);
    EXPECT_EQ(direditor.barfirst, 0xFFFF);
    EXPECT_EQ(direditor.barlast, 0);
  });
}

TEST_F(DirEditor, TheBarRangeFollowsInsertedAndDeletedLines) {
  // Bars typed into lines 3 and 4; then one line inserted above them and
  // two deleted above them: the range names the same two lines.
  RUN_WITH_KEYS("DOWN DOWN DOWN END \" |a\" DOWN END \" |b\" UP UP UP ALT-I ENTER"
                " ALT-D ALT-D ESC ENTER", {
    fill({ENTRY, "text", "text", "text", "text", "text"});
    EXPECT_EQ(edit(), 1);
    EXPECT_STREQ(line(2).plain.text, "text |a");
    EXPECT_STREQ(line(3).plain.text, "text |b");
    EXPECT_EQ(direditor.barfirst, 2);
    EXPECT_EQ(direditor.barlast, 3);
  });
  // Lines inserted and deleted below the range leave it alone.
  RUN_WITH_KEYS("DOWN END \" |a\" DOWN ALT-I ENTER DOWN ALT-D ESC ENTER", {
    fill({ENTRY, "text", "text", "text"});
    EXPECT_EQ(edit(), 1);
    EXPECT_EQ(direditor.barfirst, 1);
    EXPECT_EQ(direditor.barlast, 1);
  });
}

TEST_F(DirEditor, ALongLineKeepsWhatTheFieldCannotShow) {
  std::string longline(60, 'a');
  longline += std::string(41, 'b');  // 101 characters
  // The cursor sits in the line but changes nothing, so the 101 characters stay and edit returns
  // 0.
  RUN_WITH_KEYS("ESC", {
    fill({longline});
    EXPECT_EQ(edit(), 0);
    EXPECT_EQ(std::string(line(0).plain.text), longline);
  });
  // RIGHT then "X" overwrites the second character. Everything past the 78-column field survives
  // from the old text.
  RUN_WITH_KEYS("RIGHT \"X\" ESC ENTER", {
    fill({longline});
    EXPECT_EQ(edit(), 1);
    std::string expect = longline;
    expect[1] = 'X';
    EXPECT_EQ(std::string(line(0).plain.text), expect);
  });
  // Beyond the record's 101 characters the line is kept as read, edited or
  // not.
  std::string verylong = longline + std::string(200, 'c');
  // dirlinetext gives the whole line as stored, including the part beyond the record.
  RUN_WITH_KEYS("RIGHT \"X\" ESC ENTER", {
    fill({verylong});
    EXPECT_EQ(edit(), 1);
    std::string expect = verylong;
    expect[1] = 'X';
    EXPECT_EQ(dirlinetext(line(0)), expect);
  });
}

TEST_F(DirEditor, SearchesInTheListing) {
  const std::vector<std::string> listing = {
      DIRHEADING1,
      entry("SPRITE.ZIP", 10, "01-01-90", "sprites"),
      entry("OS2.ARC", 10, "01-01-90", "for OS/2"),
      "   | secondary of the archive",
      entry("ABC.TXT", 10, "01-01-90", "text"),
      entry("OTHER.ZIP", 10, "01-01-90", "another"),
  };
  struct Case {
    const char* keys;
    int top;
  };
  // Each case gives the top line after the search. ALT-A searches on from the line found last, and
  // when there is no further match top stays where it was.
  const Case cases[] = {
      {"ALT-L \"*.zip\" ENTER", 1},
      {"ALT-L \"*.zip\" ENTER ALT-A", 5},
      {"ALT-L \"*.zip\" ENTER ALT-A ALT-A", 5},     // no further match: stays
      {"ALT-L \"os2.arc\" ENTER ALT-A", 3},         // its secondary line
      {"ALT-L \"a*.t*\" ENTER", 4},
      {"ALT-Z \"zip\" ENTER", 1},                   // typed letters are upper-cased
      {"ALT-Z \"zip\" ENTER ALT-A", 5},
      {"ALT-Z \"secondary\" ENTER", 3},
      {"ALT-Z \"~01-01-90~\" ENTER", 1},             // name~description~date~size
      {"ALT-L ESC", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string keys = std::string(c.keys) + " ESC";
    RUN_WITH_KEYS(keys.c_str(), {
      fill(listing);
      EXPECT_EQ(edit(), 0);
      EXPECT_EQ(direditor.top, c.top);
      EXPECT_EQ(direditor.row, 0);
    });
  }
}

// ---- the searches and the result window ----

TEST(Locate, FileSpecifications) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // Cases: "A*" without a dot matches no name that has an extension; a 16-character name never
  // matches; an empty pattern matches nothing.
  const Case cases[] = {
      {"A*.*", "ARC2.ARC", true},  {"A*", "ARC2.ARC", false}, {"A*", "ARC2", true},
      {"A*.T*", "ABC.TXT", true},  {"*A.ARC", "OS2A.ARC", false}, {"*.ZIP", "SPRITE.ZIP", true},
      {"A?.T?T", "AB.TXT", true},  {"A?.T?T", "ABC.TXT", false}, {"*.*", "ANYTHING", true},
      {"VERYLONGNAME.TXT", "VERYLONGNAME.TXT", false}, {"", "X", false},
  };
  for (const Case& c : cases) EXPECT_EQ(specmatches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  // The upper-case pattern finds "zip" in lower-case text, so case does not count in a text match.
  EXPECT_TRUE(textmatches("ZIP", "sprite.zip~desc"));
  EXPECT_FALSE(textmatches("ZAP", "sprite.zip~desc"));
}

TEST(Locate, ListLinePausesEveryTwentyLines) {
  // The 20th line pauses, and SPACE goes on; after that pause the count stands at 1. Eighteen more
  // lines and "stop" bring it to the next pause, where ESC sets aborted.
  RUN_WITH_KEYS("SPACE ESC", {
    memset(&defaults.work, 0, sizeof defaults.work);
    locate = LocateState{};
    for (int i = 1; i <= 19; i++) listline(("line " + std::to_string(i)).c_str(), 7);
    EXPECT_FALSE(locate.aborted);
    EXPECT_EQ(uitest::text(2, 21, 7), "line 19");
    listline("line 20", 7);  // the pause: SPACE goes on
    EXPECT_FALSE(locate.aborted);
    EXPECT_EQ(locate.listcount, 1);
    for (int i = 21; i <= 38; i++) listline("more", 7);
    EXPECT_FALSE(locate.aborted);
    listline("stop", 7);  // the next pause: ESC ends the listing
    EXPECT_TRUE(locate.aborted);
    // A long line is cut at 76 characters inside the window.
    listline(std::string(90, 'w').c_str(), 7);
    EXPECT_EQ(uitest::text(2, 21, 77), std::string(76, 'w') + " ");
  });
  // In non-stop mode, 50 lines pass without a key.
  RUN_WITH_KEYS("", {
    memset(&defaults.work, 0, sizeof defaults.work);
    defaults.work.nonstop = 1;
    locate = LocateState{};
    for (int i = 0; i < 50; i++) listline("no pause", 7);
    EXPECT_FALSE(locate.aborted);
  });
  // A board-wide search pauses even in non-stop mode.
  RUN_WITH_KEYS("ESC", {
    memset(&defaults.work, 0, sizeof defaults.work);
    defaults.work.nonstop = 1;
    locate = LocateState{};
    locate.searching = true;
    for (int i = 0; i < 20; i++) listline("search", 7);
    EXPECT_TRUE(locate.aborted);
  });
}

TEST_F(DirEditor, ADirFileThatCannotBeOpenedIsReported) {
  // DIR 1 of the main board is its public upload DIR; a node holds its
  // DIR file deny-all, and ESC ends the retry countdown.
  snprintf(mainconfig.conftable[0].pubdirfile, sizeof mainconfig.conftable[0].pubdirfile, "D:\\DIR1");
  // No conferences and no DIR counts, so DIR1, holding one entry, is the only DIR file searched.
  mainconfig.numconf = 0;
  filer.dircount = {0};
  mkfile("DIR1", entry("FOO.ZIP", 1, "01-01-90", "foo") + "\r\n");
  // The keys are the file spec "*.zip" with ENTER, ESC for the retry countdown, and SPACE for the
  // key asked after it.
  RUN_WITH_KEYS("\"*.zip\" ENTER ESC SPACE", {
    int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
    ASSERT_GE(h, 0);
    locateindirs(0);
    dos::close(h);
    std::string screen;
    for (int r = 1; r <= 25; r++) screen += row(r) + "\n";
    EXPECT_NE(screen.find("Conf:  0  Numb:   1  unable to open file"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("FOO.ZIP"), std::string::npos) << screen;
  });
}

}  // namespace
