/*
 * Runs printconfiguration on a test board and checks the captured report. It covers masked
 * passwords, fields in the format of their kind, each file printed once, and held or non-regular
 * files skipped. It also checks control bytes shown as dots and every kind of file cut at
 * PRINTLIMIT. The ConfPrint fixture adds print, which captures the whole printout, and count,
 * which counts matches of a substring.
 */
#include "diag/confprint.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "config/listfiles.h"
#include "diag/diagtesting.h"

namespace {

class ConfPrint : public DiagBoard {
 protected:
  std::string print() {
    return capture([] { printconfiguration(); });
  }
  int count(const std::string& text, const std::string& part) {
    int n = 0;
    // Searching again from one past each match counts overlapping matches: a run of 65537 x's
    // would hold 65536 x's twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
  }
};

TEST_F(ConfPrint, NoPasswordReachesTheReport) {
  set(mainconfig.localpassword, "LOCALPW77");
  set(mainconfig.pwrdfile, "PWRD");
  set(mainconfig.conftable[0].doorslist, "DOORS.LST");
  // The second line has an empty password field, which the masking leaves empty.
  mkfile("PWRD", "PWRDPW11,10,30,200\r\n,20,45,400\r\nOTHERPW22,30\r\n");
  mkfile("DOORS.LST", "GAME,DOORPW33,10\r\nCHAT,,20\r\n");
  mkfile("GAME", "CD \\DOORS\r\n");
  std::string r = print();
  for (const char* secret : {"LOCALPW77", "PWRDPW11", "OTHERPW22", "DOORPW33"})
    EXPECT_FALSE(contains(r, secret)) << secret;
  // A secret field prints a fixed phrase in its section's 26-column label width.
  EXPECT_TRUE(contains(r, "Local Logon Password      : Not printed for security reasons\r\n"));
  EXPECT_TRUE(contains(r, "********,10,30,200\r\n,20,45,400\r\n********,30\r\n"));
  EXPECT_TRUE(contains(r, "GAME,********,10\r\nCHAT,,20\r\n"));
  // The door named in the listing is printed under its own heading.
  EXPECT_TRUE(contains(r, "\r\nGAME:\r\n-----\r\nCD \\DOORS\r\n"));
}

TEST_F(ConfPrint, FieldsInTheFormatOfTheirKind) {
  set(mainconfig.sysopname, "SYSOP");
  set(mainconfig.fkeys[0], "Hello");
  // One value of each kind: a word over three digits, a flag, a long and two fields of entry 0.
  mainconfig.openingbaud = 38400;
  mainconfig.network = 1;
  mainconfig.minfreespace = 2048;
  mainconfig.conftable[0].privuploads = 1;
  mainconfig.conftable[0].msgblocks = 8;
  std::string r = print();
  for (const char* line : {
           "Sysop's Display Name      : SYSOP\r\n",
           "Use Real Name             : N\r\n",
           "Location of Help Files                : (blank)\r\n",
           "Opening Baud Rate (300-38400) : 38400\r\n",
           "Running Under a Network          : Y\r\n",
           "Node Number if on a Network      :   0\r\n",
           "F-Key #1       : Hello\r\n",
           "F-Key #10      : (blank)\r\n",
           "                          : M123456789012345678901234567890123456789\r\n",
           "Stop Upload's when Free Space is less than (K): 2048\r\n",
           "\r\nUser Levels:\r\n------------\r\nA) Abandon Conference   :   0\r\n",
           "Make all Uploads  Private          : Y\r\n",
           "Number of Message Blocks           :   8\r\n",
           "\r\nNo Conferences Defined\r\n",
           "\r\n\r\nMain Board Configuration Files\r\n==============================\r\n",
       })
    EXPECT_TRUE(contains(r, line)) << line;
}

TEST_F(ConfPrint, EachFilePrintedOnceAndBlankOrMissingOnesSaid) {
  // Both conferences name the same list in different case.
  conferences(2);
  set(mainconfig.conftable[1].confname, "First");
  set(mainconfig.conftable[2].confname, "Second");
  set(mainconfig.conftable[1].dirlist, "dir.lst");
  set(mainconfig.conftable[2].dirlist, "DIR.LST");
  set(mainconfig.conftable[2].dlpathlist, "NOPE.LST");
  uint8_t raw[DIRLISTRECSIZE];
  // One packed record; the printout pads the name and path to 30 columns each.
  packdirlist(DirListRecord{"D:\\DIR1", "D:\\FILES\\", "Utilities", 2}, raw);
  mkfile("DIR.LST", std::string(reinterpret_cast<char*>(raw), sizeof raw));
  std::string r = print();
  EXPECT_TRUE(contains(r, "\r\nDIR.LST:\r\n--------\r\nD:\\DIR1" + std::string(24, ' ') + "D:\\FILES\\" +
                              std::string(22, ' ') + "2 Utilities\r\n"));
  // The second mention names the conference where the first print happened.
  EXPECT_TRUE(contains(r, "\r\nDIR.LST was printed already in (1) First\r\n"));
  EXPECT_TRUE(contains(r, "\r\n(BLT LIST FILE is blank)\r\n"));
  EXPECT_TRUE(contains(r, "\r\nNOPE.LST is missing!\r\n"));
  EXPECT_TRUE(contains(r, "2) Second Conference Configuration Files:\r\n=========================================\r\n"));
}

TEST_F(ConfPrint, AFileANodeHoldsIsNotWaitedFor) {
  set(mainconfig.conftable[0].bltlist, "BLT.LST");
  mkfile("BLT.LST", std::string(30, 'A'));
  // While this handle holds the file, the probe open fails at once. The file is reported missing,
  // and no retry abort is recorded.
  int held = dos::open("BLT.LST", 0x12);  // deny all, as a node's exclusive open
  ASSERT_GE(held, 0);
  std::string r = print();
  dos::close(held);
  EXPECT_TRUE(contains(r, "\r\nBLT.LST is missing!\r\n"));
  EXPECT_EQ(retry.retryabort, 0);
}

TEST_F(ConfPrint, ListRecordsStayWithinTheirFields) {
  set(mainconfig.conftable[0].bltlist, "BLT.LST");
  set(mainconfig.conftable[0].scriptslist, "SCRIPT.LST");
  // No NUL and no blank anywhere: a reader past the field would run on.
  mkfile("BLT.LST", std::string(30, 'A') + std::string(29, 'B') + "\x1a");
  // 90 bytes are one full 60-byte record, then 30 bytes printed alone.
  mkfile("SCRIPT.LST", std::string(30, 'Q') + std::string(30, 'R') + std::string(30, 'S'));
  std::string r = print();
  EXPECT_TRUE(contains(r, "\r\n" + std::string(30, 'A') + "\r\n" + std::string(29, 'B') + "\r\n\r\n"));
  EXPECT_TRUE(contains(r, std::string(30, 'Q') + "  " + std::string(30, 'R') + "\r\n" + std::string(30, 'S') +
                              "\r\n\r\n"));
}

TEST_F(ConfPrint, TextFilesAreCleanedAndCut) {
  set(mainconfig.fsecfile, "FSEC");
  set(mainconfig.upsecfile, "BIG");
  mkfile("FSEC", std::string("C:\\FILES\\\t10\r\n\x01\x1b[2J\x7f\x82\r\n\x1a\x1a", 24));
  mkfile("BIG", std::string(70000, 'x'));
  std::string r = print();
  // Control bytes show as dots, while tab, CR LF and the byte 0x82 pass. The end-of-file mark is
  // not printed.
  EXPECT_TRUE(contains(r, "\r\nFSEC:\r\n-----\r\nC:\\FILES\\\t10\r\n..[2J.\x82\r\n\r\n"));
  // 70000 bytes exceed the limit: exactly one run of 65536 x's prints, then the note.
  EXPECT_EQ(count(r, std::string(65536, 'x')), 1);
  EXPECT_FALSE(contains(r, std::string(65537, 'x')));
  EXPECT_TRUE(contains(r, "(BIG is longer than 65536 bytes; the rest is not printed)"));
}

TEST_F(ConfPrint, AFileBeyondTheTableIsPrintedAgain) {
  conferences(1);
  set(mainconfig.conftable[0].doorslist, "DOORS.LST");
  set(mainconfig.conftable[1].doorslist, "MORE.LST");
  std::string doors;
  // 151 doors plus the listing would need 152 entries in the 150-entry table.
  for (int i = 1; i <= 151; i++) {
    std::string name = "DOOR" + std::to_string(i);
    doors += name + ",,10\r\n";
    mkfile(name, "run " + name + "\r\n");
  }
  mkfile("DOORS.LST", doors);
  mkfile("MORE.LST", "DOOR2,,10\r\nDOOR151,,10\r\n");
  std::string r = print();
  // The listing and 149 doors fill the table: DOOR150 and DOOR151 are
  // printed but not remembered.
  EXPECT_TRUE(contains(r, "DOOR2 was printed already in (0) Main Board"));
  // DOOR151 prints under both listings because it was never recorded, while DOOR2 was.
  EXPECT_EQ(count(r, "\r\nDOOR151:\r\n"), 2);
}

// The masking reads lines as every other reader does: a lone CR ends a line
// as CR LF and LF do, and so does the end of the file.
TEST_F(ConfPrint, PasswordsAreMaskedWhateverTheLineEnds) {
  conferences(1);
  set(mainconfig.pwrdfile, "PWRD");
  set(mainconfig.conftable[0].doorslist, "DOORS.LST");
  set(mainconfig.conftable[1].doorslist, "CR.LST");
  std::string pwrd;
  const char* ends[] = {"\r", "\n", "\r\n", "\r"};
  // Lines end in CR, LF, CR LF and CR in turn, and the last line has no end at all.
  for (int i = 0; i < 50; i++) pwrd += "SECRET" + std::to_string(100 + i) + ",10,30" + ends[i % 4];
  pwrd += "LASTPW999,20";  // no line end at all
  mkfile("PWRD", pwrd);
  mkfile("DOORS.LST", "GAME,DOORPW1,10\rCHAT,DOORPW2,20\rTRIV,DOORPW3,30");
  // POKER has no third field, but its second field is still masked.
  mkfile("CR.LST", "GAME,DOORPW4,10\n\rPOKER,DOORPW5\r");
  std::string r = print();
  EXPECT_FALSE(contains(r, "SECRET"));
  for (const char* secret : {"LASTPW999", "DOORPW1", "DOORPW2", "DOORPW3", "DOORPW4", "DOORPW5"})
    EXPECT_FALSE(contains(r, secret)) << secret;
  // All 50 lines come out masked and ended with CR LF, whatever end they had.
  EXPECT_EQ(count(r, "********,10,30\r\n"), 50);
  EXPECT_TRUE(contains(r, "********,20\r\n"));
  EXPECT_TRUE(contains(r, "GAME,********,10\r\nCHAT,********,20\r\nTRIV,********,30\r\n"));
  EXPECT_TRUE(contains(r, "POKER,********\r\n"));
}

// A doors listing line of any length is one door: the rest of a long line
// never reads as a door of its own.
TEST_F(ConfPrint, LongDoorLinesNameOneDoor) {
  set(mainconfig.conftable[0].doorslist, "DOORS.LST");
  // 300 x's make the line long. If the tail after them were read as a line of its own, HIDDEN or
  // an upper-cased XXX run would appear.
  mkfile("DOORS.LST", "GAME,PW," + std::string(300, 'x') + ",HIDDEN,10\rCHAT,,20\r");
  mkfile("GAME", "game\r\n");
  std::string r = print();
  // CHAT has no file, so it is reported missing right after GAME's file.
  EXPECT_TRUE(contains(r, "\r\nDOOR FILES:\r\n-----------\r\n\r\nGAME:\r\n-----\r\ngame\r\n\r\nCHAT is missing!\r\n"));
  EXPECT_FALSE(contains(r, "XXX"));
}

// Names from quorvex.dat and the conference file go into the report with
// their control bytes shown as ".".
TEST_F(ConfPrint, ControlBytesOfConfigurationFieldsAreShownAsDots) {
  conferences(1);
  set(mainconfig.sysopname, "SYS\x1b[2JOP");
  set(mainconfig.boardname, "The\x1b[5mBest\x1b\\ BBS");
  set(mainconfig.conftable[1].confname, "Red\x1b[31m\x07Room");
  set(mainconfig.conftable[1].dirlist, "D\x1b" "IR.LST");
  std::string r = print();
  // No escape or bell byte may survive anywhere in the report.
  EXPECT_EQ(r.find_first_of("\x1b\x07"), std::string::npos);
  EXPECT_TRUE(contains(r, "Sysop's Display Name      : SYS.[2JOP\r\n"));
  EXPECT_TRUE(contains(r, ": The.[5mBest.\\ BBS\r\n"));
  EXPECT_TRUE(contains(r, "1) Red.[31m.Room Conference Configuration Files:"));
  EXPECT_TRUE(contains(r, "D.IR.LST is missing!"));
}

// Only regular files are opened: a pipe would wait for a writer for ever and
// /dev/zero would fill the disk. Record files are cut like text files.
TEST_F(ConfPrint, OnlyRegularFilesAreReadAndEveryFileIsCut) {
  conferences(2);
  set(mainconfig.conftable[0].dirlist, "ZERO.LST");
  set(mainconfig.conftable[0].bltlist, "PIPE.LST");
  set(mainconfig.conftable[0].scriptslist, "FOLDER");
  set(mainconfig.conftable[1].dirlist, "BIG.LST");
  set(mainconfig.conftable[1].bltlist, "BIGBLT.LST");
  set(mainconfig.conftable[2].scriptslist, "BIGSCR.LST");
  // A link to /dev/zero, a FIFO and a folder: each must be refused before it is read.
  ASSERT_EQ(::symlink("/dev/zero", (root + "/ZERO.LST").c_str()), 0);
  ASSERT_EQ(::mkfifo((root + "/PIPE.LST").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((root + "/FOLDER").c_str(), 0700), 0);
  uint8_t raw[DIRLISTRECSIZE];
  packdirlist(DirListRecord{"D:\\DIR1", "D:\\FILES\\", "Utilities", 2}, raw);
  std::string big;
  for (int i = 0; i < 1000; i++) big.append(reinterpret_cast<char*>(raw), sizeof raw);
  mkfile("BIG.LST", big);
  mkfile("BIGBLT.LST", std::string(30 * 3000, 'B'));
  mkfile("BIGSCR.LST", std::string(60 * 2000, 'S'));
  std::string r = print();
  for (const char* name : {"ZERO.LST", "PIPE.LST", "FOLDER"})
    EXPECT_TRUE(contains(r, std::string("\r\n") + name + " is not a regular file (a device, pipe or folder); not printed\r\n"))
        << name;
  // The refused files set exit code 1, which the code does only in an unattended run.
  EXPECT_EQ(diag.exitcode, 1);
  // The record that reaches the limit is still printed. With 30-byte BLT records, 2184 records are
  // 65520 bytes, and the 2185th reaches 65550, hence 65536/30 + 1. The same holds for 60-byte
  // script records: 1092 + 1.
  EXPECT_EQ(count(r, "2 Utilities\r\n"), 65536 / DIRLISTRECSIZE + 1);
  EXPECT_EQ(count(r, std::string(30, 'B') + "\r\n"), 65536 / 30 + 1);
  EXPECT_EQ(count(r, std::string(30, 'S') + "  "), 65536 / 60 + 1);
  for (const char* name : {"BIG.LST", "BIGBLT.LST", "BIGSCR.LST"})
    EXPECT_TRUE(contains(r, std::string("(") + name + " is longer than 65536 bytes; the rest is not printed)")) << name;
  // The whole report stays small, so nothing was read from /dev/zero or the pipe.
  EXPECT_LT(r.size(), 400000u);
}

}  // namespace
