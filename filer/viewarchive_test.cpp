// The viewers' listing lines and totals, the choice of viewer row, and the
// ZIP listing drawn in its window.
#include "filer/viewarchive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "filer/arclister.h"
#include "filer/defaults.h"
#include "filer/ziplister.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"

namespace {

ArchiveMember member(const char* name, uint64_t size, uint64_t packed, int method, uint16_t date, uint16_t time) {
  ArchiveMember m;
  m.name = name;
  m.size = size;
  m.packed = packed;
  m.method = method;
  m.date = date;
  m.time = time;
  return m;
}

// 7 March 1993, 15:42.
constexpr uint16_t DATE = (13 << 9) | (3 << 5) | 7, TIME = (15 << 11) | (42 << 5);

TEST(ViewLines, ZipLinesKeepTheirColumns) {
  struct Case {
    ArchiveMember m;
    const char* line;
  } cases[] = {
      {member("SRC/MAIN.C", 1000, 400, 8, DATE, TIME),
       "MAIN.C               1000  Deflated   60%         400  07 Mar 93  15:42"},
      {member("STORED.DAT", 1000, 1000, 0, DATE, TIME),
       "STORED.DAT           1000   Stored     0%        1000  07 Mar 93  15:42"},
      {member("GREW.DAT", 1000, 1050, 1, DATE, TIME),
       "GREW.DAT             1000   Shrunk    -5%        1050  07 Mar 93  15:42"},
      // A saving that rounds up to 100 shows 0; no date shows 1 Jan 80.
      {member("EMPTYISH", 100000, 1, 8, 0, 0),
       "EMPTYISH           100000  Deflated    0%           1  01 Jan 80  00:00"},
      {member("A-NAME-FAR-TOO-LONG.TXT", 5, 5, 93, DATE, TIME),
       "A-NAME-FAR-TOO-L        5    Zstd      0%           5  07 Mar 93  15:42"},
      {member("BAD\x1b[2JNAME", 0, 0, 77, (46 << 9) | (13 << 5) | 31, TIME),
       "BAD?[2JNAME             0  Unknown     0%           0  31 Jan 26  15:42"},
  };
  for (const Case& c : cases) EXPECT_EQ(ziplistline(c.m), c.line);
  // Sizes past 32 bits are printed whole and unsigned.
  EXPECT_EQ(ziplistline(member("HUGE.ISO", 5000000000ULL, 4000000000ULL, 8, DATE, TIME)),
            "HUGE.ISO         5000000000  Deflated   20%    4000000000  07 Mar 93  15:42");
  EXPECT_EQ(ziptotals(3, 3000, 1450)[1], "Total      3         3000             52%        1450");
}

TEST(ViewLines, ArcLinesUseCommasAndBlankAMissingDate) {
  struct Case {
    ArchiveMember m;
    const char* line;
  } cases[] = {
      {member("NUMS.TXT", 13890, 6093, 8, DATE, TIME),
       "NUMS.TXT           13,890  Crunched   56%       6,093  07 Mar 93  15:42"},
      {member("TINY.DAT", 3, 3, 2, DATE, TIME),
       "TINY.DAT                3    -----     0%           3  07 Mar 93  15:42"},
      {member("GREW.DAT", 100, 120, 3, DATE, TIME),
       "GREW.DAT              100   Packed   -20%         120  07 Mar 93  15:42"},
      {member("NODATE.DAT", 1234567, 1000, 9, 0, 0),
       "NODATE.DAT      1,234,567  Squashed  100%       1,000                  "},
      {member("EMPTY.TXT", 0, 0, 2, DATE, 0),
       "EMPTY.TXT               0    -----   100%           0  07 Mar 93  00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(arclistline(c.m), c.line);
  EXPECT_EQ(arctotals(30, 1234567, 1000)[1], "        30      1,234,567            100%       1,000");
}

TEST(ViewLines, SavingFactorsAreRoundedIn64Bits) {
  EXPECT_EQ(savingfactor(0, 0), 0);
  EXPECT_EQ(savingfactor(200, 101), 50);  // 49.5 rounds up
  EXPECT_EQ(savingfactor(200, 103), 49);  // 48.5 rounds up
  EXPECT_EQ(savingfactor(1000, 1050), -5);
  EXPECT_EQ(savingfactor(0xFFFFFFFFFFFFFFFFULL, 0x7FFFFFFFFFFFFFFFULL), 50);
}

// Archives past 2 and 4 GiB, built sparse: only the headers take disk.
void put16(std::string& s, uint64_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint64_t v) {
  put16(s, v & 0xFFFF);
  put16(s, (v >> 16) & 0xFFFF);
}
void put64(std::string& s, uint64_t v) {
  put32(s, v & 0xFFFFFFFF);
  put32(s, v >> 32);
}

constexpr int64_t GiB = int64_t{1} << 30;
using Pieces = std::vector<std::pair<int64_t, std::string>>;

// A stored member's central header; sizes past 32 bits go to a ZIP64 field.
std::string central(const std::string& name, uint64_t size) {
  bool big = size > 0xFFFFFFFFu;
  std::string h = "PK\x01\x02";
  put16(h, 45);
  put16(h, 45);
  put16(h, 0);
  put16(h, 0);  // stored
  put16(h, TIME);
  put16(h, DATE);
  put32(h, 0);
  put32(h, big ? 0xFFFFFFFFu : size);
  put32(h, big ? 0xFFFFFFFFu : size);
  put16(h, name.size());
  put16(h, big ? 20 : 0);
  for (int i = 0; i < 3; i++) put16(h, 0);  // comment, disk, internal attributes
  put32(h, 0);                                // external attributes
  put32(h, 0);                                // local header offset
  h += name;
  if (big) {
    put16(h, 1);
    put16(h, 16);
    put64(h, size);
    put64(h, size);
  }
  return h;
}

std::string endrecord(uint64_t entries, uint64_t dirsize, uint64_t diroffset) {
  std::string e = "PK\x05\x06";
  put32(e, 0);
  put16(e, entries);
  put16(e, entries);
  put32(e, dirsize);
  put32(e, diroffset);
  put16(e, 0);
  return e;
}

// A ZIP whose members are all stored, with its central directory at dirat.
// With ZIP64 the ZIP64 end records stand before the end record, which then
// holds only FFh; a broken one marks the end record so but leaves them out.
enum Zip64 { NOZIP64, ZIP64, ZIP64BROKEN };
Pieces zipfile(const std::vector<std::pair<std::string, uint64_t>>& members, int64_t dirat, Zip64 zip64) {
  std::string local = "PK\x03\x04" + std::string(26, '\0');
  std::string dir;
  for (const auto& m : members) dir += central(m.first, m.second);
  std::string tail = dir;
  if (zip64 == ZIP64) {
    int64_t recat = dirat + int64_t(dir.size());
    tail += "PK\x06\x06";
    put64(tail, 44);
    put16(tail, 45);
    put16(tail, 45);
    put32(tail, 0);
    put32(tail, 0);
    put64(tail, members.size());
    put64(tail, members.size());
    put64(tail, dir.size());
    put64(tail, uint64_t(dirat));
    tail += "PK\x06\x07";
    put32(tail, 0);
    put64(tail, uint64_t(recat));
    put32(tail, 1);
  }
  if (zip64 != NOZIP64)
    tail += endrecord(0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu);
  else  // a writer without ZIP64 keeps the low 32 bits of the offset
    tail += endrecord(members.size(), dir.size(), uint64_t(dirat) & 0xFFFFFFFFu);
  return {{0, local}, {dirat, tail}};
}

// An ARC member header (method 2, stored) followed by size bytes of data.
std::string archeader(const std::string& name, uint64_t size) {
  std::string h = "\x1A\x02" + name + std::string(13 - name.size(), '\0');
  put32(h, size);
  put16(h, DATE);
  put16(h, TIME);
  put16(h, 0);
  put32(h, size);
  return h;
}

class BigArchives : public ScratchDrive {
 protected:
  // Writes the pieces at their offsets; the file ends with the last one.
  void sparse(const std::string& rel, const Pieces& pieces) {
    int fd = ::open((root + "/" + rel).c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    for (const auto& p : pieces)
      ASSERT_EQ(::pwrite(fd, p.second.data(), p.second.size(), p.first), ssize_t(p.second.size()));
    ::close(fd);
  }
};

TEST_F(BigArchives, ArchivesPastTwoGiBListFromTheirFile) {
  const uint64_t ISO = 3584ull << 20;  // 3.5 GiB: above any signed 32-bit size
  const int64_t ARCEND = 29 + 3 * GiB + 29 + 2 * GiB;
  struct Case {
    const char* what;
    bool zip;
    Pieces pieces;
    std::vector<std::pair<std::string, uint64_t>> members;
    const char* error;
  } cases[] = {
      {"directory past 2 GiB", true, zipfile({{"A.TXT", 100}, {"CD/BIG.ISO", ISO}}, 3 * GiB, NOZIP64),
       {{"A.TXT", 100}, {"CD/BIG.ISO", ISO}}, nullptr},
      // The offset in the end record has wrapped; the directory is found
      // from where the end record stands.
      {"past 4 GiB without ZIP64", true, zipfile({{"LATE.DAT", 7}}, 4 * GiB + GiB / 2, NOZIP64),
       {{"LATE.DAT", 7}}, nullptr},
      {"ZIP64 past 4 GiB", true, zipfile({{"DVD.ISO", 6 * uint64_t(GiB)}}, 5 * GiB, ZIP64),
       {{"DVD.ISO", 6 * uint64_t(GiB)}}, nullptr},
      // Beyond what the end record can say, with nothing to say it instead.
      {"ZIP64 records missing", true, zipfile({{"DVD.ISO", 6 * uint64_t(GiB)}}, 5 * GiB, ZIP64BROKEN), {}, ZIP_INVALID},
      {"ARC headers past 2 and 4 GiB", false,
       {{0, archeader("HUGE.DAT", 3 * uint64_t(GiB))},
        {29 + 3 * GiB, archeader("LATE.TXT", 2 * uint64_t(GiB))},
        {ARCEND, std::string("\x1A\x00", 2)}},
       {{"HUGE.DAT", 3 * uint64_t(GiB)}, {"LATE.TXT", 2 * uint64_t(GiB)}}, nullptr},
      // Cut short after the member past 4 GiB: the members before stay listed.
      {"ARC cut past 4 GiB", false,
       {{0, archeader("HUGE.DAT", 3 * uint64_t(GiB))},
        {29 + 3 * GiB, archeader("LATE.TXT", 2 * uint64_t(GiB))},
        {ARCEND - 1, std::string(1, '\0')}},
       {{"HUGE.DAT", 3 * uint64_t(GiB)}, {"LATE.TXT", 2 * uint64_t(GiB)}}, ARC_INVALID},
  };
  for (const Case& c : cases) {
    sparse("BIG.ARK", c.pieces);
    int h = dosopen("D:\\BIG.ARK", OPEN_READ | SH_DENYWRITE);
    ASSERT_GE(h, 0) << c.what;
    std::vector<ArchiveMember> got;
    auto sink = [&got](const ArchiveMember& m) {
      got.push_back(m);
      return true;
    };
    ArchiveSource source = filesource(h);
    EXPECT_EQ(source.size, uint64_t(c.pieces.back().first) + c.pieces.back().second.size()) << c.what;
    const char* error = c.zip ? listzip(source, sink) : listarc(source, sink);
    dosclose(h);
    EXPECT_STREQ(error ? error : "", c.error ? c.error : "") << c.what;
    ASSERT_EQ(got.size(), c.members.size()) << c.what;
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].name, c.members[i].first) << c.what;
      EXPECT_EQ(got[i].size, c.members[i].second) << c.what;
      EXPECT_EQ(got[i].packed, c.members[i].second) << c.what;
    }
  }
  // Shown unsigned and whole, never negative; an ARC size of ten digits
  // leaves the saving factor readable.
  EXPECT_EQ(ziplistline(member("CD/BIG.ISO", ISO, ISO, 0, DATE, TIME)),
            "BIG.ISO          3758096384   Stored     0%    3758096384  07 Mar 93  15:42");
  EXPECT_EQ(arclistline(member("HUGE.DAT", 3 * uint64_t(GiB), 3 * uint64_t(GiB), 2, DATE, TIME)),
            "HUGE.DAT       3221225472    -----     0%  3221225472  07 Mar 93  15:42");
}

TEST(ViewerRows, TheFirstFittingRowOfTheTableWins) {
  defaultdefaults(&defaults.work);
  auto row = [](int i, const char* ext, const char* command) {
    std::snprintf(defaults.work.viewers[i].extension, sizeof defaults.work.viewers[i].extension, "%s", ext);
    std::snprintf(defaults.work.viewers[i].command, sizeof defaults.work.viewers[i].command, "%s", command);
  };
  row(0, "arc", "INTERNAL");
  row(1, "ZIP", "INTERNAL");
  row(2, "", "");
  row(3, "GIF", "feh");
  EXPECT_EQ(viewerrow("C:\\FILES\\GAME.ARC"), 0);  // a lower-case row fits
  EXPECT_EQ(viewerrow("C:\\FILES\\GAME.zip"), 1);
  EXPECT_EQ(viewerrow("C:\\FILES\\PIC.GIF"), 3);
  EXPECT_EQ(viewerrow("C:\\FILES\\README"), -1);
  // The dot of a directory is no extension of the file.
  EXPECT_EQ(viewerrow("C:\\FILES.ZIP\\README"), -1);
  row(4, "???", "less");
  EXPECT_EQ(viewerrow("C:\\FILES.ZIP\\README"), 4);
  row(0, "???", "less");
  EXPECT_EQ(viewerrow("C:\\FILES\\GAME.ZIP"), 0);  // ??? before ZIP takes ZIP files too
}

}  // namespace
