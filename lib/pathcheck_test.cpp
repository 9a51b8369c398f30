#include "lib/pathcheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/field_test.h"
#include "lib/filetesting.h"

namespace {

class PathCheck : public ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    mkdirs("DATA");
    mkfile("DATA/A.TXT", "a");
  }
  int resolve(const char* path, int kind, std::string* full = nullptr, std::string* log = nullptr) {
    char in[300], out[300];
    std::snprintf(in, sizeof in, "%s", path);
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = log ? open_memstream(&text, &size) : nullptr;
    int r = resolvepath(stream, in, out, sizeof out, kind);
    if (stream) {
      std::fclose(stream);
      *log = text;
      std::free(text);
    }
    if (full) *full = out;
    return r;
  }
};

}  // namespace

TEST_F(PathCheck, ResolveResults) {
  struct Case { const char* path; int kind; int result; const char* full; } cases[] = {
      {"D:\\DATA\\A.TXT", PATH_FILEINDIR, PATH_OK, "D:\\DATA\\A.TXT"},
      {"d:/data/a.txt", PATH_FILE, PATH_OK, "D:\\DATA\\A.TXT"},
      {"D:\\DATA\\", PATH_DIREXISTS, PATH_OK, "D:\\DATA"},
      {"D:\\DATA\\A.TXT", PATH_DIREXISTS, PATH_FOUNDFILE, "D:\\DATA\\A.TXT"},
      {"D:\\DATA", PATH_FILEINDIR, PATH_FOUNDDIR, "D:\\DATA"},
      {"D:\\DATA\\NEW.TXT", PATH_FILEINDIR, PATH_MISSING, "D:\\DATA\\NEW.TXT"},
      {"D:\\NEW.TXT", PATH_FILEINDIR, PATH_MISSING, "D:\\NEW.TXT"},
      {"D:\\NODIR\\X.TXT", PATH_FILEINDIR, PATH_NODIR, "D:\\NODIR\\X.TXT"},
      {"D:\\NODIR", PATH_DIREXISTS, PATH_NODIR, "D:\\NODIR"},
      {"Q:\\X.TXT", PATH_FILE, PATH_BADDRIVE, "Q:\\X.TXT"},
      {"Q:\\", PATH_DIREXISTS, PATH_BADDRIVE, "Q:\\"},
      {"D:\\", PATH_DIREXISTS, PATH_OK, "D:\\"},
      {"", PATH_FILE, PATH_OK, ""},
  };
  for (const auto& c : cases) {
    std::string full;
    EXPECT_EQ(resolve(c.path, c.kind, &full), c.result) << c.path;
    EXPECT_EQ(full, c.full) << c.path;
  }
  EXPECT_FALSE(exists("NODIR"));
}

TEST_F(PathCheck, RelativePathsUseTheDrivesCurrentFolder) {
  // D: is not the current drive; its own current folder is \DATA.
  ASSERT_EQ(dos::chdir("D:\\DATA"), 0);
  std::string full;
  resolve("D:FILES\\A.TXT", PATH_FILEINDIR, &full);
  EXPECT_EQ(full, "D:\\DATA\\FILES\\A.TXT");
  // On the current drive a plain relative name starts at the working folder.
  ASSERT_EQ(::chdir((root + "/DATA").c_str()), 0);
  EXPECT_EQ(resolve("a.txt", PATH_FILEINDIR, &full), PATH_OK);
  EXPECT_EQ(full, "D:\\DATA\\A.TXT");
}

TEST_F(PathCheck, CreatesMissingFoldersAndLogs) {
  std::string full, log;
  EXPECT_EQ(resolve("D:\\NEW1\\NEW2\\F.TXT", PATH_FILE, &full, &log), PATH_MISSING);
  EXPECT_TRUE(isdir("NEW1/NEW2"));
  EXPECT_FALSE(exists("NEW1/NEW2/F.TXT"));
  EXPECT_EQ(log, "created: D:\\NEW1\ncreated: D:\\NEW1\\NEW2\n");

  EXPECT_EQ(resolve("d:\\mk\\sub\\", PATH_DIR, &full, &log), PATH_OK);
  EXPECT_EQ(full, "D:\\MK\\SUB");
  EXPECT_TRUE(isdir("MK/SUB"));

  EXPECT_EQ(resolve("D:\\DATA", PATH_FILE, &full, &log), PATH_FOUNDDIR);
  EXPECT_EQ(log, "ERROR: expected \"D:\\DATA\" to be a FILE-found a DIRECTORY\n");
  EXPECT_EQ(resolve("D:\\DATA\\A.TXT\\SUB", PATH_DIR, &full, &log), PATH_FOUNDFILE);
  EXPECT_EQ(log, "ERROR: tried to make DIRECTORY \"D:\\DATA\\A.TXT\"-already exists as a FILE\n");
}

