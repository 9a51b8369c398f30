/// Test support for the filer's operations: a scratch drive D: as the
/// current folder, a blank screen, and a board whose conference table each
/// test fills in (freed again after the test).
#pragma once
#include <unistd.h>

#include <cstdlib>

#include "config/datafile.h"
#include "filer/defaults.h"
#include "filer/filer.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/screen.h"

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
  // An unattended run with the working defaults as new and no question asked.
  void batchrun() {
    defaults = DefaultsState{};
    defaultdefaults(&defaults.work);
    defaults.work.nonstop = 1;
    filer = FilerState{};
    filer.batchmode = true;
    retry = RetrySettings{};
  }
};
