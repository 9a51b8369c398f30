#include "filer/process.h"

#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "config/datafile.h"
#include "config/listfiles.h"
#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/direditor.h"
#include "filer/direntry.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "filer/logwindow.h"
#include "filer/undo.h"
#include "lib/field.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"
#include "lib/ioretry.h"
#include "lib/keyboard.h"
#include "lib/notice.h"
#include "lib/virtual.h"
#include "platform/dosfs.h"

namespace {

ConferenceEntry conferences[3];

std::string entry(const char* name, long size, const char* date, const char* description) {
  char text[128];
  snprintf(text, sizeof text, "%-12.12s%9ld  %s  %s", name, size, date, description);
  return text;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The board: conference 1 with DIR 1 (being edited) and DIR 2, conference 2
// whose DIR 1 has the same base name as conference 1's, an off-line
// directory and a backup directory.
class Process : public ScratchDrive {
 protected:
  DirEntry dir1{};
  const std::vector<std::string> heading = {DIRHEADING1, DIRHEADING2};

  void SetUp() override {
    ScratchDrive::SetUp();
    ASSERT_EQ(::chdir(root.c_str()), 0);
    for (const char* d : {"DIRS", "C2", "FILES1", "FILES2", "FILES3", "OFF", "BAK", "DL"}) mkdirs(d);
    writedirlst("DIRS/DIR.LST", {{"D:\\DIRS\\DIR1", "D:\\FILES1", "Games", 1},
                                 {"D:\\DIRS\\DIR2", "D:\\FILES2", "Utilities", 2},
                                 {"D:\\DIRS\\DIR1", "D:\\FILES1", "Games again", 1}});
    writedirlst("C2/DIR.LST", {{"D:\\C2\\DIR1", "D:\\FILES3", "Other games", 3}});
    memset(conferences, 0, sizeof conferences);
    snprintf(conferences[1].dirlist, sizeof conferences[1].dirlist, "D:\\DIRS\\DIR.LST");
    snprintf(conferences[2].dirlist, sizeof conferences[2].dirlist, "D:\\C2\\DIR.LST");
    // Conference 2's public upload DIR has no DIR text file.
    conferences[2].privuploads = 0;
    mainconfig.numconf = 2;
    mainconfig.conftable = conferences;
    filer = FilerState{};
    setunattended(false);
    filer.dircount = {0, 3, 1};
    memset(&defaults.work, 0, sizeof defaults.work);
    defaults.work.nonstop = 1;
    defaults.work.deletefromdisk = 'A';
    snprintf(defaults.work.backupdir, sizeof defaults.work.backupdir, "D:\\BAK\\");
    snprintf(defaults.work.offlinedir, sizeof defaults.work.offlinedir, "D:\\OFF\\");
    direditor = DirEditorState{};
    process = ProcessState{};
    processlog = LogState{};
    processlog.continuous = true;
    ASSERT_EQ(getdirentry(1, 1, &dir1), 0);
  }
  void TearDown() override {
    closechangelist();
    if (virtualstore.isopen) vclose(filer.linecount);
    mainconfig.conftable = nullptr;
    ScratchDrive::TearDown();
  }

  struct ListRec {
    const char* file;
    const char* path;
    const char* desc;
    int sort;
  };
  void writedirlst(const std::string& rel, const std::vector<ListRec>& recs) {
    std::string data;
    for (const ListRec& r : recs) {
      DirListRecord rec{};
      snprintf(rec.dirfile, sizeof rec.dirfile, "%s", r.file);
      snprintf(rec.dirpath, sizeof rec.dirpath, "%s", r.path);
      snprintf(rec.dirdesc, sizeof rec.dirdesc, "%s", r.desc);
      rec.dirsort = uint8_t(r.sort);
      uint8_t raw[DIRLISTRECSIZE];
      packdirlist(rec, raw);
      data.append(reinterpret_cast<char*>(raw), sizeof raw);
    }
    mkfile(rel, data);
  }

  // The DIR file on disk and in the store as the reader leaves it.
  void load(const std::vector<std::string>& lines, int conf = 1, int dir = 1, const char* path = "DIRS/DIR1") {
    if (path) mkfile(path, joined(lines));
    storelines(lines, 500, conf, dir);
  }
  DirLine line(uint32_t i) { return storedline(i); }
  // Edits one record of the store as the editor would.
  template <class F>
  void edit(uint32_t i, F change) {
    DirLine d = line(i);
    change(d.file);
    ASSERT_EQ(vwrite(i, &d), 0);
  }
  int run(char choice, int mode = PROCESS_NORMAL) {
    process.opchoice = choice;
    DirEntry e = dir1;
    if (mode == PROCESS_OFFLINE) getdirentry(OFFLINE_CONF, 0, &e);
    return runprocess(e, "D:\\DLPATH.LST", mode == PROCESS_OFFLINE ? OFFLINE_CONF : 1,
                      mode == PROCESS_OFFLINE ? 0 : 1, mode);
  }
  uint16_t diskdate(const std::string& rel) {
    uint16_t date = 0, time = 0;
    dos::packtime(mtime(rel), &date, &time);
    return date;
  }
  void everyoperation();
  // Every file of the board but the change list and the backups, by content.
  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      std::string rel = e.path().string().substr(root.size() + 1);
      if (rel == "changed.lst" || rel.rfind("BAK/", 0) == 0 || rel.find("$$$") != std::string::npos) continue;
      files[rel] = slurp(rel);
    }
    return files;
  }
};

