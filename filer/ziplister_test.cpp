// The ZIP lister against archives of the Debian zip program, read back with
// unzip -v, and on archives cut short or damaged.
#include "filer/ziplister.h"

#include <gtest/gtest.h>

#include <sstream>

#include "filer/archivetesting.h"

namespace {

// unzip -v's table: length, method, size, date, time and name per member.
struct UnzipRow {
  // As unzip -v names its columns, length is the uncompressed size and size the compressed one:
  // they are compared with the member's size and packed.
  uint64_t length, size;
  std::string method, date, time, name;
};
std::vector<UnzipRow> unziprows(const std::string& listing) {
  std::vector<UnzipRow> rows;
  std::istringstream in(listing);
  std::string line;
  // Member rows stand only between the first dashed rule, under the heading, and the second, above
  // the totals.
  int rules = 0;
  while (std::getline(in, line)) {
    if (line.rfind("--------", 0) == 0) {
      rules++;
      continue;
    }
    if (rules != 1) continue;
    std::istringstream f(line);
    UnzipRow r;
    std::string cmpr, crc;
    // The columns are read as whitespace-separated words, and the Cmpr and CRC-32 columns are
    // dropped. A name with a space in it would be cut at that space.
    f >> r.length >> r.method >> r.size >> cmpr >> r.date >> r.time >> crc >> r.name;
    rows.push_back(r);
  }
  return rows;
}

// An MS-DOS date holds years since 1980 in bits 9-15, the month in bits 5-8 and the day in bits
// 0-4. DATE becomes 1993-03-07, for comparison with unzip's Date column.
std::string isodate(uint16_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", 1980u + (date >> 9), (date >> 5) & 15u, date & 31u);
  return text;
}
// An MS-DOS time holds hours in bits 11-15 and minutes in bits 5-10. The two-second count in bits
// 0-4 is dropped because the column shows only hh:mm.
std::string hhmm(uint16_t time) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u:%02u", time >> 11, (time >> 5) & 63u);
  return text;
}

class ZipLister : public ArchiverFolder {
 protected:
  // The lister and unzip -v agree on every member of the archive.
  void agreeswithunzip(const std::string& archive, size_t expected) {
    std::vector<uint8_t> data = bytes(archive);
    ArchiveListing l = listzip(data.data(), data.size());
    EXPECT_EQ(l.error, nullptr) << archive;
    std::vector<UnzipRow> rows = unziprows(run("unzip -v " + archive));
    ASSERT_EQ(l.members.size(), expected) << archive;
    ASSERT_EQ(rows.size(), expected) << archive;
    for (size_t i = 0; i < expected; i++) {
      const ArchiveMember& m = l.members[i];
      EXPECT_EQ(m.name, rows[i].name);
      EXPECT_EQ(m.size, rows[i].length) << m.name;
      EXPECT_EQ(m.packed, rows[i].size) << m.name;
      // Only stored (0) and deflated (8) members are mapped. Any other method is compared with
      // "?", so these archives must hold only those two methods.
      std::string method = m.method == 0 ? "Stored" : m.method == 8 ? "Defl:" : "?";
      // unzip shows deflate as "Defl:" followed by a level letter, so only the prefix is compared.
      EXPECT_EQ(rows[i].method.substr(0, method.size()), method) << m.name;
      EXPECT_EQ(isodate(m.date), rows[i].date) << m.name;
      EXPECT_EQ(hhmm(m.time), rows[i].time) << m.name;
    }
  }
};

