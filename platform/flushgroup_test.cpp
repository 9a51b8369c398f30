// Grouped flushing: files in several folders flushed together, before and
// after they take their names; a file that is not there cannot join.
#include "platform/flushgroup.h"

#include <gtest/gtest.h>

#include "lib/filetesting.h"
#include "platform/dosfs.h"

namespace {

class FlushGroupTest : public ScratchDrive {};

TEST_F(FlushGroupTest, FilesInSeveralFoldersAndTheirRenames) {
  mkdirs("A");
  mkdirs("B");
  mkfile("A/ONE.$$$", "one");
  mkfile("B/TWO.$$$", "two");
  dos::FlushGroup written;
  EXPECT_EQ(dos::flushall(written), 0);  // nothing to flush
  ASSERT_EQ(dos::flushadd(&written, "D:\\A\\one.$$$"), 0);  // any spelling of the name
  ASSERT_EQ(dos::flushadd(&written, "D:\\B\\TWO.$$$"), 0);
  EXPECT_EQ(written.files.size(), 2u);
  EXPECT_EQ(written.devices.size(), 1u);
  EXPECT_EQ(dos::flushall(written), 0);
  ASSERT_EQ(dos::replace("D:\\A\\ONE.$$$", "D:\\A\\ONE"), 0);
  ASSERT_EQ(dos::replace("D:\\B\\TWO.$$$", "D:\\B\\TWO"), 0);
  dos::FlushGroup placed;
  ASSERT_EQ(dos::flushadd(&placed, "D:\\A\\ONE"), 0);
  ASSERT_EQ(dos::flushadd(&placed, "D:\\B\\TWO"), 0);
  EXPECT_EQ(dos::flushall(placed), 0);
  dos::flushclear(&placed);
  EXPECT_TRUE(placed.files.empty());
  EXPECT_EQ(slurp("A/ONE"), "one");
}

TEST_F(FlushGroupTest, AMissingFileCannotJoin) {
  dos::FlushGroup g;
  EXPECT_EQ(dos::flushadd(&g, "D:\\NOWHERE\\GONE"), -1);
  EXPECT_EQ(dos::lasterror().code, 3);
  EXPECT_EQ(dos::flushadd(&g, "Q:\\UNMAPPED"), -1);
  EXPECT_TRUE(g.files.empty());
}

}  // namespace
