#include "filer/dirline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A line with the entry columns: name 0-11, size 12-20, date 23-30, text 33.
std::string entry(const char* name, const char* size, const char* date, const char* rest) {
  char buf[300];
  snprintf(buf, sizeof buf, "%-12.12s%9s  %s%s", name, size, date, rest);
  return buf;
}
std::string entry(const char* name, const char* size, const char* date, const std::string& rest) {
  return entry(name, size, date, "") + rest;
}

uint16_t packed(int y, int m, int d) { return static_cast<uint16_t>(((y - 1980) << 9) | (m << 5) | d); }

TEST(DirDate, ParseTable) {
  struct Case {
    const char* text;
    uint16_t want;
  } cases[] = {
      {"3-7-89", packed(1989, 3, 7)},   {"03/07/89", packed(1989, 3, 7)},
      {"030789", packed(1989, 3, 7)},   {"1-2-88  ", packed(1988, 1, 2)},
      {"12-12-26", packed(2026, 12, 12)}, {"01-01-79", packed(2079, 1, 1)},
      {"01-01-00", packed(2000, 1, 1)}, {"03-07-1989", 0},
      {"01-01-2000", 0},                {"00-00-00", 0},
      {"13-01-89", 0},                  {"01-32-89", 0},
      {"OFF-LINE", DATE_OFFLINE},       {"ARCHIVE ", DATE_OFFLINE},
      {"DELETED ", DATE_DELETED},       {"DELEGATE", DATE_DELETED},
      {"", 0},                          {"--", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parsedirdate(c.text), c.want) << c.text;
}

TEST(DirDate, RoundTripsEveryDayFrom1980To2079) {
  char text[9];
  for (int y = 1980; y <= 2079; y++)
    for (int m = 1; m <= 12; m++)
      for (int d = 1; d <= 31; d++) {
        uint16_t p = packed(y, m, d);
        ASSERT_EQ(parsedirdate(formatdirdate(p, text)), p) << text;
      }
  EXPECT_STREQ(formatdirdate(packed(2026, 12, 12), text), "12-12-26");
  EXPECT_STREQ(formatdirdate(DATE_OFFLINE, text), "OFF-LINE");
  EXPECT_STREQ(formatdirdate(DATE_DELETED, text), "DELETED ");
}

struct Read {
  DirLineReader reader;
  uint16_t n = 0;
  DirLine line(const char* text) {
    DirLine l;
    classifydirline(reader, text, n++, &l);
    return l;
  }
  DirLine line(const std::string& text) {
    DirLine l;
    classifydirline(reader, text, n++, &l);
    return l;
  }
};

TEST(DirLineRules, EntriesTextAndSecondaryLines) {
  Read r;
  r.reader.conf = 3;
  r.reader.dir = 7;
  EXPECT_EQ(r.line(DIRHEADING1).kind, LINE_TEXT);
  EXPECT_EQ(r.line(DIRHEADING2).kind, LINE_TEXT);
  EXPECT_EQ(r.line("   | after text is text").kind, LINE_TEXT);
  DirLine e = r.line("LS_OS2.ARC      21504  06-04-88  Unix-like dir lister, OS/2 protected mode !!");
  ASSERT_EQ(e.kind, LINE_FILE);
  EXPECT_STREQ(e.file.origname, "LS_OS2.ARC");
  EXPECT_STREQ(e.file.name, "LS_OS2.ARC");
  EXPECT_EQ(e.file.size, 21504);
  EXPECT_EQ(e.file.date, packed(1988, 6, 4));
  EXPECT_EQ(e.file.diskstatus, DISK_LISTED);
  EXPECT_EQ(e.file.conf, 3);
  EXPECT_EQ(e.file.dir, 7);
  EXPECT_EQ(e.file.lineno, 3);
  EXPECT_STREQ(e.file.description, "Unix-like dir lister, OS/2 protected mode !!");
  DirLine s1 = r.line("                               | first");
  DirLine s2 = r.line("    | second");
  ASSERT_EQ(s1.kind, LINE_SECONDARY);
  ASSERT_EQ(s2.kind, LINE_SECONDARY);
  EXPECT_STREQ(s2.secondary.parentname, "LS_OS2.ARC");
  EXPECT_EQ(s2.secondary.parentline, 3);
  EXPECT_EQ(s2.secondary.parentdate, packed(1988, 6, 4));
  EXPECT_EQ(s1.secondary.seq, 1);
  EXPECT_EQ(s2.secondary.seq, 2);
  EXPECT_EQ(r.line("    no bar here").kind, LINE_TEXT);
  EXPECT_EQ(r.line("    | after a broken run").kind, LINE_TEXT);
  EXPECT_EQ(r.line(entry("Z.ZIP", "1", "01-01-89", "  z").c_str()).kind, LINE_FILE);
  EXPECT_EQ(r.line(" | new parent").secondary.parentname[0], 'Z');
}

TEST(DirLineRules, EdgeLines) {
  struct Case {
    std::string text;
    uint16_t kind;
    uint16_t date;
    int64_t size;
    const char* desc;
  } cases[] = {
      // 29 characters that look like an entry
      {entry("A.ZIP", "1", "1-01-89", "").substr(0, 29), LINE_TEXT, 0, 0, ""},
      {entry("A.ZIP", "1", "1-01-89", ""), LINE_FILE, packed(1989, 1, 1), 1, ""},
      {entry("A.ZIP", "1", "01-01-89", ""), LINE_FILE, packed(1989, 1, 1), 1, ""},
      {entry("A.ZIP", "1", "01-01-89", "  "), LINE_FILE, packed(1989, 1, 1), 1, ""},
      {entry("B.ZIP", "1,234", "01-01-89", "  x"), LINE_FILE, packed(1989, 1, 1), 1, "x"},
      // No file has a negative size.
      {entry("C.ZIP", "-12", "ARCHIVE ", "  x"), LINE_FILE, DATE_OFFLINE, 0, "x"},
      {entry("C.ZIP", "12", "DELEGATE", "  x"), LINE_FILE, DATE_DELETED, 12, "x"},
      {entry("D.ZIP", "5", "01-01-2000", "  x"), LINE_TEXT, 0, 0, ""},
      {entry("D.ZIP", "5", "13-01-89", "  x"), LINE_TEXT, 0, 0, ""},
      {entry("E.ZIP", "", "12-12-26", "  none"), LINE_FILE, packed(2026, 12, 12), 0, "none"},
      {" " + entry("F.ZIP", "5", "01-01-89", "  x"), LINE_TEXT, 0, 0, ""},
  };
  for (const Case& c : cases) {
    Read r;
    DirLine l = r.line(c.text.c_str());
    EXPECT_EQ(l.kind, c.kind) << c.text << "|";
    if (l.kind != LINE_FILE) continue;
    EXPECT_EQ(l.file.date, c.date) << c.text;
    EXPECT_EQ(l.file.size, c.size) << c.text;
    EXPECT_STREQ(l.file.description, c.desc) << c.text;
  }
}

TEST(DirLineRules, WritingBack) {
  Read r;
  char out[256];
  // No description: two blanks after the date.
  DirLine l = r.line(entry("A.ZIP", "1", "01-01-89", "").c_str());
  EXPECT_EQ(std::string(formatdirline(l, out)), entry("A.ZIP", "1", "01-01-89", "  "));
  // The field holds 45 characters of a description; the line written back
  // keeps the rest while the description is not edited, also when other
  // columns change.
  std::string desc(60, 'd');
  std::string longentry = entry("G.ZIP", "100", "02-03-90", ("  " + desc).c_str());
  l = r.line(longentry.c_str());
  EXPECT_EQ(std::string(formatdirline(l, out)), entry("G.ZIP", "100", "02-03-90", ("  " + desc.substr(0, 45)).c_str()));
  EXPECT_EQ(dirlinetext(l), longentry);
  l.file.date = DATE_OFFLINE;
  EXPECT_EQ(dirlinetext(l), entry("G.ZIP", "100", "OFF-LINE", ("  " + desc).c_str()));
  strcpy(l.file.description, "new");
  EXPECT_EQ(dirlinetext(l), entry("G.ZIP", "100", "OFF-LINE", "  new"));
  // Current fields are written: a long name is cut, a size beyond the column
  // is written as the widest that fits, so the line stays an entry.
  strcpy(l.file.name, "LONGNAME.ZIPX");
  l.file.size = 5000000000LL;
  l.file.date = DATE_DELETED;
  l.file.description[0] = '\0';
  EXPECT_STREQ(formatdirline(l, out), "LONGNAME.ZIP999999999  DELETED   ");
  EXPECT_EQ(dirlinetext(l), "LONGNAME.ZIP999999999  DELETED   ");
  Read again;
  DirLine back = again.line(dirlinetext(l).c_str());
  EXPECT_EQ(back.kind, LINE_FILE);
  EXPECT_EQ(back.file.size, 999999999);
  // A size column the fields would not write alike ("1,234") comes back as
  // it was while the entry is not changed.
  Read r3;
  std::string comma = entry("B.ZIP", "1,234", "01-01-89", "  x");
  EXPECT_EQ(dirlinetext(r3.line(comma.c_str())), comma);
  // A whole 101-character piece survives as text.
  std::string piece(101, 'x');
  l = r.line(piece.c_str());
  EXPECT_EQ(std::string(formatdirline(l, out)), piece);
  Read r2;
  r2.line(entry("H.ZIP", "1", "01-01-89", "  x").c_str());
  std::string sec = " |" + std::string(99, 's');
  l = r2.line(sec.c_str());
  ASSERT_EQ(l.kind, LINE_SECONDARY);
  EXPECT_EQ(std::string(formatdirline(l, out)), sec);
}

// A line holding a NUL is read up to it and kept whole: written back as it
// was, and what follows the NUL stays after the fields when the sysop edits
// what the fields show.
TEST(DirLineRules, WhatFollowsANulSurvivesEdits) {
  std::string nul(1, '\0');
  Read r;
  std::string desc = entry("N.ZIP", "7", "01-01-89", "  one" + nul + "two");
  DirLine e = r.line(desc);
  ASSERT_EQ(e.kind, LINE_FILE);
  EXPECT_STREQ(e.file.description, "one");
  EXPECT_EQ(dirlinetext(e), desc);
  e.file.date = DATE_OFFLINE;
  EXPECT_EQ(dirlinetext(e), entry("N.ZIP", "7", "OFF-LINE", "  one" + nul + "two"));
  strcpy(e.file.description, "new");
  EXPECT_EQ(dirlinetext(e), entry("N.ZIP", "7", "OFF-LINE", "  new"));
  // Past a full description field.
  std::string full = entry("F.ZIP", "7", "01-01-89", "  " + std::string(45, 'd') + nul + "tail");
  e = r.line(full);
  e.file.size = 8;
  EXPECT_EQ(dirlinetext(e), entry("F.ZIP", "8", "01-01-89", "  " + std::string(45, 'd') + nul + "tail"));

  std::string sec = "   | note" + nul + "more";
  DirLine s = r.line(sec);
  ASSERT_EQ(s.kind, LINE_SECONDARY);
  EXPECT_EQ(dirlinetext(s), sec);
  strcpy(s.secondary.text, "   | notes");
  EXPECT_EQ(dirlinetext(s), "   | notes" + nul + "more");

  Read t;
  DirLine l = t.line("ab" + nul + "cd");
  ASSERT_EQ(l.kind, LINE_TEXT);
  EXPECT_EQ(dirlinetext(l), "ab" + nul + "cd");
  strcpy(l.plain.text, "abX");
  EXPECT_EQ(dirlinetext(l), "abX" + nul + "cd");
  // A line without one is held by its record alone, as before.
  EXPECT_EQ(t.line(std::string("plain text")).longtext, 0u);
}

}  // namespace
