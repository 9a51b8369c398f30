/// Test support for the system manager: a scratch drive D: holding the
/// users file D:\USERS with its indexes in D:\ (or another folder), the
/// first colour set on a blank screen, and the program's state as new.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "config/mainconfig.h"
#include "lib/colors.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/notice.h"
#include "lib/screen.h"
#include "sysmgr/sysmgr.h"

class UsersBoard : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    videoinit();
    std::memcpy(colors.table, defaultset1, NUMROLES);
    std::snprintf(mainconfig.usersfile, sizeof mainconfig.usersfile, "D:\\USERS");
    indexfolder("D:\\");
    sm = SmState{};
    setunattended(false);
    retry = RetrySettings{};
  }
  void TearDown() override {
    retry = RetrySettings{};
    ScratchDrive::TearDown();
  }
  // The folder of the index files, as the configuration names it.
  void indexfolder(const char* dir) {
    std::snprintf(mainconfig.userindexdir, sizeof mainconfig.userindexdir, "%s", dir);
    deriveusersnames(&mainconfig);
  }
  // Row r of the screen, all 80 characters.
  static std::string row(int r) {
    std::string s;
    for (int c = 0; c < 80; c++) s += static_cast<char>(videomemory()[celloffset(c, r)]);
    return s;
  }
};
