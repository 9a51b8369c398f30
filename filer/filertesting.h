/// Test support for the filer's operations: a scratch drive D: as the
/// current folder, a blank screen, and a board whose conference table each
/// test fills in (freed again after the test); the line store filled as the
/// DIR reader fills it.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/datafile.h"
#include "filer/defaults.h"
#include "filer/dirline.h"
#include "filer/filer.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "lib/virtual.h"

// The store as the DIR reader leaves it: room for capacity lines, the lines
// read as DIR dir of conference conf.
inline void storelines(const std::vector<std::string>& lines, uint32_t capacity, int conf, int dir) {
  vopen(capacity, sizeof(DirLine));
  filer.linecount = 0;
  DirLineReader reader;
  reader.conf = conf;
  reader.dir = dir;
  for (const std::string& l : lines) {
    DirLine d;
    classifydirline(reader, l, uint16_t(filer.linecount), &d);
    ASSERT_EQ(vstore(filer.linecount, &d), 0);
    filer.linecount++;
  }
}

// Line i of the store.
inline DirLine storedline(uint32_t i) {
  DirLine d;
  std::memset(&d, 0, sizeof d);
  EXPECT_EQ(vread(i, &d), 0);
  return d;
}

class FilerBoard : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    if (::chdir(root.c_str()) != 0) FAIL() << "cannot enter " << root;
    videoinit();
    clearscreen();
    freeconfig();
  }
  void TearDown() override {
    freeconfig();
    ScratchDrive::TearDown();
  }
  // Conferences 0 to last, blank, as the board's configuration.
  ConferenceEntry* conferences(int last) {
    mainconfig.numconf = static_cast<uint8_t>(last);
    mainconfig.conftable = static_cast<ConferenceEntry*>(std::calloc(last + 1, sizeof(ConferenceEntry)));
    return mainconfig.conftable;
  }
  // Fresh defaults whose file is D:\QVXFILER.DEF, not read yet.
  void defaultsfile() {
    defaults = DefaultsState{};
    std::snprintf(defaults.path, sizeof defaults.path, "D:\\QVXFILER.DEF");
  }
  // QVXFILER.DEF as the disk holds it.
  FilerDefaults defaultsondisk() {
    FilerDefaults d{};
    std::string raw = slurp("QVXFILER.DEF");
    EXPECT_EQ(raw.size(), sizeof d);
    std::memcpy(&d, raw.data(), std::min(raw.size(), sizeof d));
    return d;
  }
  // An unattended run with the working defaults as new and no question asked.
  void batchrun() {
    defaults = DefaultsState{};
    defaultdefaults(&defaults.work);
    defaults.work.nonstop = 1;
    filer = FilerState{};
    setunattended(true);
    retry = RetrySettings{};
  }
};
