// The viewers' listing lines and totals, the choice of viewer row, and the
// ZIP listing drawn in its window.
#include "filer/viewarchive.h"

#include <gtest/gtest.h>

#include <cstring>

#include "filer/defaults.h"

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
