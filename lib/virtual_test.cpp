#include "lib/virtual.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/terminal.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t RECSIZE = 100;

// Each test runs in a scratch folder of its own, where the work files appear.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("qvxstore." + std::to_string(getpid()) + "." +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    unsetenv("QVX_STORE_KB");
  }
  void TearDown() override {
    vclose(0);
    unsetenv("QVX_STORE_KB");
    unsetenv("QVX_KEYS");
    term::reset();
    fs::current_path(old);
    fs::remove_all(dir);
  }
  // A record carries its number and a pattern made from it.
  static std::vector<uint8_t> record(int n) {
    std::vector<uint8_t> r(RECSIZE);
    std::memcpy(r.data(), &n, sizeof n);
    for (uint32_t i = sizeof n; i < RECSIZE; ++i) r[i] = static_cast<uint8_t>(n * 31 + i);
    return r;
  }
  // The number of the record at pos; -1 unreadable, -2 damaged.
  static int readback(uint32_t pos) {
    std::vector<uint8_t> r(RECSIZE);
    if (vread(pos, r.data()) != 0) return -1;
    int n;
    std::memcpy(&n, r.data(), sizeof n);
    return r == record(n) ? n : -2;
  }
  fs::path old, dir;
};

}  // namespace

TEST_F(Store, SixtyFourRecordsShareAChunk) {
  vopen(1000, RECSIZE);
  for (uint32_t i = 0; i < 130; ++i) ASSERT_EQ(vinsert(record(i).data(), i, i), 0);
  ASSERT_EQ(ventry(0)->kind, VK_OWNER);
  for (uint32_t i = 1; i < 64; ++i) {
    ASSERT_EQ(ventry(i)->kind, VK_CHUNK) << i;
    ASSERT_EQ(ventry(i)->pointer, ventry(0)->pointer + i * RECSIZE);
  }
  EXPECT_EQ(ventry(64)->kind, VK_OWNER);
  EXPECT_EQ(ventry(128)->kind, VK_OWNER);
  EXPECT_EQ(virtualstore.used, 3u * 64 * RECSIZE);
  for (uint32_t i = 0; i < 130; ++i) EXPECT_EQ(readback(i), static_cast<int>(i));
  // Everything fits in memory: no work file is made.
  EXPECT_FALSE(fs::exists("virtdisk.$$$"));
  EXPECT_FALSE(fs::exists("virtdlte.$$$"));
}

// One rule for the budget: plain digits count, anything else is the default,
// so a store opened with it and the free memory shown before it agree.
TEST_F(Store, BudgetTakesOnlyPlainDigits) {
  const struct {
    const char* value;
    uint64_t kb;
  } cases[] = {{"640", 640}, {"0", 0}, {"100k", 262144}, {"", 262144}, {"-5", 262144},
               {" 64", 262144}, {"99999999999999999999", 262144}};
  for (const auto& c : cases) {
    setenv("QVX_STORE_KB", c.value, 1);
    EXPECT_EQ(storebudgetkb(), c.kb) << c.value;
    vopen(10, RECSIZE);
    EXPECT_EQ(virtualstore.budget, c.kb * 1024) << c.value;
    vclose(0);
  }
}

