/*
 * Tests parsesmcommand and siblingname: the interactive cases, words running from the last
 * argument to the first, one message per unknown argument, word or parameter with no step left to
 * run, and how /RETRY sets the limit. parse puts a program path in front as argument 0, so each
 * list holds only what follows the program name.
 */
#include "sysmgr/cmdline.h"

#include <gtest/gtest.h>

namespace {

SmCommand parse(std::vector<const char*> args) {
  args.insert(args.begin(), "/usr/bin/qvxsm");
  return parsesmcommand(static_cast<int>(args.size()), args.data());
}

// Only the words, in run order, so the order can be compared apart from the parameters.
std::vector<int> words(const SmCommand& c) {
  std::vector<int> w;
  for (const SmStep& s : c.steps) w.push_back(s.word);
  return w;
}

TEST(SmCommandLine, ModesWordsAndOrder) {
  EXPECT_EQ(parse({}).batchmode, 0);
  EXPECT_EQ(parse({"/QVXSM"}).batchmode, 0);
  EXPECT_EQ(parse({"/qvxsm"}).batchmode, 0);

  // Seven arguments but six steps: /RETRY:1 is no step and makes the limit 1 + 3 = 4. The others
  // run from the last to the first, so "/PACK;" is step 0 and "/PACK;DAYS:90" step 5, and "name"
  // reads back upper case.
  SmCommand c = parse({"/PACK;DAYS:90", "/sort;name", "/ADJU;ANY", "/COPY", "/inde", "/PACK;", "/RETRY:1"});
  EXPECT_EQ(c.batchmode, 1);
  EXPECT_TRUE(c.errors.empty());
  EXPECT_EQ(words(c), (std::vector<int>{SM_PACK, SM_INDE, SM_COPY, SM_ADJU, SM_SORT, SM_PACK}));
  EXPECT_EQ(c.steps[4].params, std::vector<std::string>{"NAME"});
  EXPECT_EQ(c.steps[5].params, std::vector<std::string>{"DAYS:90"});
  EXPECT_EQ(c.retrylimit, 4);
}

// One wrong word or parameter anywhere, and no word runs.
TEST(SmCommandLine, UnknownWordsAndParameters) {
  // Each case must give exactly this one message and no steps, even where a known word such as
  // /INDE stands beside the wrong one.
  struct {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"/PAKC"}, "qvxsm: unknown word /PAKC"},
      {{"/HELP"}, "qvxsm: unknown word /HELP"},
      {{"/?"}, "qvxsm: unknown word /?"},
      {{"/XY", "/INDE"}, "qvxsm: unknown word /XY"},
      {{"/INDE", "junk"}, "qvxsm: unknown argument junk (batch words begin with /)"},
      {{"/PACK;DAYZ:3650"}, "qvxsm: unknown parameter DAYZ in /PACK;DAYZ:3650"},
      {{"/SORT;SCEU", "/INDE"}, "qvxsm: unknown sort word SCEU in /SORT;SCEU"},
      {{"/SORT;SECU;PRI"}, "qvxsm: unknown sort word PRI in /SORT;SECU;PRI"},
      {{"/inde;now"}, "qvxsm: unknown parameter NOW in /INDE;NOW"},
      {{"/STAN;X:1"}, "qvxsm: unknown parameter X in /STAN;X:1"},
      {{"/GROU;INSE;FIRS:5;LAST:7;MAIM"}, "qvxsm: unknown parameter MAIM in /GROU;INSE;FIRS:5;LAST:7;MAIM"},
      {{"/EXPI;LOWS:1;HIGH:2;DAY:30"}, "qvxsm: unknown parameter DAY in /EXPI;LOWS:1;HIGH:2;DAY:30"},
      {{"/QVXSM", "/INDE"}, "qvxsm: unknown word /QVXSM"},
  };
  for (const auto& k : cases) {
    SmCommand c = parse(k.args);
    ASSERT_EQ(c.errors.size(), 1u) << k.message;
    EXPECT_EQ(c.errors[0], k.message);
    EXPECT_TRUE(c.steps.empty()) << k.message;
  }
  // Two wrong words give two messages: parsing goes on past the first error.
  EXPECT_EQ(parse({"/PAKC", "/SORT;SCEU"}).errors.size(), 2u);
}

// No colon or 0 gives 0 + 3; 99999999 and 65532 are above 0xFFFE - 3 = 65531 and are held there,
// giving 65531 + 3 = 0xFFFE.
TEST(SmCommandLine, RetryLimit) {
  struct {
    const char* arg;
    uint16_t limit;
  } cases[] = {
      {"/RETRY:2", 5}, {"/retry:2", 5}, {"/RETRY", 3}, {"/RETR:0", 3},
      {"/RETRY:99999999", 0xFFFE}, {"/RETRY:-1", 0xFFFE}, {"/RETRY:65532", 0xFFFE},
  };
  for (const auto& c : cases) EXPECT_EQ(parse({"/INDE", c.arg}).retrylimit, c.limit) << c.arg;
  // /RETRY alone is batch mode with nothing to run.
  EXPECT_TRUE(words(parse({"/RETRY:2"})).empty());
}

TEST(SmCommandLine, SiblingNames) {
  EXPECT_EQ(siblingname("QVXFILER.EXE", 0), "QVXFILER.EXE");
  EXPECT_EQ(siblingname("QVXFILER.EXE", 1), "VORFILER.EXE");
  // "radadbbs" contains RADAD once in upper case, which turns on the alternate prefix.
  const char* radad[] = {"/opt/radadbbs/qvxsm"};
  EXPECT_EQ(parsesmcommand(1, radad).altprefix, 1);
  EXPECT_EQ(parse({}).altprefix, 0);
}

}  // namespace