TEST_F(ZipLister, ListsWhatUnzipListsForEveryKindOfArchive) {
  std::string numbers;
  for (int i = 0; i < 3000; i++) numbers += std::to_string(i) + "\n";
  put("NUMS.TXT", numbers);
  put("SRC/MAIN.C", "int main() { return 0; }\n");
  put("TINY.DAT", "xyz");
  run("touch -t 199303071542 TINY.DAT");
  // NUMS.TXT compresses well and is deflated, while -0 stores TINY.DAT, so plain.zip holds both
  // methods.
  run("zip -q -X plain.zip NUMS.TXT SRC/MAIN.C && zip -q -0 -X plain.zip TINY.DAT");
  agreeswithunzip("plain.zip", 3);
  // Written from a pipe: sizes only in data descriptors and the directory.
  run("cat NUMS.TXT | zip -q - - > pipe.zip");
  agreeswithunzip("pipe.zip", 1);
  // ZIP64 sizes, a comment, and data in front of the archive.
  run("zip -q -X -fz big.zip TINY.DAT NUMS.TXT");
  // -fz has zip write ZIP64 records even though these files are small.
  agreeswithunzip("big.zip", 2);
  run("echo 'the comment' | zip -q -z plain.zip");
  run("(printf 'a self-extractor stub'; cat plain.zip) > stub.zip");
  // The comment makes findeocd match the comment length to the end of the file. The stub shifts
  // every stored offset, so locatedirectory must work from where the end record stands.
  agreeswithunzip("stub.zip", 3);
}

TEST_F(ZipLister, AnEmptyArchiveListsNothingAndIsWhole) {
  put("TINY.DAT", "xyz");
  run("zip -q empty.zip TINY.DAT && zip -q -d empty.zip TINY.DAT");
  std::vector<uint8_t> data = bytes("empty.zip");
  // 22 bytes is a bare end record with no directory, so dir.start equals dir.end and the loop
  // never runs.
  ASSERT_EQ(data.size(), 22u);
  ArchiveListing l = listzip(data.data(), data.size());
  EXPECT_EQ(l.error, nullptr);
  EXPECT_TRUE(l.members.empty());
}

TEST_F(ZipLister, DamagedArchivesEndWithAMessageInsideTheData) {
  put("A.TXT", std::string(500, 'a'));
  put("B.TXT", "bee");
  run("zip -q -X two.zip A.TXT B.TXT");
  std::vector<uint8_t> good = bytes("two.zip");
  ASSERT_EQ(listzip(good.data(), good.size()).members.size(), 2u);
  survivesdamage(good, [](const uint8_t* d, size_t n) { return listzip(d, n); });

  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    const char* error;
  } cases[] = {
      {"nothing", {}, ZIP_NOTZIP},
      {"some text", {'h', 'e', 'l', 'l', 'o'}, ZIP_NOTZIP},
      {"a local header and no end", {'P', 'K', 3, 4, 0, 0, 0, 0}, ZIP_INVALID},
      // The end record claims a directory larger than the file.
      {"directory past the start", {'P', 'K', 5, 6, 0, 0, 0, 0, 1, 0, 1, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ZIP_INVALID},
  };
  // The first two cases have no end record and no PK 3 4 start, so they are not ZIP files. In the
  // last case the directory size of 255 exceeds the end record's position of 0.
  for (const Case& c : cases) {
    ArchiveListing l = listzip(c.data.data(), c.data.size());
    EXPECT_EQ(l.error, c.error) << c.what;
    EXPECT_TRUE(l.members.empty()) << c.what;
  }
  // A name length that runs past the directory.
  std::vector<uint8_t> longname = good;
  size_t central = 0;
  for (size_t i = 0; i + 4 <= longname.size(); i++)
    if (longname[i] == 'P' && longname[i + 1] == 'K' && longname[i + 2] == 1 && longname[i + 3] == 2) {
      central = i;
      break;
    }
  // An offset of 0 would mean no central header was found, because the local header always comes
  // first.
  ASSERT_NE(central, 0u);
  // Offset 28 is the name length. FFFFh makes the header's total run past dir.end.
  longname[central + 28] = 0xFF;
  longname[central + 29] = 0xFF;
  EXPECT_EQ(listzip(longname.data(), longname.size()).error, ZIP_INVALID);
}

TEST(ZipMethods, NamesOfCurrentMethodsAndUnknownOnes) {
  EXPECT_STREQ(zipmethodname(0), " Stored ");
  EXPECT_STREQ(zipmethodname(6), "Imploded");
  EXPECT_STREQ(zipmethodname(8), "Deflated");
  EXPECT_STREQ(zipmethodname(93), "  Zstd  ");
  // Method 7 and 65535 have no case and fall to the default. Every name is 8 characters wide so
  // that the listing's columns stay in line.
  EXPECT_STREQ(zipmethodname(7), "Unknown ");
  EXPECT_STREQ(zipmethodname(65535), "Unknown ");
}

}  // namespace
