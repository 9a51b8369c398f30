/*
 * Tests the configuration reader end to end: each test writes quorvex.dat and CNAMES with the real
 * writers, reads them back through readconfig and compares fields or whole records. The fixture
 * gives every test a fresh temporary folder as its working directory, with a cleared mainconfig
 * and default retry settings, and restores the folder and the askconffile hook afterwards. Runs
 * that end the program go through inchild, which forks, captures standard output and reports the
 * exit code. Several tests swap askconffile for a lambda that answers the conference file dialogue
 * without a keyboard.
 */
#include "config/datafile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/fileio.h"
#include "lib/screen.h"
#include "platform/terminal.h"

namespace {

// Each test runs in a scratch folder of its own, where "quorvex.dat" is looked for.
class DataFile : public ::testing::Test {
 protected:
  // dir is the scratch folder; old is where TearDown returns to.
  std::string dir, old;

  void SetUp() override {
    char buf[4096];
    old = getcwd(buf, sizeof buf);
    char tmpl[] = "/tmp/qvx-datafile.XXXXXX";
    // mkdtemp replaces the XXXXXX in tmpl and creates the folder; dir keeps a copy since tmpl is a
    // local buffer.
    dir = mkdtemp(tmpl);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    freeconfig();
    retry = RetrySettings{};
  }
  void TearDown() override {
    freeconfig();
    askconffile = saved;
    ASSERT_EQ(chdir(old.c_str()), 0);
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  static void write(const std::string& name, const std::string& data) {
    std::ofstream f(name, std::ios::binary);
    f << data;
  }

  // A board as the editor writes it: numconf conferences in the main file,
  // blocks conference blocks in CNAMES.
  static MainConfig sample(int numconf) {
    // Only checked fields are set; the zeroed rest writes as empty lines or 0.
    MainConfig m = {};
    copyfield(m.versionline, sizeof m.versionline, CONFIGVERSIONTEXT);
    copyfield(m.sysopname, sizeof m.sysopname, "SYSOP");
    copyfield(m.usersfile, sizeof m.usersfile, "C:\\QVX\\USERS");
    copyfield(m.confdatafile, sizeof m.confdatafile, "CNAMES");
    copyfield(m.helpdir, sizeof m.helpdir, "C:\\QVX\\HELP");
    copyfield(m.commport, sizeof m.commport, "COM2");
    copyfield(m.viewext, sizeof m.viewext, "ZIP");
    copyfield(m.fkeys[9], sizeof m.fkeys[9], "Goodbye");
    m.openingbaud = 38400;
    m.minfreespace = 65535;
    m.network = 1;
    m.numconf = static_cast<uint8_t>(numconf);
    // userlevels[29] comes late in the file, so its value shows no earlier line was lost or
    // doubled.
    m.userlevels[29] = 255;
    return m;
  }

  static std::vector<ConferenceEntry> blocks(int count, const char* mainname = MAINBOARDNAME) {
    std::vector<ConferenceEntry> t(static_cast<size_t>(count));
    for (int c = 0; c < count; c++) {
      ConferenceEntry& e = t[static_cast<size_t>(c)];
      copyfield(e.confname, sizeof e.confname, c == 0 ? mainname : ("Conf " + std::to_string(c)).c_str());
      e.autorejoin = 1;
      // addsecurity 1000 + c and msgblocks c + 1 make every block distinct, so a block loaded into
      // the wrong slot fails a comparison.
      e.addsecurity = static_cast<uint16_t>(1000 + c);
      e.msgblocks = static_cast<uint8_t>(c + 1);
      copyfield(e.pubuploaddir, sizeof e.pubuploaddir, "C:\\UP\\");
      copyfield(e.dlpathlist, sizeof e.dlpathlist, ("C:\\QVX\\DLPATH." + std::to_string(c)).c_str());
    }
    return t;
  }

  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
      // Splits on the CR LF the writers put after every line, dropping the separator.
      size_t end = text.find("\r\n", at);
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }

