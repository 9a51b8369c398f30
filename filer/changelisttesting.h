// A scratch board for the change list, its backups, undo and the log: a
// backup directory, two DIR folders, an unattended log.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "filer/changelist.h"
#include "filer/defaults.h"
#include "filer/filer.h"
#include "filer/logwindow.h"
#include "lib/filetesting.h"
#include "lib/notice.h"

class ChangeListDrive : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    ASSERT_EQ(::chdir(root.c_str()), 0);
    mkdirs("BAK");
    mkdirs("A");
    mkdirs("B");
    memset(&defaults.work, 0, sizeof defaults.work);
    snprintf(defaults.work.backupdir, sizeof defaults.work.backupdir, "D:\\BAK\\");
    defaults.work.nonstop = 1;
    filer = FilerState{};
    setunattended(false);
    processlog = LogState{};
    processlog.continuous = true;
  }
  void TearDown() override {
    closechangelist();
    ScratchDrive::TearDown();
  }
};
