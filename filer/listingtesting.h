// The listing the sort, colour and pass tests share, and their fixture: a
// scratch drive with the program's state reset.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "filer/activity.h"
#include "filer/colorcopy.h"
#include "filer/defaults.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "lib/filetesting.h"
#include "lib/notice.h"
#include "lib/virtual.h"

inline std::string entry(const char* name, long size, const char* date, const char* description) {
  char text[128];
  snprintf(text, sizeof text, "%-12.12s%9ld  %s  %s", name, size, date, description);
  return text;
}

inline std::string esc(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\x1B' ? std::string("^[") : std::string(1, c);
  return out;
}

// Heading, five entries (two with secondary lines, one DELETED, one
// OFF-LINE, one of 2005) and a footer.
inline const std::vector<std::string> LISTING = {
    DIRHEADING1,
    DIRHEADING2,
    entry("DELTA.ZIP", 100, "03-04-89", "delta"),
    "   | delta one",
    "   | delta two",
    entry("ALPHA.ZIP", 200, "01-02-90", "alpha"),
    entry("OLD.ZIP", 300, "DELETED ", "gone"),
    "   | old note",
    entry("CHARLIE.ZIP", 400, "OFF-LINE", "away"),
    entry("ECHO.ZIP", 600, "01-02-05", "echo"),
    entry("BRAVO.ZIP", 500, "05-06-88", "bravo"),
    "   | bravo note",
    "-- end of listing --",
};

class ListingFixture : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    ASSERT_EQ(::chdir(root.c_str()), 0);
    videoinit();
    clearscreen();
    filer = FilerState{};
    setunattended(false);
    activity = ActivityState{};
    defaultdefaults(&defaults.work);
    ansistate = AnsiState{};
  }
  void TearDown() override {
    if (virtualstore.isopen) vclose(filer.linecount);
    filer.linecount = 0;
    ScratchDrive::TearDown();
  }
  void fill(const std::vector<std::string>& lines) { storelines(lines, 2000, 0, 0); }
  DirLine line(uint32_t i) { return storedline(i); }
  // The first 12 characters of each line, trailing blanks cut.
  std::vector<std::string> heads() {
    std::vector<std::string> out;
    char text[300];
    for (uint32_t i = 0; i < filer.linecount; i++) {
      DirLine d = line(i);
      formatdirline(d, text);
      std::string s(text, strnlen(text, 12));
      while (!s.empty() && s.back() == ' ') s.pop_back();
      out.push_back(s);
    }
    return out;
  }
};