// The change list of a completed run around its records.
std::string ran(const std::string& records) {
  return std::string(RUNSTARTMARK) + "\r\n" + records + RUNENDMARK + "\r\n";
}

const std::string FOO = entry("FOO.ZIP", 3, "03-12-88", "The foo file");
const std::string BAR = entry("BAR.ZIP", 3, "04-01-89", "The bar file");

TEST_F(Process, UnchangedListingIsRewrittenAsItWasAndBackedUp) {
  std::vector<std::string> lines = {DIRHEADING1, DIRHEADING2, FOO, "   | more about foo", "-- games --", BAR};
  load(lines);
  mkfile("FILES1/FOO.ZIP", "foo");
  ASSERT_EQ(run('Y'), 0);
  EXPECT_EQ(slurp("DIRS/DIR1"), joined(lines));
  EXPECT_EQ(slurp("BAK/DIR1.BAK"), joined(lines));
  EXPECT_EQ(slurp("changed.lst"), ran("D:\\DIRS\\DIR1 1\r\n"));
  EXPECT_EQ(slurp("FILES1/FOO.ZIP"), "foo");
}

// Delete, remove, rename, new date, move, copy and off line in one run, then
// undo: every DIR file and file comes back byte for byte.
TEST_F(Process, EveryOperationRecordedAndUndone) {
  // The look for Esc after each of the 12 lines takes a key; then ENTER
  // declines the deletion, so the files marked for it stay for the undo.
  RUN_WITH_KEYS("SPACE SPACE SPACE SPACE SPACE SPACE SPACE SPACE SPACE SPACE SPACE SPACE ENTER",
                { everyoperation(); });
}

