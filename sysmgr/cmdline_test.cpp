#include "sysmgr/cmdline.h"

#include <gtest/gtest.h>

namespace {

SmCommand parse(std::vector<const char*> args) {
  args.insert(args.begin(), "/usr/bin/qvxsm");
  return parsesmcommand(static_cast<int>(args.size()), args.data());
}

std::vector<int> words(const SmCommand& c) {
  std::vector<int> w;
  for (const SmStep& s : c.steps) w.push_back(s.word);
  return w;
}

TEST(SmCommandLine, ModesWordsAndOrder) {
  EXPECT_EQ(parse({}).batchmode, 0);
  EXPECT_EQ(parse({"/QVXSM"}).batchmode, 0);
  EXPECT_EQ(parse({"/qvxsm"}).batchmode, 0);

  SmCommand c = parse({"/PACK;DAYS:90", "/sort;name", "junk", "/XY", "/FROB", "/ADJU", "/COPY", "/inde"});
  EXPECT_EQ(c.batchmode, 1);
  EXPECT_EQ(words(c), (std::vector<int>{SM_INDE, SM_COPY, SM_ADJU, SM_SORT, SM_PACK}));
  EXPECT_EQ(c.steps[3].params, std::vector<std::string>{"NAME"});
  EXPECT_EQ(c.steps[4].params, std::vector<std::string>{"DAYS:90"});
  EXPECT_EQ(c.retrylimit, 0xFFFF);

  // Only a word that is not a batch word: batch mode with nothing to do.
  EXPECT_EQ(parse({"/XY"}).batchmode, 1);
  EXPECT_TRUE(parse({"/XY"}).steps.empty());
}

TEST(SmCommandLine, RetryLimit) {
  struct {
    const char* arg;
    uint16_t limit;
  } cases[] = {
      {"/RETRY:2", 5}, {"/retry:2", 5}, {"/RETRY", 3}, {"/RETR:0", 3},
      {"/RETRY:99999999", 0xFFFE}, {"/RETRY:-1", 0xFFFE}, {"/RETRY:65532", 0xFFFE},
  };
  for (const auto& c : cases) EXPECT_EQ(parse({"/INDE", c.arg}).retrylimit, c.limit) << c.arg;
  EXPECT_TRUE(words(parse({"/RETRY:2"})).empty());
}

TEST(SmCommandLine, SiblingNames) {
  EXPECT_EQ(siblingname("QVXFILER.EXE", 0), "QVXFILER.EXE");
  EXPECT_EQ(siblingname("QVXFILER.EXE", 1), "VORFILER.EXE");
  const char* radad[] = {"/opt/radadbbs/qvxsm"};
  EXPECT_EQ(parsesmcommand(1, radad).altprefix, 1);
  EXPECT_EQ(parse({}).altprefix, 0);
}

}  // namespace