// 32 KB budget, reserve 100 * 128 + 1024 = 13824 bytes: after three chunks
// of 6400 bytes 13568 bytes are left, not above the reserve, so record 192
// is the first on disk.
TEST_F(Store, SpillsToTheWorkFileAtTheBudget) {
  setenv("QVX_STORE_KB", "32", 1);
  vopen(1000, RECSIZE);
  for (uint32_t i = 0; i < 192; ++i) ASSERT_EQ(vinsert(record(i).data(), i, i), 0);
  EXPECT_FALSE(fs::exists("virtdisk.$$$"));
  for (uint32_t i = 192; i < 200; ++i) ASSERT_EQ(vinsert(record(i).data(), i, i), 0);
  EXPECT_EQ(ventry(191)->kind, VK_CHUNK);
  ASSERT_EQ(ventry(192)->kind, VK_DISK);
  EXPECT_EQ(ventry(192)->offset, 0u);
  EXPECT_EQ(ventry(193)->kind, VK_DISK);
  EXPECT_EQ(ventry(193)->offset, RECSIZE);
  EXPECT_EQ(fs::file_size("virtdisk.$$$"), 8 * RECSIZE);
  for (uint32_t i = 0; i < 200; ++i) ASSERT_EQ(readback(i), static_cast<int>(i));

  // Rewriting in place works on both sides of the spill.
  ASSERT_EQ(vwrite(5, record(900).data()), 0);
  ASSERT_EQ(vwrite(195, record(901).data()), 0);
  EXPECT_EQ(readback(5), 900);
  EXPECT_EQ(readback(195), 901);
  EXPECT_EQ(fs::file_size("virtdisk.$$$"), 8 * RECSIZE);
}

TEST_F(Store, InsertAndDeleteKeepTheOrder) {
  vopen(10, RECSIZE);
  for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(vinsert(record(i).data(), i, i), 0);
  ASSERT_EQ(vinsert(record(7).data(), 0, 3), 0);  // new first record
  std::vector<int> got;
  for (uint32_t i = 0; i < 4; ++i) got.push_back(readback(i));
  EXPECT_EQ(got, (std::vector<int>{7, 0, 1, 2}));

  ASSERT_EQ(vdelete(1, 4), 0);  // old record 0 goes; its chunk stays until close
  ASSERT_EQ(vinsert(record(8).data(), 3, 3), 0);
  got.clear();
  for (uint32_t i = 0; i < 4; ++i) got.push_back(readback(i));
  EXPECT_EQ(got, (std::vector<int>{7, 1, 2, 8}));
  EXPECT_EQ(virtualstore.dltecount, 1u);
}

// A sort hands the store a new order for a range; a bad order changes nothing.
TEST_F(Store, ReorderMovesOnlyTheRange) {
  setenv("QVX_STORE_KB", "1", 1);  // most records go to the work file
  vopen(200, RECSIZE);
  for (uint32_t i = 0; i < 150; ++i) ASSERT_EQ(vstore(i, record(int(i)).data()), 0);
  std::vector<uint32_t> order;
  for (uint32_t i = 149; i >= 10; --i) order.push_back(i);  // reverse 10..149
  ASSERT_EQ(vreorder(10, order.data(), uint32_t(order.size())), 0);
  for (uint32_t i = 0; i < 150; ++i) ASSERT_EQ(readback(i), i < 10 ? int(i) : int(159 - i)) << i;
  const uint32_t twice[] = {0, 0}, outside[] = {0, 200}, past[] = {150, 149};
  EXPECT_EQ(vreorder(0, twice, 2), -1);
  EXPECT_EQ(vreorder(0, outside, 2), -1);
  EXPECT_EQ(vreorder(149, past, 2), -1);  // the range runs past the table
  EXPECT_EQ(readback(0), 0);
  EXPECT_EQ(readback(1), 1);
}