// A folder that cannot be made is reported, not taken as made, whether its
// parent is the root or a folder that exists.
TEST_F(PathCheck, FolderThatCannotBeMadeIsMissing) {
  std::string toolong(300, 'X');
  EXPECT_EQ(resolve(("D:\\" + toolong).c_str(), PATH_DIR), PATH_NODIR);
  EXPECT_EQ(resolve(("D:\\DATA\\" + toolong).c_str(), PATH_DIR), PATH_NODIR);
}

TEST_F(PathCheck, CheckAsksBeforeCreating) {
  // A missing file in a folder that exists is fine without a word.
  char file[] = "D:\\DATA\\NEW.TXT   ";
  EXPECT_EQ(checkpath(file, PATH_FILEINDIR, 0), 0);
  EXPECT_STREQ(file, "D:\\DATA\\NEW.TXT");

  RUN_WITH_KEYS("ENTER", {  // Y is preset
    char path[] = "D:\\NEW\\DEEP\\ER";
    pathcheck.checkpaths = 1;
    EXPECT_EQ(checkpath(path, PATH_DIREXISTS, 1), 0);
    EXPECT_TRUE(isdir("NEW/DEEP/ER"));
    EXPECT_EQ(pathcheck.checkpaths, 1);
  });
  RUN_WITH_KEYS("\"N\" ENTER", {
    char path[] = "D:\\NOPE\\X.TXT";
    EXPECT_EQ(checkpath(path, PATH_FILEINDIR, 0), PATH_NODIR);
    EXPECT_FALSE(exists("NOPE"));
    EXPECT_EQ(pathcheck.checkpaths, 1);
  });
  RUN_WITH_KEYS("ESC", {
    char path[] = "D:\\NOPE";
    pathcheck.checkpaths = 1;
    EXPECT_EQ(checkpath(path, PATH_DIREXISTS, 0), PATH_NODIR);
    EXPECT_FALSE(exists("NOPE"));
    EXPECT_EQ(pathcheck.checkpaths, 0);
  });
  RUN_WITH_KEYS("ENTER ESC", {  // Y, but the folder cannot be made: asked again
    std::string toolong = "D:\\" + std::string(300, 'X');
    char path[400];
    std::snprintf(path, sizeof path, "%s", toolong.c_str());
    pathcheck.checkpaths = 1;
    EXPECT_EQ(checkpath(path, PATH_DIR, 0), PATH_NODIR);
    EXPECT_EQ(pathcheck.checkpaths, 0);
  });
  RUN_WITH_KEYS("ENTER", {  // a file where a folder must be: shown, then a key
    char path[] = "D:\\DATA\\A.TXT";
    EXPECT_EQ(checkpath(path, PATH_DIREXISTS, 0), PATH_FOUNDFILE);
  });
}

// A batch run with nobody to answer takes the preset Y; a folder that cannot
// be made then ends the check instead of asking again for ever.
TEST_F(PathCheck, UnattendedCheckOfAFolderThatCannotBeMadeEnds) {
  std::string path = "D:\\" + std::string(300, 'X');
  EXPECT_EXIT(
      {
        ::unsetenv("QVX_KEYS");
        ::unsetenv("QVX_KEYFILE");
        if (!std::freopen("/dev/null", "r", stdin)) std::_Exit(9);
        term::reset();
        ::alarm(10);  // a loop ends the child by its signal, not the test run
        char buf[400];
        std::snprintf(buf, sizeof buf, "%s", path.c_str());
        pathcheck.checkpaths = 1;
        std::_Exit(checkpath(buf, PATH_DIREXISTS, 0) == PATH_NODIR ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "does not exist");
}