void Process::everyoperation() {
  defaults.work.zerobytefiles = 1;
  defaults.work.deletefromdisk = 'N';
  mkfile("DIRS/DIR2", joined({DIRHEADING1, entry("OLD.ZIP", 1, "01-01-90", "Already there")}));
  mkfile("C2/DIR1", joined({DIRHEADING1}));
  for (const char* f : {"DEL.ZIP", "REM.ZIP", "OLDNAME.ZIP", "DATED.ZIP", "MOVE.ZIP", "COPY.ZIP", "AWAY.ZIP"})
    mkfile(std::string("FILES1/") + f, std::string("data of ") + f);
  load({DIRHEADING1, entry("DEL.ZIP", 16, "01-01-90", "deleted"), "  | goes with del",
        entry("REM.ZIP", 16, "01-01-90", "removed"), entry("OLDNAME.ZIP", 20, "01-01-90", "renamed"),
        entry("DATED.ZIP", 17, "01-01-90", "redated"), entry("MOVE.ZIP", 16, "01-01-90", "moved"),
        "  | goes with move", entry("COPY.ZIP", 16, "01-01-90", "copied"), "  | goes with copy",
        "a text line", entry("AWAY.ZIP", 16, "01-01-90", "off line")});
  const auto before = snapshot();
  edit(1, [](DirFileEntry& f) { f.mark = MARK_DELETE; });
  edit(3, [](DirFileEntry& f) { f.mark = MARK_REMOVE, f.date = DATE_DELETED; });
  edit(4, [](DirFileEntry& f) { strcpy(f.name, "NEWNAME.ZIP"); });
  edit(5, [](DirFileEntry& f) { f.date = parsedirdate("02-03-95"); });
  edit(6, [](DirFileEntry& f) { f.dir = 2; });
  edit(8, [](DirFileEntry& f) { f.mark = MARK_COPY, f.conf = 2, f.dir = 1; });
  edit(11, [](DirFileEntry& f) { f.conf = OFFLINE_CONF, f.dir = 0; });
  ASSERT_EQ(run('Y'), 0);

  EXPECT_EQ(slurp("DIRS/DIR1"), joined({DIRHEADING1, entry("REM.ZIP", 16, "DELETED ", "removed"),
                                        entry("NEWNAME.ZIP", 20, "01-01-90", "renamed"),
                                        entry("DATED.ZIP", 17, "02-03-95", "redated"),
                                        entry("COPY.ZIP", 16, "01-01-90", "copied"), "  | goes with copy",
                                        "a text line", entry("AWAY.ZIP", 16, "OFF-LINE", "off line")}));
  EXPECT_EQ(slurp("DIRS/DIR2"), joined({DIRHEADING1, entry("OLD.ZIP", 1, "01-01-90", "Already there"),
                                        entry("MOVE.ZIP", 16, "01-01-90", "moved"), "  | goes with move"}));
  EXPECT_EQ(slurp("C2/DIR1"),
            joined({DIRHEADING1, entry("COPY.ZIP", 16, "01-01-90", "copied"), "  | goes with copy"}));
  EXPECT_EQ(slurp("changed.lst"),
            ran("D:\\DIRS\\DIR1 1\r\n"
            "-- D:\\FILES1\\DEL.ZIP\r\n"
            "-+ D:\\FILES1\\REM.ZIP\r\n"
            "== D:\\FILES1\\OLDNAME.ZIP to D:\\FILES1\\NEWNAME.ZIP\r\n"
            "== D:\\FILES1\\MOVE.ZIP to D:\\FILES2\\MOVE.ZIP\r\n"
            "D:\\DIRS\\DIR2 2\r\n"
            "=+ D:\\FILES1\\COPY.ZIP to D:\\FILES3\\COPY.ZIP\r\n"
            "D:\\C2\\DIR1 3\r\n"
            "== D:\\FILES1\\AWAY.ZIP to D:\\OFF\\AWAY.ZIP\r\n"));
  // Two DIR files named DIR1: each has its own backup.
  EXPECT_EQ(slurp("BAK/DIR1.BAK"), before.at("DIRS/DIR1"));
  EXPECT_EQ(slurp("BAK/DIR1.B01"), before.at("C2/DIR1"));
  EXPECT_EQ(slurp("BAK/DIR2.BAK"), before.at("DIRS/DIR2"));
  // Files: renamed, moved, copied, off line with a 0-byte file left behind;
  // the deletion was declined so both files are still there.
  EXPECT_FALSE(exists("FILES1/OLDNAME.ZIP"));
  EXPECT_EQ(slurp("FILES1/NEWNAME.ZIP"), "data of OLDNAME.ZIP");
  EXPECT_EQ(slurp("FILES2/MOVE.ZIP"), "data of MOVE.ZIP");
  EXPECT_FALSE(exists("FILES1/MOVE.ZIP"));
  EXPECT_EQ(slurp("FILES3/COPY.ZIP"), "data of COPY.ZIP");
  EXPECT_EQ(slurp("FILES1/COPY.ZIP"), "data of COPY.ZIP");
  EXPECT_EQ(slurp("OFF/AWAY.ZIP"), "data of AWAY.ZIP");
  EXPECT_EQ(slurp("FILES1/AWAY.ZIP"), "");
  EXPECT_EQ(diskdate("FILES1/DATED.ZIP"), parsedirdate("02-03-95"));
  EXPECT_TRUE(exists("FILES1/DEL.ZIP"));

  EXPECT_EQ(restorechanges(), 0);
  EXPECT_EQ(snapshot(), before);
  // A second undo copies the backups again and finds nothing to move.
  EXPECT_EQ(restorechanges(), 0);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Process, DeferredDeletionRemovesFilesAndLeavesZeroByteFiles) {
  for (int zero = 0; zero <= 1; zero++) {
    SCOPED_TRACE(zero);
    defaults.work.zerobytefiles = uint8_t(zero);
    mkfile("FILES1/DEL.ZIP", "d");
    mkfile("FILES1/REM.ZIP", "r");
    load({entry("DEL.ZIP", 1, "01-01-90", "deleted"), entry("REM.ZIP", 1, "01-01-90", "removed")});
    edit(0, [](DirFileEntry& f) { f.mark = MARK_DELETE; });
    edit(1, [](DirFileEntry& f) { f.mark = MARK_REMOVE, f.date = DATE_DELETED; });
    ASSERT_EQ(run('Y'), 0);
    EXPECT_FALSE(exists("FILES1/DEL.ZIP"));
    EXPECT_EQ(exists("FILES1/REM.ZIP"), zero == 1);
    if (zero) {
      EXPECT_EQ(slurp("FILES1/REM.ZIP"), "");
    }
    EXPECT_EQ(slurp("DIRS/DIR1"), joined({entry("REM.ZIP", 1, "DELETED ", "removed")}));
    vclose(filer.linecount);
  }
}