  static std::string join(const std::vector<std::string>& ls) {
    std::string s;
    for (const std::string& l : ls) s += l + "\r\n";
    return s;
  }

  // quorvex.dat of the sample with line n (from 1) replaced.
  static void writeconfig(int n = 0, const std::string& text = "", int numconf = 3) {
    std::vector<std::string> ls = lines(formatmainconfig(sample(numconf)));
    if (n > 0) ls[static_cast<size_t>(n - 1)] = text;
    write("quorvex.dat", join(ls));
  }

  // Runs f in a child with standard output in a file; gives its exit code and output.
  template <typename F>
  static int inchild(F f, std::string* output) {
    // Flushing first keeps buffered output from being written once by each process.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      // 98 means the output file would not open and 99 that f returned, so an expected exit code
      // of 1 shows the reader itself ended the program.
      if (!freopen("child.out", "w", stdout)) _exit(98);
      f();
      fflush(stdout);
      _exit(99);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in("child.out");
    std::stringstream ss;
    ss << in.rdbuf();
    *output = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Captured when the fixture is built, before a test body swaps the hook.
  int (*saved)(char*) = askconffile;
};

TEST_F(DataFile, WrittenConfigReadsBackField_for_field) {
  MainConfig m = sample(3);
  write("quorvex.dat", formatmainconfig(m));
  write("CNAMES", formatconferences(blocks(4).data(), 4));
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_MAINONLY), 0);
  // The editor writes directories with their backslash and the port with its colon.
  copyfield(m.helpdir, sizeof m.helpdir, "C:\\QVX\\HELP\\");
  // Byte-for-byte equality up to conftable shows every field went through its row and back;
  // main-only mode allocates no table.
  EXPECT_EQ(memcmp(&mainconfig, &m, offsetof(MainConfig, conftable)), 0);
  EXPECT_EQ(mainconfig.conftable, nullptr);
  EXPECT_STREQ(mainconfig.usersname, "C:\\QVX\\USERS");
  EXPECT_STREQ(mainconfig.userstmp, "C:\\QVX\\USERS.tmp");
  EXPECT_STREQ(mainconfig.usersbak, "C:\\QVX\\USERS.bak");
  EXPECT_EQ(lines(formatmainconfig(m))[51], "COM2:");
  EXPECT_EQ(lines(formatmainconfig(m))[95], ".ZIP");
}

TEST_F(DataFile, LineConversions) {
  struct Case {
    int line;
    const char* text;
    size_t offset;
    int64_t want;  // numbers and flags
    const char* wanttext;
  } cases[] = {
      {4, "1", offsetof(MainConfig, userealname), 0, nullptr},
      {4, "-1", offsetof(MainConfig, userealname), 1, nullptr},
      {4, "  -1", offsetof(MainConfig, userealname), 1, nullptr},
      {4, "yes", offsetof(MainConfig, userealname), 0, nullptr},
      {6, "300", offsetof(MainConfig, levelreadcomments), 44, nullptr},
      {6, "+7x", offsetof(MainConfig, levelreadcomments), 7, nullptr},
      {53, "-5", offsetof(MainConfig, openingbaud), -5, nullptr},
      {53, "99999999999", offsetof(MainConfig, openingbaud), 1215752191, nullptr},
      {120, "70000", offsetof(MainConfig, minfreespace), 4464, nullptr},
      {108, "45", offsetof(MainConfig, numconf), 40, nullptr},
      {108, "40", offsetof(MainConfig, numconf), 40, nullptr},
      {52, "COM2:", offsetof(MainConfig, commport), 0, "COM2"},
      {52, "NONE", offsetof(MainConfig, commport), 0, "NONE"},
      {96, ".ARC", offsetof(MainConfig, viewext), 0, "ARC"},
      {96, "..Z", offsetof(MainConfig, viewext), 0, "Z"},
      {2, "A NAME LONGER THAN SIXTEEN", offsetof(MainConfig, sysopname), 0, "A NAME LONGER T"},
  };
  // From the table: a byte line with 300 stores 44, 99999999999 in 32 bits leaves 1215752191, a
  // word with 70000 leaves 4464, numconf 45 reads as 40, only "-1" sets a flag, the view extension
  // loses its leading dots and sysopname keeps 15 characters.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    writeconfig(c.line, c.text);
    ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_MAINONLY), 0);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&mainconfig) + c.offset;
    if (c.wanttext) {
      EXPECT_STREQ(reinterpret_cast<const char*>(at), c.wanttext);
    } else if (c.offset == offsetof(MainConfig, openingbaud)) {
      EXPECT_EQ(mainconfig.openingbaud, c.want);
    } else if (c.offset == offsetof(MainConfig, minfreespace)) {
      EXPECT_EQ(mainconfig.minfreespace, c.want);
    } else {
      EXPECT_EQ(*at, c.want);
    }
    // Whatever the line held, the next field is read from the next line.
    EXPECT_STREQ(mainconfig.sysopname, c.line == 2 ? "A NAME LONGER T" : "SYSOP");
    EXPECT_EQ(mainconfig.userlevels[29], 255);
  }
}

