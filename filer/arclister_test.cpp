// The ARC lister against archives of the Debian arc program, read back with
// arc v, and on archives cut short or damaged.
#include "filer/arclister.h"

#include <gtest/gtest.h>

#include <sstream>

#include "filer/archivetesting.h"

namespace {

// arc v's table: name, length, stowage, size now, date and time per member.
struct ArcRow {
  // Each field is read as one whitespace-separated word from arc v's table; length and size are
  // read as numbers.
  std::string name, stowage, sf, day, month, year, time;
  uint64_t length, size;
};
std::vector<ArcRow> arcrows(const std::string& listing) {
  std::vector<ArcRow> rows;
  std::istringstream in(listing);
  std::string line;
  int rules = 0;
  while (std::getline(in, line)) {
    if (line.find("====") != std::string::npos) {
      rules++;
      continue;
    }
    // Member rows lie between the first and second "====" rules; the header above them and the
    // totals below them are skipped.
    if (rules != 1) continue;
    std::istringstream f(line);
    ArcRow r;
    f >> r.name >> r.length >> r.stowage >> r.sf >> r.size >> r.day >> r.month >> r.year >> r.time;
    rows.push_back(r);
  }
  return rows;
}

// These are arc v's words for each method: arcmethodname's names without the padding, and "--" for
// methods 1 and 2.
const char* stowage(int method) {
  switch (method) {
    case 1:
    case 2: return "--";
    case 3: return "Packed";
    case 4: return "Squeezed";
    case 5:
    case 6: return "crunched";
    case 7:
    case 8: return "Crunched";
    default: return "Squashed";
  }
}

// DOS date: day in bits 0-4, month 1-12 in bits 5-8, years since 1980 in bits 9-15, printed with
// two digits. For 1993-03-07 that is 13<<9 | 3<<5 | 7, giving "7 Mar 93"; for 2019, 39 + 80 = 119
// gives "19".
std::string arcdate(uint16_t date) {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[20];
  std::snprintf(text, sizeof text, "%u %s %02u", date & 31u, months[((date >> 5) & 15u) - 1],
                ((date >> 9) + 80u) % 100u);
  return text;
}
// DOS time: hours in bits 11-15 and minutes in bits 5-10, on arc's 12-hour clock. 15:42 gives
// "3:42p", and hour 0 gives "12:..a".
std::string arctime(uint16_t time) {
  unsigned h = time >> 11, m = (time >> 5) & 63u;
  char text[12];
  std::snprintf(text, sizeof text, "%u:%02u%c", h % 12 == 0 ? 12 : h % 12, m, h < 12 ? 'a' : 'p');
  return text;
}

using ArcLister = ArchiverFolder;

TEST_F(ArcLister, ListsWhatArcListsForStoredAndPackedMembers) {
  std::string numbers;
  for (int i = 0; i < 3000; i++) numbers += std::to_string(i) + "\n";
  put("NUMS.TXT", numbers);
  put("TINY.DAT", "xyz");
  put("RUNS.BIN", std::string(300, 'a') + std::string(300, 'b'));
  put("EMPTY.TXT", "");
  // The dates fall on either side of 2000, which exercises the two-digit year in arcdate.
  run("touch -t 199303071542 TINY.DAT && touch -t 201912311259 EMPTY.TXT");
  run("arc a TEST.ARC NUMS.TXT TINY.DAT RUNS.BIN EMPTY.TXT >/dev/null");
  std::vector<uint8_t> data = bytes("TEST.ARC");
  ArchiveListing l = listarc(data.data(), data.size());
  EXPECT_EQ(l.error, nullptr);
  std::vector<ArcRow> rows = arcrows(run("arc v TEST.ARC"));
  // These are assertions so the loop below never indexes past either vector.
  ASSERT_EQ(l.members.size(), 4u);
  ASSERT_EQ(rows.size(), 4u);
  for (size_t i = 0; i < rows.size(); i++) {
    const ArchiveMember& m = l.members[i];
    EXPECT_EQ(m.name, rows[i].name);
    EXPECT_EQ(m.size, rows[i].length) << m.name;
    EXPECT_EQ(m.packed, rows[i].size) << m.name;
    EXPECT_STREQ(stowage(m.method), rows[i].stowage.c_str()) << m.name;
    EXPECT_EQ(arcdate(m.date), rows[i].day + " " + rows[i].month + " " + rows[i].year) << m.name;
    EXPECT_EQ(arctime(m.time), rows[i].time) << m.name;
  }
}

TEST_F(ArcLister, DamagedArchivesEndWithAMessageInsideTheData) {
  put("A.TXT", std::string(500, 'a'));
  put("B.TXT", "bee");
  run("arc a TWO.ARC A.TXT B.TXT >/dev/null");
  std::vector<uint8_t> good = bytes("TWO.ARC");
  ASSERT_EQ(listarc(good.data(), good.size()).members.size(), 2u);
  survivesdamage(good, [](const uint8_t* d, size_t n) { return listarc(d, n); });
  // Cut anywhere before its end mark, an archive is invalid.
  for (size_t cut = 0; cut + 1 < good.size(); cut++)
    EXPECT_EQ(listarc(good.data(), cut).error, ARC_INVALID) << cut;

  // A name that fills its 13 bytes is read as 12 characters.
  std::vector<uint8_t> full = good;
  // Bytes 2 to 14 are the first member's 13-byte name field after the marker and method. With no
  // NUL in it, strnlen stops at 12.
  for (size_t i = 2; i < 15; i++) full[i] = 'N';
  ArchiveListing l = listarc(full.data(), full.size());
  ASSERT_FALSE(l.members.empty());
  EXPECT_EQ(l.members[0].name, "NNNNNNNNNNNN");

  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    const char* error;
    size_t members;
  } cases[] = {
      {"nothing", {}, ARC_INVALID, 0},
      {"no marker in 132 bytes", std::vector<uint8_t>(200, 'x'), ARC_INVALID, 0},
      {"just the end mark", {0x1A, 0}, nullptr, 0},
      {"marker after some bytes", {'x', 'y', 0x1A, 0}, nullptr, 0},
      {"method above 9", {0x1A, 10, 'A', 0}, ARC_INVALID, 0},
      {"header cut short", {0x1A, 2, 'A', '.', 'B', 0}, ARC_INVALID, 0},
      // A method 1 member: 10 bytes after the name, its size said once.
      {"old style member",
       {0x1A, 1, 'O', 'L', 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0x21, 0x1A, 0, 0, 0, 0, 'h', 'i', 0x1A, 0},
       nullptr, 1},
      // A compressed size that runs past the end of the archive.
      {"size past the end", {0x1A, 2, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
       ARC_INVALID, 1},
  };
  // In "old style member" the 23-byte header holds a date whose high byte is 1Ah. The listing
  // still finds one member, because the search for the next marker starts only after the header
  // and the 2 packed bytes. In "size past the end" the member is passed to the sink before the
  // skip of 7FFFFFFFh bytes leaves nothing to read.
  for (const Case& c : cases) {
    ArchiveListing r = listarc(c.data.data(), c.data.size());
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(r.members.size(), c.members) << c.what;
  }
}

TEST(ArcSource, ReadErrorsAreToldApart) {
  ArchiveSource s;
  s.size = 100;
  // Every read fails, so the first read in listarc returns -1, and the result is ARC_READERROR
  // rather than ARC_INVALID.
  s.read = [](uint64_t, void*, size_t) -> long { return -1; };
  EXPECT_EQ(listarc(s, [](const ArchiveMember&) { return true; }), ARC_READERROR);
}

}  // namespace
