// The duplicate/missing scan on a small board that has every awkward case at
// once, the binary search it compares with, and scans that stop early.
#include "filer/scanfiles.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>

#include "config/datafile.h"
#include "config/dlpathtesting.h"
#include "filer/defaults.h"
#include "filer/dircount.h"
#include "filer/dirlst_testing.h"
#include "filer/filer.h"
#include "filer/filertesting.h"
#include "lib/fileio.h"
#include "lib/filetesting.h"
#include "lib/screen.h"

namespace {

// The sign of the difference orders the small integers of the table below.
int compareint(const void* key, const void* element) {
  return *static_cast<const int*>(key) - *static_cast<const int*>(element);
}

// Every prefix of the table, from empty to whole, is searched for every key from 1 to 11. A key is
// there only when it is even and within the first n elements: with n 3 the table holds 2, 4 and 6,
// so 8 (8/2 = 4 > 3) must not be found. Key 1 lies below the first element and n 0 has no element
// at all, the two early returns.
TEST(SearchArray, FindsEveryElementAndNothingElse) {
  const int table[] = {2, 4, 6, 8, 10};
  for (size_t n = 0; n <= 5; n++) {
    for (int key = 1; key <= 11; key++) {
      const void* found = searcharray(&key, table, n, sizeof(int), compareint);
      bool there = key % 2 == 0 && size_t(key / 2) <= n;
      ASSERT_EQ(found != nullptr, there) << "n " << n << " key " << key;
      if (found) {
        EXPECT_EQ(*static_cast<const int*>(found), key);
      }
    }
  }
}

// Three conferences, of which the selection "XX" marks the first two. "Left out" is never scanned,
// so neither D:\N\F nor OTHER.ZIP appears in any report.
class Scan : public FilerBoard {
 protected:
  void SetUp() override {
    FilerBoard::SetUp();
    ConferenceEntry* t = conferences(2);
    std::strcpy(t[0].confname, "Main Board");
    std::strcpy(t[0].dirlist, "D:\\M\\DIR.LST");
    std::strcpy(t[0].pubdirfile, "D:\\M\\UPLOAD");
    std::strcpy(t[0].pubuploaddir, "D:\\M\\UP\\");
    std::strcpy(t[0].privdirfile, "D:\\M\\PRIV");
    std::strcpy(t[0].privuploaddir, "D:\\M\\PV\\");
    std::strcpy(t[0].dlpathlist, "D:\\M\\DLPATH.LST");
    std::strcpy(t[1].confname, "Games");
    std::strcpy(t[1].dirlist, "D:\\G\\DIR.LST");
    std::strcpy(t[1].dlpathlist, "D:\\G\\DLPATH.LST");
    t[1].privuploads = 1;
    std::strcpy(t[2].confname, "Left out");
    std::strcpy(t[2].dlpathlist, "D:\\N\\DLPATH.LST");
    for (const char* d : {"M", "M/UP", "M/PV", "M/F1", "S", "S/FILES", "G", "G/F", "N", "N/F"}) mkdirs(d);

    // Games names the shared DIR file again in lower case, and the scan reads it only once. It
    // counts there as Games' DIR 1, so DIR2 reports as DIR: 2.
    mkfile("M/DIR.LST", dirlistrecord("D:\\M\\DIR1", "", "One", 0) + dirlistrecord("D:\\S\\SHARED", "", "", 0));
    // The shared DIR file again, spelt another way.
    mkfile("G/DIR.LST", dirlistrecord("d:\\s\\shared", "", "", 0) + dirlistrecord("D:\\G\\DIR2", "", "", 0));
    // One directory named twice, and a line of nothing.
    mkfile("M/DLPATH.LST", "D:\\M\\F1\\\r\nd:\\m\\f1\r\n\r\nD:\\S\\FILES\r\n");
    mkfile("G/DLPATH.LST", "D:\\G\\F\\\r\n");
    mkfile("N/DLPATH.LST", "D:\\N\\F\\\r\n");

    // A heading line of 80 characters whose tail past them looks like an entry. FAKE.ZIP, the bad
    // month and the four-digit year all stay out of the missing section, so none of them is taken
    // for a file.
    std::string stray(80, ' ');
    stray.replace(0, 20, "A heading that runs");
    stray += "FAKE.ZIP          1  01-01-90  its tail looks like an entry";
    mkfile("M/DIR1",
           "Filename       Size      Date    Description of File Contents\r\n" + stray + "\r\n" +
               "ALPHA.ZIP          10  01-02-93  Alpha\r\n"
               "GHOST.ZIP          99  03-04-95  Not on disk\r\n"
               "  | a secondary line\r\n"
               "NOTADATE.ZIP        5  13-01-89  Not an entry\r\n"
               "LONGYEAR.ZIP        5  01-01-2000  Not an entry either\r\n");
    // DUP.TXT is listed once but lies in two folders, so it shows only among the disk duplicates.
    mkfile("S/SHARED", "DUP.TXT             5  05-06-94  Once\r\nSHARED.ARC         30  05-06-94  Shared\r\n");
    // Lower-case names match upper-case disk names. alpha.zip pairs with Main's ALPHA.ZIP as a DIR
    // duplicate, and readme.txt is not reported missing.
    mkfile("G/DIR2", "alpha.zip          10  01-02-93  Listed twice\r\nreadme.txt          7  02-02-92  Lower case\r\n");
    mkfile("M/UPLOAD", "UPL.ZIP             3  07-07-97  Upload\r\n");

    diskfile("M/F1/ALPHA.ZIP", 10, 0x1A22);
    // BETA.ZIP is listed nowhere. Its size needs 64 bits, and the report prints it whole.
    diskfile("M/F1/BETA.ZIP", 5000000000, 0x1A23);  // past 4 GiB, sparse
    diskfile("M/F1/DUP.TXT", 5, 0x1CC6);
    diskfile("S/FILES/DUP.TXT", 6, 0x1CC7);
    diskfile("S/FILES/SHARED.ARC", 30, 0x1CC6);
    diskfile("G/F/README.TXT", 7, 0x1842);
    diskfile("M/UP/UPL.ZIP", 3, 0x22E7);
    diskfile("N/F/OTHER.ZIP", 1, 0x22E7);

    // In a batch run a failed or stopped scan shows in filer.exitcode, not in a window.
    batchrun();
    std::snprintf(defaults.work.scanconfs, sizeof defaults.work.scanconfs, "XX");
    countalldirs();
  }
  // Truncating an empty file to the size gives it that length without writing data. The file's
  // time is set from the packed date, so the directory search reports it back.
  void diskfile(const std::string& rel, int64_t size, uint16_t date) {
    mkfile(rel, "");
    ASSERT_EQ(::truncate((root + "/" + rel).c_str(), size), 0);
    struct utimbuf t;
    t.actime = t.modtime = time_t(dos::unpacktime(date, 0x6000));
    ::utime((root + "/" + rel).c_str(), &t);
  }
  // The report from its first section on.
  std::string sections() {
    std::string report = slurp("ANALYSIS.RPT");
    size_t at = report.find("Disk directories scanned");
    return at == std::string::npos ? report : report.substr(at);
  }
};

// Each parent folder is made before its child. The check ends at the first blank line, so only the
// disk section is compared. Upload directories come first, in conference order, then each download
// path once.
TEST_F(Scan, EachDownloadPathLineIsOneWholeFolder) {
  for (const std::string& folder : dlpathtest::hostfolders()) {
    for (size_t at = folder.find('/'); at != std::string::npos; at = folder.find('/', at + 1))
      mkdirs(folder.substr(0, at));
    mkdirs(folder);
  }
  mkfile("G/DLPATH.LST", dlpathtest::listtext());
  scanfiles();
  EXPECT_EQ(filer.exitcode, 0);
  std::string scanned = sections();
  scanned = scanned.substr(0, scanned.find("\r\n\r\n"));
  EXPECT_EQ(scanned,
            "Disk directories scanned\r\n========================\r\n"
            "D:\\M\\UP\\\r\nD:\\M\\PV\\\r\nD:\\M\\F1\\\r\nD:\\S\\FILES\r\n"
            "D:\\DL1\r\n" + dlpathtest::dospath(dlpathtest::longfolder()) + "\\\r\nD:\\DL2\r\nD:\\DL3");
}

TEST_F(Scan, ReportsTheFourSectionsOfAnAwkwardBoard) {
  scanfiles();
  EXPECT_EQ(filer.exitcode, 0);
  std::string report = slurp("ANALYSIS.RPT");
  EXPECT_EQ(report.substr(0, report.find("Disk directories")),
            "                   Quorvex Duplicate/Missing File Analysis\r\n"
            "                   ---------------------------------------\r\n"
            "\r\n"
            "                              M123456789012345678901234567890123456789\r\n"
            "Conferences Included in Scan: XX\r\n"
            "\r\n");
  EXPECT_EQ(sections(),
            "Disk directories scanned\r\n"
            "========================\r\n"
            "D:\\M\\UP\\\r\n"
            "D:\\M\\PV\\\r\n"
            "D:\\M\\F1\\\r\n"
            "D:\\S\\FILES\r\n"
            "D:\\G\\F\\\r\n"
            "\r\n"
            "DIR files scanned\r\n"
            "=================\r\n"
            "D:\\M\\DIR1\r\n"
            "D:\\S\\SHARED\r\n"
            "D:\\M\\UPLOAD\r\n"
            "D:\\G\\DIR2\r\n"
            "\r\n"
            "\r\n\r\nFiles listed in DIR files but missing from Disk\r\n"
            "-----------------------------------------------\r\n"
            "GHOST.ZIP          99  03-04-95  Main Board     DIR: 1\r\n"
            "\r\n\r\nDuplicate Files found in Disk subdirectories\r\n"
            "--------------------------------------------\r\n"
            "DUP.TXT             5  06-06-94  D:\\M\\F1\\\r\n"
            "DUP.TXT             6  06-07-94  D:\\S\\FILES\r\n"
            "\r\n"
            "\r\n\r\nFiles found on Disk but missing from DIR files\r\n"
            "----------------------------------------------\r\n"
            "BETA.ZIP    5000000000  01-03-93  D:\\M\\F1\\\r\n"
            "\r\n\r\nDuplicate Files found in DIR files\r\n"
            "----------------------------------\r\n"
            "ALPHA.ZIP          10  01-02-93  Main Board     DIR: 1\r\n"
            "alpha.zip          10  01-02-93  Games          DIR: 2\r\n"
            "\r\n");
  // Once finish has run, neither work file is left behind.
  EXPECT_FALSE(exists("QVXPATHS.LST"));
  EXPECT_FALSE(exists("virtdisk.$$$"));
}

// A maximum of 0 stops the scan before any path is read. With a maximum of 4, the fifth disk file
// fails to fit. Either way the reason is the report's last line, the last section is never
// written, and the exit code is 1.
TEST_F(Scan, AScanThatStopsEarlySaysSoAndFailsTheBatchRun) {
  struct Case {
    uint16_t maxfiles;
    const char* reason;
  } cases[] = {
      {0, "*** Scan incomplete: no room for any file: \"Maximum number of files allowed in Scan\" is 0 "
          "on Defaults Page 2 ***\r\n"},
      {4, "*** Scan incomplete: more than 4 files: raise \"Maximum number of files allowed in Scan\" on "
          "Defaults Page 2 ***\r\n"},
  };
  for (const Case& c : cases) {
    filer.exitcode = 0;
    defaults.work.maxscanfiles = c.maxfiles;
    scanfiles();
    std::string report = slurp("ANALYSIS.RPT");
    EXPECT_EQ(filer.exitcode, 1) << c.maxfiles;
    ASSERT_GE(report.size(), std::strlen(c.reason));
    EXPECT_EQ(report.substr(report.size() - std::strlen(c.reason)), c.reason);
    EXPECT_EQ(report.find("Duplicate Files found in DIR files"), std::string::npos);
    EXPECT_FALSE(exists("QVXPATHS.LST"));
  }
}

// Only 65535 maps to the unbounded capacity; every other value is the capacity itself.
TEST_F(Scan, TheLargestMaximumLeavesTheScanUnbounded) {
  EXPECT_EQ(scancapacity(10000), 10000u);
  EXPECT_EQ(scancapacity(0xFFFF), SCANUNBOUNDED);
}

// A blank selection chooses no conference. The scan returns before the report's work file is
// opened, so no ANALYSIS.RPT is created.
TEST_F(Scan, NothingChosenIsAnErrorInABatchRun) {
  std::snprintf(defaults.work.scanconfs, sizeof defaults.work.scanconfs, "  ");
  scanfiles();
  EXPECT_EQ(filer.exitcode, 1);
  EXPECT_FALSE(exists("ANALYSIS.RPT"));
}

}  // namespace