TEST_F(DataFile, OverlongLinesNeverShiftTheFields) {
  for (size_t len : {size_t{100}, size_t{2046}, size_t{2047}, size_t{2048}, size_t{5000}}) {
    SCOPED_TRACE(len);
    writeconfig(94, std::string(len, 'B'));
    ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_MAINONLY), 0);
    EXPECT_EQ(std::string(mainconfig.boardname), std::string(65, 'B'));
    EXPECT_STREQ(mainconfig.viewbatch, "");
    EXPECT_STREQ(mainconfig.viewext, "ZIP");
    EXPECT_STREQ(mainconfig.fkeys[9], "Goodbye");
    EXPECT_EQ(mainconfig.userlevels[29], 255);
  }
}

TEST_F(DataFile, MissingFileIsNotAnError) {
  EXPECT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), -1);
}

TEST_F(DataFile, VersionCheck) {
  writeconfig();
  ASSERT_EQ(readconfig(VERSION_DIAG, CONFIG_MAINONLY), 0);
  writeconfig(1, "*** Quorvex Version 13.5 data file ***");
  std::string out;
  EXPECT_EQ(inchild([] { readconfig(VERSION_FILER, CONFIG_MAINONLY); }, &out), 1);
  EXPECT_EQ(out,
            "Quorvex Data : *** Quorvex Version 13.5 data file ***\n"
            "Searching for: 14.\n"
            "Run QvxSetup to convert.\n");
}

TEST_F(DataFile, LockedConfigGivesTheFatalReport) {
  writeconfig();
  // A deny-all handle makes the reader's open fail with an error other than not-found, so
  // loadconfig returns -3.
  int held = dosopen("quorvex.dat", OPEN_RDWR | SH_DENYALL);
  ASSERT_GT(held, 0);
  std::string out;
  int code = inchild(
      [] {
        retry.retrylimit = 3;  // as /RETRY:0: no countdown to wait through
        readconfig(VERSION_FILER, CONFIG_CONFERENCES);
      },
      &out);
  dosclose(held);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("FILE: datafile, LINE: 319\n(quorvex.dat) unable to open: "), std::string::npos) << out;
}

TEST_F(DataFile, ConferenceBlockCount) {
  struct Case {
    int numconf, blocks, wantnumconf;
  } cases[] = {{3, 5, 3}, {3, 2, 1}, {3, 4, 3}, {0, 3, 0}, {3, 0, 0}};
  // At most numconf + 1 blocks are read: 3 with 5 blocks keeps 3, 3 with 2 gives 2 − 1 = 1, and an
  // empty CNAMES gives 0 with the table still allocated.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.numconf) + " with " + std::to_string(c.blocks) + " blocks");
    writeconfig(0, "", c.numconf);
    write("CNAMES", formatconferences(blocks(c.blocks).data(), c.blocks));
    ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), 0);
    EXPECT_EQ(mainconfig.numconf, c.wantnumconf);
    ASSERT_NE(mainconfig.conftable, nullptr);
    for (int i = 0; i <= mainconfig.numconf && i < c.blocks; i++) {
      EXPECT_EQ(memcmp(&mainconfig.conftable[i], &blocks(c.blocks)[static_cast<size_t>(i)], sizeof(ConferenceEntry)), 0) << i;
    }
  }
}

