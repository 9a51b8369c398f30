// The command-line table: which mode, which words in which order, the retry
// limit and the nonstop switch.
#include "filer/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  std::vector<const char*> args;  // after argument 0
  int batch;
  int startsm;
  uint16_t retrylimit;
  int nonstop;
  std::string steps;  // C = colour, S = colour with sort, L = list, H = list and page, N = scan
  std::string unknown = "";  // the messages about unknown words, joined by "|"
};

std::string stepsof(const FilerCommand& cmd) {
  std::string s;
  for (const BatchStep& b : cmd.steps)
    s += b.word == BATCH_COLOR ? (b.sort ? 'S' : 'C') : b.word == BATCH_LIST ? (b.html ? 'H' : 'L') : 'N';
  return s;
}

FilerCommand parse(const char* argv0, const std::vector<const char*>& args) {
  std::vector<const char*> argv{argv0};
  argv.insert(argv.end(), args.begin(), args.end());
  return parsecommandline(int(argv.size()), argv.data());
}

TEST(CommandLine, ModesWordsOrderAndRetryLimit) {
  const Case cases[] = {
      {{}, 0, 0, 0xFFFF, 0, ""},
      {{"/QVXSM"}, 0, 1, 0xFFFF, 0, ""},
      // Only the exact first argument hands back; nothing may follow it.
      {{"/QVXSM", "/RETRY:2", "/LIST"}, 0, 1, 0xFFFF, 0, "", "unknown word /RETRY:2 after /QVXSM|unknown word /LIST after /QVXSM"},
      // Lower case is no /QVXSM: a batch word nobody knows.
      {{"/qvxsm"}, 1, 0, 0xFFFF, 1, "", "unknown word /qvxsm"},
      {{"/RETRY:2"}, 1, 0, 5, 1, ""},
      {{"/retry:7"}, 1, 0, 10, 1, ""},
      {{"/RETRY"}, 1, 0, 3, 1, ""},
      {{"/RETRY:99999"}, 1, 0, 0xFFFE, 1, ""},
      {{"/RETRY:99999999999999999999"}, 1, 0, 0xFFFE, 1, ""},
      {{"/RETRY:l0"}, 1, 0, 0xFFFF, 1, "", "unknown retry count l0 in /RETRY:l0"},
      {{"/RETRY:-1"}, 1, 0, 0xFFFF, 1, "", "unknown retry count -1 in /RETRY:-1"},
      {{"/COLOR;SORT"}, 1, 0, 0xFFFF, 1, "S"},
      {{"/color;sorted"}, 1, 0, 0xFFFF, 1, "S"},
      {{"/COLOR"}, 1, 0, 0xFFFF, 1, "C"},
      {{"/SORT;COLOR"}, 1, 0, 0xFFFF, 1, "", "unknown word /SORT;COLOR"},
      {{"LIST", "/LIST"}, 1, 0, 0xFFFF, 1, "L", "unknown word LIST"},
      {{"LIST"}, 1, 0, 0xFFFF, 0, "", "unknown word LIST"},
      // Carried out from the last argument to the first.
      {{"/SCAN", "/LIST", "/COLOR"}, 1, 0, 0xFFFF, 1, "CLN"},
      {{"/COLORIZE", "/SCANNER", "/RETRY:0"}, 1, 0, 3, 1, "NC"},
      {{"/LIS", "/X"}, 1, 0, 0xFFFF, 1, "", "unknown word /LIS|unknown word /X"},
      // A word after ";" that does nothing is named; that step is not run.
      {{"/COLOR;SROT", "/SCAN;X", "/LIST"}, 1, 0, 0xFFFF, 1, "L",
       "unknown sort word SROT in /COLOR;SROT|unknown parameter X in /SCAN;X"},
      {{"/COLOR;SOR"}, 1, 0, 0xFFFF, 1, "", "unknown sort word SOR in /COLOR;SOR"},
      // The web page beside the list; the word is whole, and only for /LIST.
      {{"/list;html", "/LIST"}, 1, 0, 0xFFFF, 1, "LH"},
      {{"/LIST;HTM"}, 1, 0, 0xFFFF, 1, "", "unknown parameter HTM in /LIST;HTM"},
      {{"/SCAN;HTML"}, 1, 0, 0xFFFF, 1, "", "unknown parameter HTML in /SCAN;HTML"},
      {{"/"}, 1, 0, 0xFFFF, 1, "", "unknown word /"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const char* a : c.args) label += std::string(a) + " ";
    SCOPED_TRACE(label);
    FilerCommand cmd = parse("C:\\QVX\\QVXFILER.EXE", c.args);
    EXPECT_EQ(cmd.batchmode, c.batch);
    EXPECT_EQ(cmd.startsm, c.startsm);
    EXPECT_EQ(cmd.retrylimit, c.retrylimit);
    EXPECT_EQ(cmd.nonstop, c.nonstop);
    EXPECT_EQ(stepsof(cmd), c.steps);
    std::string unknown;
    for (const std::string& w : cmd.unknown) unknown += (unknown.empty() ? "" : "|") + w;
    EXPECT_EQ(unknown, c.unknown);
  }
}

TEST(CommandLine, HelpAndVersionWinOverEveryMode) {
  EXPECT_EQ(parse("qvxfiler", {"--help"}).help, 1);
  EXPECT_EQ(parse("qvxfiler", {"/COLOR", "-h"}).help, 1);
  EXPECT_EQ(parse("qvxfiler", {"/COLOR", "-h"}).steps.size(), 0u);
  EXPECT_EQ(parse("qvxfiler", {"/QVXSM", "--version"}).version, 1);
  EXPECT_EQ(parse("qvxfiler", {"--Help"}).help, 0);  // a batch run that names it
}

TEST(CommandLine, ZovudoduCopyStartsTheVorManager) {
  FilerCommand plain = parse("/usr/bin/qvxfiler", {"/QVXSM"});
  EXPECT_EQ(plain.altprefix, 0);
  EXPECT_STREQ(sysmgrname(plain.altprefix), "QVXSM.EXE");
  FilerCommand alt = parse("C:\\zovudodu\\QVXFILER.EXE", {"/QVXSM"});
  EXPECT_EQ(alt.altprefix, 1);
  EXPECT_STREQ(sysmgrname(alt.altprefix), "VORSM.EXE");
}

}  // namespace
