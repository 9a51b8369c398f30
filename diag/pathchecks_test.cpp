/*
 * These tests run the file, path and protocol checks on a scratch drive D: that is also the
 * current directory. Each test builds its files and folders, runs one check through capture, and
 * compares the exact report text, padding and CRLFs included. The board starts with only the main
 * board's conference entry, and every field is empty unless a test sets it.
 */
#include "diag/pathchecks.h"

#include <string>

#include "config/dlpathtesting.h"
#include "diag/diagtesting.h"

namespace {

class PathChecks : public DiagBoard {};

// These cases cover trimming ("  GONE  " is reported as GONE), each advice text, a directory where
// a file was expected, and a blank name shown by its label.
TEST_F(PathChecks, FileChecks) {
  mkfile("HERE", "x");
  mkfile("HEREG", "x");
  mkdirs("ADIR");
  struct Case {
    const char* name;
    int advice;
    const char* label;
    const char* line;
  } cases[] = {
      {"HERE", ADVICE_CREATE, "X", "HERE                          exists\r\n"},
      {"  GONE  ", ADVICE_CREATE, "X", "GONE                          is missing, must create it or copy it from disk\r\n"},
      {"GONE", ADVICE_SYSTEM, "X", "GONE                          is missing, system will create it if/when needed\r\n"},
      {"ADIR", ADVICE_OPTIONAL, "X", "ADIR                          is a DIRECTORY!  Expected to find a file instead!\r\n"},
      {"", ADVICE_OPTIONAL, "WELCOME", "(WELCOME is blank)            create it if desired\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(capture([&] { checkfile(c.name, c.advice, c.label); }), c.line) << c.name;
}

TEST_F(PathChecks, FullPaths) {
  mkdirs("QVX");
  // With D:\QVX current, relative inputs resolve under it. "\" and "D:\" both give the root, and
  // ".." and "." are resolved away.
  ASSERT_EQ(dos::chdir("D:\\QVX"), 0);
  struct Case {
    const char* path;
    const char* full;
  } cases[] = {
      {"UPLOAD", "D:\\QVX\\UPLOAD"},          {"upload\\", "D:\\QVX\\UPLOAD\\"},
      {"\\FILES\\..\\X\\.\\Y", "D:\\X\\Y"},  {"D:\\", "D:\\"},
      {"\\", "D:\\"},                          {"D:SUB", "D:\\QVX\\SUB"},
  };
  for (const Case& c : cases) EXPECT_EQ(fulldospath(c.path), c.full) << c.path;
}

// "D:\UP\" prints without its trailing backslash. The drive root exists although it is only a
// root. "\UP" exists but still draws the drive note, and a blank path prints an empty, padded
// name.
TEST_F(PathChecks, DirectoryChecks) {
  mkdirs("UP");
  mkfile("AFILE", "x");
  struct Case {
    const char* label;
    const char* path;
    const char* text;
  } cases[] = {
      {"Help", "D:\\UP\\", "D:\\UP                         (Help          ) exists\r\n"},
      {"Help", "D:\\AFILE", "D:\\AFILE                      (Help          ) ERROR found a file instead!\r\n"},
      {"Download", "D:\\NOPE", "D:\\NOPE                       (Download      ) ERROR must be created!\r\n"},
      {"Download", "D:\\", "D:\\                           (Download      ) exists\r\n"},
      {"Upload", "D:\\UP", "D:\\UP                         (Upload        ) exists\r\n"},
      {"Upload", "\\UP",
       "D:\\UP                         (Upload        ) exists\r\n"
       "NOTE: a DRIVE specifier is required for Quorvex to check the free space\r\n"
       "on the upload drive.  Example:  C:\\QVX\\UPLOAD instead of \\QVX\\UPLOAD\r\n"},
      {"Chat Files", "", "                              (Chat Files    ) No path defined\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(capture([&] { checkdirectory(c.label, c.path); }), c.text) << c.path;
}

// In this list the ",20" line is skipped and "d:\files\" is upper-cased and keeps its backslash.
// "D:" and "Q:\" take the drive-root branch, and Q: is expected not to be a valid drive here.
TEST_F(PathChecks, PathListFile) {
  mkdirs("FILES");
  mkfile("AFILE", "x");
  mkfile("FSEC", "d:\\files\\,10,\r\n,20\r\nD:\\GONE\\,10\r\nD:\\AFILE,5\r\nD:,10\r\nQ:\\,10\r\n");
  EXPECT_EQ(capture([] { checkpathlist("FSEC"); }),
            "\r\nChecking for existence of paths in FSEC:\r\n"
            "Path: D:\\FILES\\             exists\r\n"
            "Path: D:\\GONE\\              does not exist!\r\n"
            "Path: D:\\AFILE              ERROR found a file instead of a path!\r\n"
            "Path: D:                    exists\r\n"
            "Path: Q:\\                   does not exist!\r\n"
            "\r\n");
  // A list that cannot be opened writes nothing, not even its heading.
  EXPECT_EQ(capture([] { checkpathlist("NOFSEC"); }), "");
  // A line of any length is one path, and a lone CR ends a line.
  mkfile("USEC", "D:\\FILES,10," + std::string(300, 'x') + ",D:\\GONE\rD:\\AFILE,5");
  // Only the first field of each line matters, so the 300-character field and the later "D:\GONE"
  // on that line are never checked. The lone CR starts the next line.
  EXPECT_EQ(capture([] { checkpathlist("USEC"); }),
            "\r\nChecking for existence of paths in USEC:\r\n"
            "Path: D:\\FILES              exists\r\n"
            "Path: D:\\AFILE              ERROR found a file instead of a path!\r\n"
            "\r\n");
}

TEST_F(PathChecks, Protocols) {
  set(mainconfig.protocolfile, "QVXPROT.DAT");
  // With the protocol file absent, only the heading and the error are written.
  EXPECT_EQ(capture([] { checkprotocols(); }),
            "\r\nChecking the parameters inside QVXPROT.DAT: -- ERROR, file is missing!\r\n");
  mkfile("QVXPROT.DAT", "x,I,Xmodem\r\nZ,I,Zmodem\r\nZ,S,Zmodem (DSZ)\r\nG,D,Ymodem-G\r\nK,Q,Kermit\r\n");
  mkfile("QVXSZ.BAT", "dsz");
  // Lower-case x is a valid internal, and Z is not one. Z with S finds only its send file. G with
  // D finds neither, and type Q is rejected.
  EXPECT_EQ(capture([] { checkprotocols(); }),
            "\r\nChecking the parameters inside QVXPROT.DAT:\r\n"
            "Letter: x,  Internal or Shell: I - okay\r\n"
            "Letter: Z,  Internal or Shell: I - ERROR, valid internals are A,X,C,O,F,N\r\n"
            "Letter: Z,  Internal or Shell: S - QVXSZ.BAT (exists)  , QVXRZ.BAT (missing!)\r\n"
            "Letter: G,  Internal or Shell: D - QVXSG.BAT (missing!), QVXRG.BAT (missing!)\r\n"
            "Letter: K,  Internal or Shell: Q - ERROR, invalid type must be I, S or D!\r\n"
            "\r\n");
}

// The message file makes the main board live. Each host folder's parents are created before the
// folder itself, so every listed path should exist.
TEST_F(PathChecks, EachDownloadPathLineIsOneWholeFolder) {
  set(mainconfig.conftable[0].msgsfile, "MSGS0");
  set(mainconfig.conftable[0].dlpathlist, "DLPATH.LST");
  mkfile("MSGS0", "");
  mkfile("DLPATH.LST", dlpathtest::listtext());
  for (const std::string& folder : dlpathtest::hostfolders()) {
    for (size_t at = folder.find('/'); at != std::string::npos; at = folder.find('/', at + 1))
      mkdirs(folder.substr(0, at));
    mkdirs(folder);
  }
  std::string r = capture([] { checkfilesandpaths(); });
  // The section is cut out from just after its heading line up to, and including, the first line
  // followed by a blank line.
  std::string paths = r.substr(r.find("Main Board Download Paths:\r\n"));
  paths = paths.substr(paths.find("\r\n") + 2);
  paths = paths.substr(0, paths.find("\r\n\r\n") + 2);
  std::string want;
  for (const std::string& folder : dlpathtest::hostfolders()) {
    std::string path = dlpathtest::dospath(folder);
    // Paths are padded to the 30 columns of %-30s. Longer ones stay as they are, as in
    // checkdirectory.
    if (path.size() < 30) path.resize(30, ' ');
    want += path + "(Download      ) exists\r\n";
  }
  EXPECT_EQ(paths, want);
}

// Conference 2 has no message file on disk. It still gets its file list, but no upload, download
// or block lines, while conference 1 is checked in full.
TEST_F(PathChecks, ConferencesWithoutMessagesGetNoPathLines) {
  conferences(2);
  set(mainconfig.conftable[1].confname, "Alive");
  set(mainconfig.conftable[2].confname, "Gone");
  set(mainconfig.conftable[1].msgsfile, "MSGS1");
  set(mainconfig.conftable[2].msgsfile, "MSGS2");
  set(mainconfig.conftable[1].pubuploaddir, "D:\\UP1");
  set(mainconfig.conftable[2].pubuploaddir, "D:\\UP2");
  set(mainconfig.conftable[1].dlpathlist, "DL1");
  set(mainconfig.conftable[2].dlpathlist, "DL2");
  set(mainconfig.viewbatch, "VIEW.BAT");
  mainconfig.conftable[1].msgblocks = 33;
  mainconfig.conftable[2].msgblocks = 0;
  mkfile("MSGS1", "");
  // Blanks around the listed path are trimmed, so it is checked and printed as D:\DL1.
  mkfile("DL1", "  D:\\DL1  \r\n");
  mkfile("DL2", "D:\\DL2\r\n");
  mkdirs("DL1");
  std::string r = capture([] { checkfilesandpaths(); });
  EXPECT_FALSE(contains(r, "View Batch Filename is EMPTY!"));
  EXPECT_TRUE(contains(r, "View Extension is EMPTY!\r\n\r\n"));
  EXPECT_TRUE(contains(r, "\r\n\r\n2) Gone Conference Files:\r\nMSGS2 "));
  EXPECT_TRUE(contains(r, "\r\n1) Alive Conference Upload Path:\r\nD:\\UP1 "));
  EXPECT_TRUE(contains(r, "\r\n1) Alive Conference Download Paths:\r\nD:\\DL1 "));
  EXPECT_TRUE(contains(r, "ERROR: Alive conference message blocks = 33, must be from 1 to 32!\r\n\r\n"));
  EXPECT_FALSE(contains(r, "UP2"));
  EXPECT_FALSE(contains(r, "D:\\DL2 "));
  EXPECT_FALSE(contains(r, "Gone conference message blocks"));
  // The main board's message file is missing too: no upload lines for it.
  EXPECT_FALSE(contains(r, "Main Board Upload Path"));
}

// A blank welcome name gives two blank lines. NEWUSER exists but its graphics version does not.
// Node 3 on a network gives CALLERS3, and with no active event, EVENT.SYS only draws the optional
// advice.
TEST_F(PathChecks, GraphicsVersionsAndNodeCallers) {
  set(mainconfig.welcomefile, "");
  set(mainconfig.newuserfile, "NEWUSER");
  set(mainconfig.callersfile, "CALLERS");
  mainconfig.network = 1;
  mainconfig.nodenumber = 3;
  mkfile("NEWUSER", "");
  std::string r = capture([] { checkfilesandpaths(); });
  EXPECT_TRUE(contains(r, "(WELCOME is blank)            create it if desired\r\n"
                          "(WELCOMEG is blank)           create it if desired\r\n"));
  EXPECT_TRUE(contains(r, "NEWUSER                       exists\r\n"
                          "NEWUSERG                      is missing, create it if desired\r\n"));
  EXPECT_TRUE(contains(r, "CALLERS3                      is missing, system will create it if/when needed\r\n"));
  EXPECT_TRUE(contains(r, "EVENT.SYS                     is missing, create it if desired\r\n"));
}

}  // namespace
