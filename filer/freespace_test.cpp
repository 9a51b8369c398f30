// The free space check: exact byte counts of a mapped drive, refusal of a
// drive that does not exist, and the question box that leads there.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "filer/freespace.h"
#include "lib/field.h"
#include "lib/field_test.h"
#include "lib/filetesting.h"

namespace {

using FreeSpace = ScratchDrive;

TEST_F(FreeSpace, ExactBytesOfAMappedDrive) {
  struct statvfs sv;
  ASSERT_EQ(statvfs(root.c_str(), &sv), 0);
  uint64_t total = 0, avail = 0;
  ASSERT_EQ(drivespace('D', &total, &avail), 0);
  EXPECT_EQ(total, uint64_t(sv.f_blocks) * sv.f_frsize);
  EXPECT_LE(avail, total);
  EXPECT_GT(avail, 0u);
  EXPECT_EQ(drivespace('Q', &total, &avail), -1);
  EXPECT_EQ(drivespace('@', &total, &avail), -1);
}

TEST_F(FreeSpace, QuestionThenStatisticsOrInvalidDrive) {
  if (::chdir(root.c_str()) != 0) FAIL();
  for (const char* keys : {"ENTER ENTER", "\"q\" ENTER ENTER", "ESC", "\"d\" ENTER ESC"}) {
    SCOPED_TRACE(keys);
    RUN_WITH_KEYS(keys, {
      fieldexit = FE_ESC;
      checkfreespace();
      EXPECT_EQ(fieldexit, FE_NONE);
    });
  }
}

}  // namespace