TEST_F(DataFile, MainBoardName) {
  writeconfig(0, "", 1);
  write("CNAMES", formatconferences(blocks(2, "").data(), 2));
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), 0);
  EXPECT_STREQ(mainconfig.conftable[0].confname, "Main Board");
  EXPECT_EQ(mainconfig.conftable[0].addsecurity, 1000);

  // strcmp is case-sensitive, so "MAIN BOARD" is neither empty nor the expected name and the run
  // stops with the format message.
  write("CNAMES", formatconferences(blocks(2, "MAIN BOARD").data(), 2));
  std::string out;
  EXPECT_EQ(inchild([] { readconfig(VERSION_FILER, CONFIG_CONFERENCES); }, &out), 1);
  EXPECT_EQ(out, "QUORVEX.DAT is formatted for v14.0 however CNAMES is not!\nAborting...\n");
}

TEST_F(DataFile, ConferenceLinesAreReadWhole) {
  // A value past the first 2047 characters of its line, and a file whose
  // lines end in a lone CR: the block reads the same as the editor's.
  writeconfig(0, "", 1);
  std::vector<std::string> ls = lines(formatconferences(blocks(2).data(), 2));
  ls[33 + 6] = std::string(3000, ' ') + "1001";
  std::string cr;
  for (const std::string& l : ls) cr += l + "\r";
  write("CNAMES", cr);
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), 0);
  ASSERT_EQ(mainconfig.numconf, 1);
  EXPECT_EQ(memcmp(&mainconfig.conftable[1], &blocks(2)[1], sizeof(ConferenceEntry)), 0);
  EXPECT_STREQ(mainconfig.conftable[1].dlpathlist, "C:\\QVX\\DLPATH.1");
}

TEST_F(DataFile, MissingConferenceFileAsksForAnother) {
  writeconfig(0, "", 2);
  write("OTHER", formatconferences(blocks(3).data(), 3));
  static std::vector<std::string> answers;
  static int asked;
  askconffile = [](char* name) {
    // The question stands in its window while the sysop types.
    std::string row16;
    // Video memory holds 160 bytes per row, character then attribute for each column, so this
    // collects row 16's characters.
    for (int col = 0; col < 80; col++) row16 += static_cast<char>(videomemory()[16 * 160 + col * 2]);
    EXPECT_NE(row16.find("Unable to open the Conference Data File"), std::string::npos) << row16;
    std::string a = answers[static_cast<size_t>(asked++)];
    // openconferences only tests for ESC (5), so 3 just counts as a confirmed entry.
    if (a == "ESC") return 5;
    copyfield(name, 32, a.c_str());
    return 3;
  };

  // "NOPE" fails and the dialogue returns; "OTHER   " opens after trimtrail strips its blanks,
  // hence the stored "OTHER".
  answers = {"NOPE", "OTHER   "};
  asked = 0;
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), 0);
  EXPECT_EQ(asked, 2);
  EXPECT_STREQ(mainconfig.confdatafile, "OTHER");
  EXPECT_EQ(mainconfig.numconf, 2);
  EXPECT_STREQ(mainconfig.conftable[2].confname, "Conf 2");

  // ESC gives up: numconf becomes 0 and the calloc'ed table stays all zero.
  answers = {"ESC"};
  asked = 0;
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), 0);
  EXPECT_EQ(mainconfig.numconf, 0);
  ConferenceEntry zero = {};
  EXPECT_EQ(memcmp(&mainconfig.conftable[0], &zero, sizeof zero), 0);
}

