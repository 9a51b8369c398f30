#include "monitor/nodefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/fileio.h"
#include "monitor/nodetesting.h"
#include "platform/dosfs.h"

namespace {

const char* const FILE_NAME = "moni_nodefile_test.dat";

void writefile(const NodeTable& t, int records, int extra = 0) {
  FILE* f = std::fopen(FILE_NAME, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(t.data, 1, static_cast<size_t>(records * NODERECSIZE + extra), f);
  std::fclose(f);
}

}  // namespace

TEST(NodeFile, NodesPastTheEndReadAsInactive) {
  NodeTable disk = blanktable(3);
  putnode(disk, 1, 'A', ' ', 'Y', "ONE", "X");
  putnode(disk, 2, 'T', ' ', 'Y', "TWO", "Y");
  putnode(disk, 3, 'E', ' ', 'Y', "THREE", "Z");
  writefile(disk, 2, 20);  // two records and a part of the third

  int h = opennodefile(FILE_NAME);
  ASSERT_GE(h, 0);
  EXPECT_EQ(nodefilesize(h), 2 * NODERECSIZE + 20);

  NodeTable t;
  std::memset(t.data, 'Z', sizeof t.data);  // what a previous read left
  t.count = 5;
  EXPECT_EQ(readnodes(h, t), 2 * NODERECSIZE + 20);
  char buf[24];
  EXPECT_STREQ(nodestatustext(t, 2, buf), "Transferring a File");
  // Node 3 is cut after its name: the rest of it reads blank.
  EXPECT_STREQ(nodestatustext(t, 3, buf), "Entering a Message");
  EXPECT_STREQ(noderecord(t, 3).username, "THREE");
  EXPECT_STREQ(noderecord(t, 3).usercity, "");
  for (int node = 4; node <= 5; node++) EXPECT_STREQ(nodestatustext(t, node, buf), "(Inactive Node)") << node;
  EXPECT_STREQ(noderecord(t, 4).username, "");

  // The file shrinks while open: node 2 is gone on the next read.
  writefile(disk, 1);
  EXPECT_EQ(readnodes(h, t), NODERECSIZE);
  EXPECT_STREQ(nodestatustext(t, 2, buf), "(Inactive Node)");
  EXPECT_EQ(dosclose(h), 0);
  std::remove(FILE_NAME);
}

TEST(NodeFile, OpensBesideAWritingNode) {
  NodeTable disk = blanktable(1);
  writefile(disk, 1);
  // A node holds the file open for writing, sharing it with everyone.
  int node = dosopen(FILE_NAME, OPEN_RDWR | SH_DENYNONE);
  ASSERT_GE(node, 0);
  int h = opennodefile(FILE_NAME);
  EXPECT_GE(h, 0);
  putnode(disk, 1, 'R', ' ', 'Y', "CALLER", "TOWN");
  ASSERT_EQ(dosseek(node, 0, 0), 0);
  ASSERT_EQ(doswrite(node, disk.data, NODERECSIZE), NODERECSIZE);
  NodeTable t = blanktable(1);
  EXPECT_EQ(readnodes(h, t), NODERECSIZE);
  EXPECT_STREQ(noderecord(t, 1).username, "CALLER");
  dosclose(h);
  dosclose(node);
  std::remove(FILE_NAME);

  EXPECT_LT(opennodefile("moni_no_such_file.dat"), 0);
}

namespace {
int lockholder = -1;
int waits = 0;
void releaseafterwait() {
  if (++waits == 2) dos::unlock(lockholder, 0, NODERECSIZE);
}
}  // namespace

// A node holding a lock on its record while it updates it is waited for at
// start-up; one that keeps it past the silent retries hides only its own
// record, which is marked, and the others are read.
TEST(NodeFile, FirstReadWaitsForANodesRecordLock) {
  NodeTable disk = blanktable(2);
  putnode(disk, 1, 'T', ' ', 'Y', "CALLER", "TOWN");
  putnode(disk, 2, 'A', ' ', 'Y', "OTHER", "CITY");
  writefile(disk, 2);
  lockholder = dosopen(FILE_NAME, OPEN_RDWR | SH_DENYNONE);
  ASSERT_GE(lockholder, 0);
  ASSERT_EQ(dos::lock(lockholder, 0, NODERECSIZE), 0);
  int h = opennodefile(FILE_NAME);
  ASSERT_GE(h, 0);
  NodeTable t = blanktable(2);
  waits = 0;
  EXPECT_EQ(readnodesfirst(h, t, releaseafterwait), 2 * NODERECSIZE);
  EXPECT_EQ(waits, 2);
  EXPECT_STREQ(noderecord(t, 1).username, "CALLER");
  EXPECT_EQ(t.locked[0], 0);

  ASSERT_EQ(dos::lock(lockholder, 0, NODERECSIZE), 0);
  waits = -100;  // never released
  std::memset(t.data, 'Z', sizeof t.data);
  EXPECT_EQ(readnodesfirst(h, t, releaseafterwait), NODERECSIZE);
  EXPECT_EQ(waits, -97);
  EXPECT_EQ(t.locked[0], 1);
  EXPECT_EQ(t.locked[1], 0);
  char buf[24];
  EXPECT_STREQ(nodestatustext(t, 1, buf), "(Inactive Node)");  // nothing known yet
  EXPECT_STREQ(noderecord(t, 2).username, "OTHER");
  dosclose(h);
  dosclose(lockholder);
  std::remove(FILE_NAME);
}

// A lock taken while the monitor runs: the locked node keeps its last known
// state, the others' changes still show, and the mark goes with the lock.
TEST(NodeFile, LockedRecordKeepsItsLastState) {
  NodeTable disk = blanktable(3);
  putnode(disk, 1, 'T', ' ', 'Y', "FIRST", "ONE");
  putnode(disk, 2, 'E', ' ', 'Y', "SECOND", "TWO");
  writefile(disk, 3);
  int node = dosopen(FILE_NAME, OPEN_RDWR | SH_DENYNONE);
  ASSERT_GE(node, 0);
  int h = opennodefile(FILE_NAME);
  ASSERT_GE(h, 0);
  NodeTable t = blanktable(3);
  ASSERT_EQ(readnodes(h, t), 3 * NODERECSIZE);

  // Node 2 locks its record and rewrites it; node 1 changes too.
  ASSERT_EQ(dos::lock(node, NODERECSIZE, NODERECSIZE), 0);
  putnode(disk, 1, 'A', ' ', 'Y', "NEWCOMER", "ONE");
  putnode(disk, 2, 'X', ' ', 'Y', "HALF WRITTEN", "TWO");
  ASSERT_EQ(dosseek(node, 0, 0), 0);
  ASSERT_EQ(doswrite(node, disk.data, 2 * NODERECSIZE), 2 * NODERECSIZE);
  EXPECT_EQ(readnodes(h, t), 2 * NODERECSIZE);
  EXPECT_STREQ(noderecord(t, 1).username, "NEWCOMER");
  EXPECT_STREQ(noderecord(t, 2).username, "SECOND");
  EXPECT_EQ(t.locked[1], 1);
  char line[80];
  EXPECT_NE(std::string(nodeline(t, 2, line)).find("[locked]"), std::string::npos);

  ASSERT_EQ(dos::unlock(node, NODERECSIZE, NODERECSIZE), 0);
  EXPECT_EQ(readnodes(h, t), 3 * NODERECSIZE);
  EXPECT_STREQ(noderecord(t, 2).username, "HALF WRITTEN");
  EXPECT_EQ(t.locked[1], 0);
  dosclose(h);
  dosclose(node);
  std::remove(FILE_NAME);
}

// A new USERNET.DAT renamed over the old one is the one read after the
// next refresh; while the path cannot be opened the old file serves.
TEST(NodeFile, FollowsAFileRenamedOverIt) {
  NodeTable disk = blanktable(1);
  putnode(disk, 1, 'T', ' ', 'Y', "OLD FILE", "X");
  writefile(disk, 1);
  int h = opennodefile(FILE_NAME);
  ASSERT_GE(h, 0);
  putnode(disk, 1, 'A', ' ', 'Y', "NEW FILE", "Y");
  FILE* f = std::fopen("moni_nodefile_new.dat", "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(disk.data, 1, NODERECSIZE, f);
  std::fclose(f);
  ASSERT_EQ(std::rename("moni_nodefile_new.dat", FILE_NAME), 0);
  NodeTable t = blanktable(1);
  follownodefile(FILE_NAME, &h);
  ASSERT_GE(h, 0);
  EXPECT_EQ(readnodes(h, t), NODERECSIZE);
  EXPECT_STREQ(noderecord(t, 1).username, "NEW FILE");
  follownodefile("moni_no_such_file.dat", &h);
  EXPECT_EQ(readnodes(h, t), NODERECSIZE);
  EXPECT_STREQ(noderecord(t, 1).username, "NEW FILE");
  dosclose(h);
  std::remove(FILE_NAME);
}
