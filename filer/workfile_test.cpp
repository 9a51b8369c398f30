// Rewriting a DIR file through its work file.
#include "filer/workfile.h"

#include <gtest/gtest.h>

#include "filer/listingtesting.h"
#include "lib/fileio.h"
#include "platform/dosfs.h"

namespace {

using SortColor = ListingFixture;

TEST_F(SortColor, AFileHeldByAnotherProgramStaysAsItWas) {
  fill(LISTING);
  mkfile("DIR1", "old content\r\n");
  // Holding DIR1 open with SH_DENYALL makes every attempt to replace it fail, so writedirfile goes
  // through the retry policy and ends with -1.
  int h = dos::open("D:\\DIR1", OPEN_READ | SH_DENYALL);
  ASSERT_GE(h, 0);
  retry = RetrySettings{};
  retry.retrylimit = 1 + 3;
  EXPECT_EQ(writedirfile("D:\\DIR1", 0), -1);
  EXPECT_EQ(retry.retryabort, 1);
  dos::close(h);
  retry = RetrySettings{};
  // The DIR file keeps its old text, and the work file is gone because writeinplace drops it when
  // putinplace fails.
  EXPECT_EQ(slurp("DIR1"), "old content\r\n");
  EXPECT_FALSE(exists("DIR1.$$$"));
}

}  // namespace