// No name at all: nothing to open, so the conference dialogue comes alone,
// without an error box for the empty name first.
TEST_F(DataFile, EmptyConferenceFileNameGoesStraightToTheDialogue) {
  writeconfig(31, "", 2);
  write("OTHER", formatconferences(blocks(3).data(), 3));
  static int asked;
  static std::string before;
  askconffile = [](char* name) {
    asked++;
    before = name;
    copyfield(name, 32, "OTHER");
    return 3;
  };
  asked = 0;
  retry.retrylimit = 3;  // an error box would give up at once, not wait
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(before, "");
  // retryabort still 0 shows no failed-open error box came first.
  EXPECT_EQ(retry.retryabort, 0);
  EXPECT_EQ(mainconfig.numconf, 2);
}

TEST_F(DataFile, UnattendedRunGoesOnWithoutTheConferenceFile) {
  writeconfig(0, "", 2);
  std::string out;
  int code = inchild(
      [] {
        // With no terminal and no key script the run counts as unattended, so the reader reports
        // on standard error and goes on as with ESC.
        term::close();  // as from a scheduler: no terminal, no key script
        unsetenv("QVX_KEYS");
        if (!freopen("child.err", "w", stderr)) _exit(97);
        int rc = readconfig(VERSION_FILER, CONFIG_CONFERENCES);
        fflush(stderr);
        _exit(rc == 0 && mainconfig.numconf == 0 && strcmp(mainconfig.conftable[0].confname, "") == 0 ? 0 : 1);
      },
      &out);
  EXPECT_EQ(code, 0);
  std::ifstream in("child.err");
  std::stringstream err;
  err << in.rdbuf();
  EXPECT_EQ(err.str(), "Unable to open the Conference Data File CNAMES\n");
}

TEST_F(DataFile, DamagedFilesGiveDefinedResults) {
  // A file cut short: the missing lines read as empty, 0 or no.
  std::vector<std::string> ls = lines(formatmainconfig(sample(3)));
  ls.resize(60);
  write("quorvex.dat", join(ls));
  write("CNAMES", formatconferences(blocks(2).data(), 2));
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), 0);
  EXPECT_EQ(mainconfig.numconf, 0);
  EXPECT_STREQ(mainconfig.boardname, "");
  ASSERT_NE(mainconfig.conftable, nullptr);

  // A last line without its line end is read like the others.
  write("quorvex.dat", std::string(CONFIGVERSIONTEXT) + "\r\nSYSOP");
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_MAINONLY), 0);
  EXPECT_STREQ(mainconfig.sysopname, "SYSOP");
  EXPECT_STREQ(mainconfig.localpassword, "");

  // Binary rubbish after a good first line, and as conference data.
  std::string junk;
  // A fixed-seed generator makes the rubbish the same on every run.
  uint32_t x = 12345;
  for (int i = 0; i < 20000; i++) {
    x = x * 1103515245u + 12345u;
    junk += static_cast<char>(x >> 24);
  }
  write("quorvex.dat", std::string(CONFIGVERSIONTEXT) + "\r\n" + junk);
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_MAINONLY), 0);
  // Whatever the bytes, numconf stays within 40 and boardname keeps its NUL.
  EXPECT_LE(mainconfig.numconf, 40);
  EXPECT_LT(strlen(mainconfig.boardname), sizeof mainconfig.boardname);

  writeconfig(0, "", 40);
  write("CNAMES", "Main Board\r\n" + junk);
  ASSERT_EQ(readconfig(VERSION_FILER, CONFIG_CONFERENCES), 0);
  EXPECT_LE(mainconfig.numconf, 40);
  EXPECT_STREQ(mainconfig.conftable[0].confname, "Main Board");

  // An empty file has no version line.
  write("quorvex.dat", "");
  std::string out;
  EXPECT_EQ(inchild([] { readconfig(VERSION_FILER, CONFIG_MAINONLY); }, &out), 1);
  // An empty file gives an empty version line, so the convert message begins with empty text.
  EXPECT_EQ(out.rfind("Quorvex Data : \nSearching for: 14.\n", 0), 0u) << out;
}

}  // namespace