// An entry renamed and marked for removal in the same edit: the file that
// is removed is the one under the new name, the name the listing shows.
TEST_F(Process, RenamedEntryMarkedForRemovalRemovesTheRenamedFile) {
  defaults.work.zerobytefiles = 1;
  mkfile("FILES1/OLD.ZIP", "data");
  load({entry("OLD.ZIP", 4, "01-01-90", "renamed and removed")});
  edit(0, [](DirFileEntry& f) { strcpy(f.name, "NEW.ZIP"), f.mark = MARK_REMOVE, f.date = DATE_DELETED; });
  ASSERT_EQ(run('Y'), 0);
  EXPECT_FALSE(exists("FILES1/OLD.ZIP"));
  ASSERT_TRUE(exists("FILES1/NEW.ZIP"));
  EXPECT_EQ(slurp("FILES1/NEW.ZIP"), "");
  EXPECT_EQ(slurp("DIRS/DIR1"), joined({entry("NEW.ZIP", 4, "DELETED ", "renamed and removed")}));
}

// With N, and for an entry whose file is missing, only the listings change.
TEST_F(Process, ListingsOnlyTouchNoFile) {
  for (int missing = 0; missing <= 1; missing++) {
    SCOPED_TRACE(missing);
    mkfile("DIRS/DIR2", joined({DIRHEADING1}));
    mkfile("FILES1/DEL.ZIP", "d");
    mkfile("FILES1/OLD.ZIP", "o");
    mkfile("FILES1/MOVE.ZIP", "m");
    mkfile("FILES1/AWAY.ZIP", "a");
    load({entry("DEL.ZIP", 1, "01-01-90", "deleted"), entry("OLD.ZIP", 1, "01-01-90", "renamed"),
          entry("MOVE.ZIP", 1, "01-01-90", "moved"), entry("AWAY.ZIP", 1, "01-01-90", "off")});
    edit(0, [](DirFileEntry& f) { f.mark = MARK_DELETE; });
    edit(1, [](DirFileEntry& f) { strcpy(f.name, "NEW.ZIP"), f.date = parsedirdate("05-05-95"); });
    edit(2, [](DirFileEntry& f) { f.dir = 2; });
    edit(3, [](DirFileEntry& f) { f.conf = OFFLINE_CONF, f.dir = 0; });
    const auto files = snapshot();
    if (missing)
      for (uint32_t i = 0; i < 4; i++) edit(i, [](DirFileEntry& f) { f.diskstatus = DISK_MISSING; });
    ASSERT_EQ(run(missing ? 'Y' : 'N'), 0);
    EXPECT_EQ(slurp("DIRS/DIR1"), joined({entry("NEW.ZIP", 1, "05-05-95", "renamed"),
                                          entry("AWAY.ZIP", 1, "01-01-90", "off")}));
    EXPECT_EQ(slurp("DIRS/DIR2"), joined({DIRHEADING1, entry("MOVE.ZIP", 1, "01-01-90", "moved")}));
    EXPECT_EQ(slurp("changed.lst"), ran("D:\\DIRS\\DIR1 1\r\nD:\\DIRS\\DIR2 2\r\n"));
    auto after = snapshot();
    after.erase("DIRS/DIR1");
    after.erase("DIRS/DIR2");
    auto expected = files;
    expected.erase("DIRS/DIR1");
    expected.erase("DIRS/DIR2");
    EXPECT_EQ(after, expected);
    vclose(filer.linecount);
  }
}

// A "|" line typed under an entry becomes its secondary line and travels
// with it; a text line without "|" ends the chain.
TEST_F(Process, SecondaryLinesFollowTheirEntry) {
  mkfile("FILES1/MOVE.ZIP", "m");
  mkfile("FILES1/DEL.ZIP", "d");
  load({DIRHEADING1, entry("MOVE.ZIP", 1, "01-01-90", "moved"), "  | old secondary", "typed | here",
        "plain text", "  | stays as text", entry("DEL.ZIP", 1, "01-01-90", "deleted"), "  | gone too",
        "after"});
  // The editor turned line 3 into a "|" line.
  direditor.barfirst = 3;
  direditor.barlast = 3;
  edit(1, [](DirFileEntry& f) { f.dir = 2; });
  edit(6, [](DirFileEntry& f) { f.mark = MARK_DELETE; });
  ASSERT_EQ(run('Y'), 0);
  EXPECT_EQ(line(3).kind, LINE_SECONDARY);
  EXPECT_EQ(line(3).secondary.seq, 2);
  EXPECT_STREQ(line(3).secondary.parentname, "MOVE.ZIP");
  EXPECT_EQ(line(5).kind, LINE_TEXT);
  EXPECT_EQ(slurp("DIRS/DIR2"),
            joined({entry("MOVE.ZIP", 1, "01-01-90", "moved"), "  | old secondary", "typed | here"}));
  EXPECT_EQ(slurp("DIRS/DIR1"), joined({DIRHEADING1, "plain text", "  | stays as text", "after"}));
}