TEST_F(Store, FullStoreRefusesAndKeepsTheList) {
  setenv("QVX_KEYS", "ENTER ENTER", 1);
  term::reset();
  vopen(3, RECSIZE);
  for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(vinsert(record(i).data(), i, i), 0);
  EXPECT_EQ(vinsert(record(9).data(), 0, 3), 1);
  EXPECT_EQ(vstore(3, record(9).data()), 1);
  EXPECT_EQ(virtualstore.entries, 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(readback(i), static_cast<int>(i));
}

TEST_F(Store, CloseDeletesTheWorkFilesAndClearsTheState) {
  setenv("QVX_STORE_KB", "16", 1);
  vopen(500, RECSIZE);
  for (uint32_t i = 0; i < 300; ++i) ASSERT_EQ(vinsert(record(i).data(), 0, i), 0);
  for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(vdelete(i, 300 - i), 0);
  vclose(200);
  EXPECT_FALSE(fs::exists("virtdisk.$$$"));
  EXPECT_FALSE(fs::exists("virtdlte.$$$"));
  EXPECT_EQ(virtualstore.isopen, 0);
  EXPECT_EQ(virtualstore.entries, 0u);
  EXPECT_EQ(virtualstore.used, 0u);
  // A new store starts from scratch, and closes one left open before it.
  vopen(10, 8);
  ASSERT_EQ(vinsert("12345678", 0, 0), 0);
  vopen(10, 16);
  EXPECT_EQ(ventry(0), nullptr);
  EXPECT_EQ(virtualstore.recsize, 16u);
}

// A folder the program cannot write to (or another copy of the program
// holding the work file) costs nothing while memory lasts; past it the store
// refuses the record without a dialogue and says why, and the program goes
// on.
TEST_F(Store, AWorkFileThatCannotBeMadeRefusesOnlyTheRecordsBeyondMemory) {
  setenv("QVX_STORE_KB", "32", 1);
  int holder = dos::create("virtdisk.$$$", 0);
  ASSERT_GE(holder, 0);
  dos::close(holder);
  holder = dos::open("virtdisk.$$$", 0x12);  // another copy, deny all
  ASSERT_GE(holder, 0);
  vopen(1000, RECSIZE);
  for (uint32_t i = 0; i < 192; ++i) ASSERT_EQ(vstore(i, record(i).data()), 0);
  EXPECT_EQ(virtualstore.spillfailed, 0);
  EXPECT_EQ(vstore(192, record(192).data()), -1);
  EXPECT_EQ(virtualstore.spillfailed, 1);
  EXPECT_EQ(virtualstore.entries, 192u);
  EXPECT_EQ(readback(191), 191);
  vclose(192);
  dos::close(holder);
  EXPECT_TRUE(fs::exists("virtdisk.$$$"));  // the other copy's file stays
}

// Random inserts and deletes over thousands of records, part of them on
// disk, against a plain vector: the order must always agree.
TEST_F(Store, RandomEditsAgreeWithAModel) {
  setenv("QVX_STORE_KB", "64", 1);
  vopen(100000, RECSIZE);
  std::mt19937 rng(77);
  std::vector<int> model;
  int next = 0;
  for (int step = 0; step < 6000; ++step) {
    bool insert = model.size() < 50 || rng() % 3 != 0;
    auto count = static_cast<uint32_t>(model.size());
    if (insert) {
      uint32_t pos = rng() % (count + 1);
      ASSERT_EQ(vinsert(record(next).data(), pos, count), 0);
      model.insert(model.begin() + pos, next++);
    } else {
      uint32_t pos = rng() % count;
      ASSERT_EQ(vdelete(pos, count), 0);
      model.erase(model.begin() + pos);
    }
  }
  ASSERT_EQ(virtualstore.entries, model.size());
  EXPECT_GT(virtualstore.disknext, 0u);
  for (uint32_t i = 0; i < model.size(); ++i) ASSERT_EQ(readback(i), model[i]) << i;
  // Backwards too, so lookups walk the table in both directions.
  for (uint32_t i = static_cast<uint32_t>(model.size()); i-- > 0;) ASSERT_EQ(readback(i), model[i]) << i;
}

// A record that cannot be rewritten (the work file refuses it) keeps its old
// home: the chunk it owns is freed once, at close.
TEST_F(Store, FailedOverwriteKeepsTheOldRecord) {
  vopen(100, RECSIZE);
  for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(vinsert(record(i).data(), i, i), 0);
  ASSERT_EQ(ventry(0)->kind, VK_OWNER);
  virtualstore.budget = 0;               // the next record must go to the work file,
  virtualstore.disknext = 0x7FFFFFF0u;   // which has no room left for it
  EXPECT_EQ(vstore(0, record(50).data()), -1);
  EXPECT_EQ(readback(0), 0);
  EXPECT_EQ(virtualstore.dltecount, 0u);
  vclose(64);
}