// Lines holding NUL bytes come back whole: moved to another listing, left
// in the rewritten one, and after an entry whose columns were edited.
TEST_F(Process, LinesWithNulBytesAreWrittenWhole) {
  std::string nul(1, '\0');
  const std::string moved = entry("MOVE.ZIP", 1, "01-01-90", "moved") + nul + "tail";
  const std::string second = "  | sec" + nul + "ond";
  load({DIRHEADING1, "text" + nul + "hidden", moved, second, entry("KEEP.ZIP", 1, "01-01-90", "kept") + nul + "end",
        "after"});
  edit(2, [](DirFileEntry& f) { f.dir = 2; });
  edit(4, [](DirFileEntry& f) { f.size = 9; });
  ASSERT_EQ(run('N'), 0);
  EXPECT_EQ(slurp("DIRS/DIR2"), joined({moved, second}));
  EXPECT_EQ(slurp("DIRS/DIR1"), joined({DIRHEADING1, "text" + nul + "hidden",
                                        entry("KEEP.ZIP", 9, "01-01-90", "kept") + nul + "end", "after"}));
}

// An entry appended to a DIR file always starts a line of its own, also
// when the file's last line has no line end.
TEST_F(Process, AppendedEntryStartsALineOfItsOwn) {
  const std::string OLD = entry("OLD.ZIP", 1, "01-01-90", "Already there");
  const std::string MOVED = entry("MOVE.ZIP", 1, "01-01-90", "moved") + "\r\n";
  struct Case {
    std::string before, after;
  } cases[] = {
      {OLD + "\r\n", OLD + "\r\n" + MOVED},
      {OLD, OLD + "\r\n" + MOVED},
      {OLD + "\x1A", OLD + "\r\n" + MOVED},
      {"", MOVED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    mkfile("DIRS/DIR2", c.before);
    load({entry("MOVE.ZIP", 1, "01-01-90", "moved")});
    edit(0, [](DirFileEntry& f) { f.dir = 2; });
    ASSERT_EQ(run('N'), 0);
    EXPECT_EQ(slurp("DIRS/DIR2"), c.after);
    vclose(filer.linecount);
  }
}

TEST_F(Process, RenameThenMoveIsUndoneToTheFirstName) {
  mkfile("DIRS/DIR2", "");
  mkfile("FILES1/A.ZIP", "a");
  load({entry("A.ZIP", 1, "01-01-90", "renamed and moved")});
  edit(0, [](DirFileEntry& f) { strcpy(f.name, "B.ZIP"), f.dir = 2; });
  const auto before = snapshot();
  ASSERT_EQ(run('Y'), 0);
  EXPECT_EQ(slurp("FILES2/B.ZIP"), "a");
  EXPECT_EQ(slurp("DIRS/DIR2"), joined({entry("B.ZIP", 1, "01-01-90", "renamed and moved")}));
  EXPECT_EQ(restorechanges(), 0);
  EXPECT_EQ(snapshot(), before);
}

// Moving into the DIR file being rewritten (another DIR number naming the
// same file) aborts the run, which is undone at once.
TEST_F(Process, MoveIntoTheRewrittenFileAbortsAndRestores) {
  mkfile("FILES1/MOVE.ZIP", "m");
  mkfile("FILES1/OLD.ZIP", "o");
  load({entry("OLD.ZIP", 1, "01-01-90", "renamed"), entry("MOVE.ZIP", 1, "01-01-90", "moved")});
  edit(0, [](DirFileEntry& f) { strcpy(f.name, "NEW.ZIP"); });
  edit(1, [](DirFileEntry& f) { f.dir = 3; });
  // Keys for the error boxes, then the pause after the summary.
  RUN_WITH_KEYS("ENTER ENTER ENTER SPACE SPACE SPACE", {
    const auto before = snapshot();
    EXPECT_EQ(run('Y'), -1);
    EXPECT_EQ(snapshot(), before);
  });
}

// The same through a symbolic link: the listing being rewritten stays held,
// so the move meets a sharing violation instead of going into text that the
// rewrite then replaces.
TEST_F(Process, MoveIntoTheRewrittenFileByALinkAbortsAndRestores) {
  writedirlst("DIRS/DIR.LST", {{"D:\\DIRS\\DIR1", "D:\\FILES1", "Games", 1},
                               {"D:\\DIRS\\DIR2", "D:\\FILES2", "Utilities", 2},
                               {"D:\\DIRS\\DIR1", "D:\\FILES1", "Games again", 1},
                               {"D:\\DIRS\\ALIAS", "D:\\FILES2", "Games by link", 1}});
  filer.dircount[1] = 4;
  ASSERT_EQ(::symlink("DIR1", (root + "/DIRS/ALIAS").c_str()), 0);
  mkfile("FILES1/MOVE.ZIP", "m");
  load({FOO, entry("MOVE.ZIP", 1, "01-01-90", "moved")});
  edit(1, [](DirFileEntry& f) { f.dir = 4; });
  RUN_WITH_KEYS("ENTER ENTER ENTER SPACE SPACE SPACE", {
    const auto before = snapshot();
    retry.retrylimit = 3;
    EXPECT_EQ(run('N'), -1);
    retry = RetrySettings{};
    EXPECT_EQ(snapshot(), before);
  });
}

// An aborted run ends with a pause, so that the reason and the restoring
// stay on the screen until the sysop has read them.
TEST_F(Process, AbortedRunPausesBeforeItEnds) {
  // One key for the look for Esc after the first line, one for the pause.
  RUN_WITH_KEYS("SPACE SPACE", {
    defaults.work.nonstop = 0;
    mkfile("FILES1/MOVE.ZIP", "m");
    mkfile("FILES1/OLD.ZIP", "o");
    load({entry("OLD.ZIP", 1, "01-01-90", "renamed"), entry("MOVE.ZIP", 1, "01-01-90", "moved")});
    edit(0, [](DirFileEntry& f) { strcpy(f.name, "NEW.ZIP"); });
    edit(1, [](DirFileEntry& f) { f.dir = 3; });
    EXPECT_EQ(run('Y'), -1);
    EXPECT_EQ(keywaiting(0), 0);
    bool shown = false;
    for (int row = 5; row <= 19; row++)
      shown = shown || uitest::text(2, row, 38) == "Unchanged : unable to move description";
    EXPECT_TRUE(shown);
    // Followed by what became of the run and where it is recorded.
    bool summary = false;
    for (int row = 5; row <= 19; row++)
      summary = summary || uitest::text(2, row, 52) == "Stopped; the run was undone as listed in changed.lst";
    EXPECT_TRUE(summary);
  });
}

// Names that reach outside their directory, and targets that cannot take the
// entry, leave the line and the file as they were.
TEST_F(Process, UnsafeNamesAndUnusableTargetsLeaveTheLine) {
  mkfile("S.ZIP", "keep");
  mkfile("FILES1/UP.ZIP", "u");
  mkfile("FILES1/OK.ZIP", "k");
  load({entry("..\\S.ZIP", 4, "01-01-90", "outside"), entry("OK.ZIP", 1, "01-01-90", "typed a path"),
        entry("UP.ZIP", 1, "01-01-90", "to a DIR without a file")});
  edit(0, [](DirFileEntry& f) { f.mark = MARK_DELETE; });
  edit(1, [](DirFileEntry& f) { strcpy(f.name, ".."); });
  edit(2, [](DirFileEntry& f) { f.conf = 2, f.dir = 9; });  // public upload DIR, no DIR text file
  const auto before = snapshot();
  ASSERT_EQ(run('Y'), 0);
  auto after = snapshot();
  EXPECT_EQ(after.at("DIRS/DIR1"), before.at("DIRS/DIR1"));
  after.erase("DIRS/DIR1");
  auto expected = before;
  expected.erase("DIRS/DIR1");
  EXPECT_EQ(after, expected);
  EXPECT_EQ(slurp("changed.lst"), ran("D:\\DIRS\\DIR1 1\r\n"));
  EXPECT_FALSE(safefilename("A/B"));
  EXPECT_FALSE(safefilename("C:X"));
  EXPECT_FALSE(safefilename("."));
  EXPECT_FALSE(safefilename("*.ZIP"));
  EXPECT_FALSE(safefilename("A?.ZIP"));
  EXPECT_TRUE(safefilename("..X"));
}

// A target DIR without a subdirectory: the file would go to the root
// directory, so the sysop is asked; anything but Y aborts the run.
TEST_F(Process, MoveToTheRootDirectoryIsAskedFirst) {
  snprintf(conferences[2].pubdirfile, sizeof conferences[2].pubdirfile, "D:\\C2\\UPLOAD");
  RUN_WITH_KEYS("ENTER SPACE", {
    mkfile("FILES1/UP.ZIP", "u");
    load({entry("UP.ZIP", 1, "01-01-90", "to the root")});
    edit(0, [](DirFileEntry& f) { f.conf = 2, f.dir = 2; });
    const auto before = snapshot();
    EXPECT_EQ(run('Y'), -1);
    EXPECT_EQ(snapshot(), before);
  });
  RUN_WITH_KEYS("\"y\" ENTER", {
    mkfile("FILES1/UP.ZIP", "u");
    load({entry("UP.ZIP", 1, "01-01-90", "to the root")});
    edit(0, [](DirFileEntry& f) { f.conf = 2, f.dir = 2; });
    EXPECT_EQ(run('Y'), 0);
    EXPECT_EQ(slurp("UP.ZIP"), "u");
    EXPECT_EQ(slurp("C2/UPLOAD"), joined({entry("UP.ZIP", 1, "01-01-90", "to the root")}));
  });
}

TEST_F(Process, LocateFileSearchesTheSubdirectoryThenTheDownloadPaths) {
  mkfile("DL/FAR.ZIP", "f");
  mkfile("FILES1/NEAR.ZIP", "n");
  mkfile("HERE.ZIP", "h");
  mkfile("DLPATH.LST", "\r\nD:\\DL  \r\n");
  EXPECT_EQ(locatefile('A', "D:\\FILES1", "D:\\DLPATH.LST", "NEAR.ZIP"), 1);
  EXPECT_STREQ(process.foundpath, "D:\\FILES1\\NEAR.ZIP");
  EXPECT_EQ(locatefile('A', "D:\\FILES1", "D:\\DLPATH.LST", "FAR.ZIP"), 1);
  EXPECT_STREQ(process.foundpath, "D:\\DL\\FAR.ZIP");
  EXPECT_EQ(locatefile('Y', "D:\\FILES1", "D:\\DLPATH.LST", "FAR.ZIP"), 0);
  // Neither a missing subdirectory nor a blank line means the current one.
  EXPECT_EQ(locatefile('A', "", "D:\\DLPATH.LST", "HERE.ZIP"), 0);
  EXPECT_EQ(locatefile('A', "D:\\FILES1", "D:\\NOLIST.LST", "FAR.ZIP"), 0);
}

// The off-line directory: no DIR file is written, and a file moved back
// to its DIR replaces the 0-byte file it left there.
TEST_F(Process, OfflineFilesComeBackOnLine) {
  mkfile("DIRS/DIR2", "");
  mkfile("OFF/BACK.ZIP", "back");
  mkfile("FILES2/BACK.ZIP", "");
  mkfile("OFF/STAY.ZIP", "stay");
  vopen(50, sizeof(DirLine));
  filer.linecount = 0;
  ASSERT_EQ(addunlisted("D:\\OFF\\", OFFLINE_CONF, 0), 0);
  ASSERT_EQ(filer.linecount, 2u);
  for (uint32_t i = 0; i < 2; i++)
    edit(i, [](DirFileEntry& f) {
      snprintf(f.description, sizeof f.description, "%s", "described");
      if (strcmp(f.name, "BACK.ZIP") == 0) f.conf = 1, f.dir = 2;
    });
  ASSERT_EQ(run('Y', PROCESS_OFFLINE), 0);
  EXPECT_EQ(slurp("FILES2/BACK.ZIP"), "back");
  EXPECT_FALSE(exists("OFF/BACK.ZIP"));
  EXPECT_EQ(slurp("OFF/STAY.ZIP"), "stay");
  EXPECT_EQ(slurp("DIRS/DIR2").substr(0, 8), "BACK.ZIP");
  EXPECT_EQ(slurp("changed.lst"), ran("== D:\\OFF\\BACK.ZIP to D:\\FILES2\\BACK.ZIP\r\nD:\\DIRS\\DIR2 2\r\n"));
}

// An unlisted disk file the sysop left without a description stays out.
TEST_F(Process, UndescribedUnlistedFilesStayOut) {
  mkfile("FILES1/NEW.ZIP", "n");
  load({DIRHEADING1});
  ASSERT_EQ(addunlisted("D:\\FILES1", 1, 1), 0);
  ASSERT_EQ(run('Y'), 0);
  EXPECT_EQ(slurp("DIRS/DIR1"), joined({DIRHEADING1}));
}

// A node still reading the DIR file keeps it from being deleted; once it
// lets go (while the retry dialogue waits) the rewrite starts from an empty
// file, so no tail of the old listing stays behind.
int heldhandle = -1;
void releasehold() {
  if (heldhandle >= 0) dos::close(heldhandle);
  heldhandle = -1;
}

TEST_F(Process, RewriteOfAFileANodeHeldLeavesNoOldTail) {
  load({FOO, BAR});
  edit(1, [](DirFileEntry& f) { f.mark = MARK_DELETE; });
  heldhandle = dos::open("D:\\DIRS\\DIR1", OPEN_READ | SH_DENYNONE);
  ASSERT_GE(heldhandle, 0);
  errordialogdrawn = releasehold;
  EXPECT_EQ(run('N'), 0);
  errordialogdrawn = nullptr;
  releasehold();
  EXPECT_EQ(slurp("DIRS/DIR1"), joined({FOO}));
}

TEST_F(Process, EscDuringProcessingRestoresAtOnce) {
  RUN_WITH_KEYS("ESC SPACE", {
    mkfile("FILES1/OLD.ZIP", "o");
    load({entry("OLD.ZIP", 1, "01-01-90", "renamed"), FOO});
    edit(0, [](DirFileEntry& f) { strcpy(f.name, "NEW.ZIP"); });
    const auto before = snapshot();
    EXPECT_EQ(run('Y'), -1);
    EXPECT_EQ(snapshot(), before);
  });
}

TEST_F(Process, ScreenAsksThreeQuestions) {
  RUN_WITH_KEYS("\"n\" ENTER \"y\" ENTER \"n\" ENTER", {
    load({FOO});
    defaults.work.performoperation = 'Y';
    defaults.work.colorize = 1;
    DirEntry e = dir1;
    EXPECT_EQ(processmarked(e, "", 1, 1, PROCESS_NORMAL), 0);
    EXPECT_EQ(process.opchoice, 'N');
    EXPECT_EQ(dupchoice, 'Y');
    EXPECT_EQ(defaults.work.colorize, 0);
    EXPECT_EQ(uitest::text(2, 3, 10), "Processing");
    EXPECT_EQ(slurp("changed.lst"), ran("D:\\DIRS\\DIR1 1\r\n"));
  });
  // Esc at the first question: nothing is processed.
  RUN_WITH_KEYS("ESC", {
    std::remove("changed.lst");
    load({FOO});
    DirEntry e = dir1;
    EXPECT_EQ(processmarked(e, "", 1, 1, PROCESS_NORMAL), 0);
    EXPECT_FALSE(exists("changed.lst"));
  });
}

TEST_F(Process, DeletionAsksOnceForAllFiles) {
  // A key for the look for Esc after each line, then the answer.
  RUN_WITH_KEYS("SPACE SPACE \"y\" ENTER", {
    defaults.work.deletefromdisk = 'N';
    mkfile("FILES1/A.ZIP", "a");
    mkfile("FILES1/B.ZIP", "b");
    load({entry("A.ZIP", 1, "01-01-90", "a"), entry("B.ZIP", 1, "01-01-90", "b")});
    edit(0, [](DirFileEntry& f) { f.mark = MARK_DELETE; });
    edit(1, [](DirFileEntry& f) { f.mark = MARK_DELETE; });
    EXPECT_EQ(run('Y'), 0);
    EXPECT_FALSE(exists("FILES1/A.ZIP"));
    EXPECT_FALSE(exists("FILES1/B.ZIP"));
  });
}

// A node holds the file: the rename is refused, the copy made in its place
// cannot be followed by removing the source, so nothing moves: the copy goes
// again, the entry stays, the log says why.
TEST_F(Process, AMoveWhoseSourceStaysIsNoMove) {
  mkfile("FILES1/MOVE.ZIP", "m");
  mkfile("FILES1/OLD.ZIP", "o");
  const std::vector<std::string> lines = {entry("MOVE.ZIP", 1, "01-01-90", "moved"),
                                          entry("OLD.ZIP", 1, "01-01-90", "renamed")};
  load(lines);
  edit(0, [](DirFileEntry& f) { f.dir = 2; });
  edit(1, [](DirFileEntry& f) { strcpy(f.name, "NEW.ZIP"); });
  int h1 = dos::open("D:\\FILES1\\MOVE.ZIP", OPEN_READ | SH_DENYNONE);
  int h2 = dos::open("D:\\FILES1\\OLD.ZIP", OPEN_READ | SH_DENYNONE);
  ASSERT_GE(h1, 0);
  ASSERT_GE(h2, 0);
  const auto before = snapshot();
  EXPECT_EQ(run('Y'), 0);
  dos::close(h1);
  dos::close(h2);
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(exists("FILES2/MOVE.ZIP"));
  EXPECT_FALSE(exists("FILES1/NEW.ZIP"));
  bool why = false;
  for (int row = 5; row <= 19; row++)
    why = why || uitest::text(2, row, 70).find("Unchanged : D:\\FILES1\\MOVE.ZIP is in use") == 0;
  EXPECT_TRUE(why);
}

// Re-dating never goes through a symbolic link to a file outside the board.
TEST_F(Process, RedatingRefusesASymbolicLink) {
  mkfile("OUTSIDE.ZIP", "o");
  ASSERT_EQ(::symlink((root + "/OUTSIDE.ZIP").c_str(), (root + "/FILES1/LINK.ZIP").c_str()), 0);
  const time_t outside = mtime("OUTSIDE.ZIP");
  load({entry("LINK.ZIP", 1, "01-01-90", "a link")});
  edit(0, [](DirFileEntry& f) { f.date = parsedirdate("03-04-95"); });
  EXPECT_EQ(run('Y'), 0);
  EXPECT_EQ(mtime("OUTSIDE.ZIP"), outside);
}

}  // namespace
