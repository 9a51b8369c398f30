/*
 * Tests the colour file's life: loadcolors only reads it, createcolorfile writes the defaults once
 * after a load found the file missing or of the wrong size, and savecolors writes a given pair of
 * sets. Each test starts with no file, fresh AppSettings pointing at a file in the working
 * directory and zeroed colour sets, so every set it sees comes from the call under test. TearDown
 * removes the file and NO_COLOR again and resets the terminal state.
 */
#include "lib/colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/keyboard.h"
#include "lib/screen.h"
#include "platform/terminal.h"

namespace {

const char* const FILE_NAME = "colortest.clr";

// A missing file gives an empty vector, which is what the size-0 case expects after loadcolors.
std::vector<uint8_t> readall() {
  std::ifstream in(FILE_NAME, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeall(const std::vector<uint8_t>& data) {
  std::ofstream out(FILE_NAME, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// The 46 bytes a written colour file must hold: set #1 in bytes 0-22, the monochrome defaults in
// bytes 23-45.
std::vector<uint8_t> defaults() {
  std::vector<uint8_t> d(2 * NUMROLES);
  std::copy(defaultset1, defaultset1 + NUMROLES, d.begin());
  std::copy(defaultmono, defaultmono + NUMROLES, d.begin() + NUMROLES);
  return d;
}

class ColorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(FILE_NAME);
    app = AppSettings();
    app.colorfile = FILE_NAME;
    std::memset(&colors, 0, sizeof colors);
  }
  void TearDown() override {
    std::remove(FILE_NAME);
    unsetenv("NO_COLOR");
    term::reset();
  }
};

// Loading writes nothing; createcolorfile, once a start is accepted, does.
TEST_F(ColorsTest, MissingOrWrongSizeFileIsCreatedWithTheDefaults) {
  // Size 0 means no file at all; 40 is short and 47 one byte over, so only exactly 46 bytes count
  // as a colour file.
  for (size_t size : {size_t(0), size_t(40), size_t(47)}) {
    std::vector<uint8_t> before(size, 0x55);
    if (size) writeall(before);
    loadcolors();
    EXPECT_EQ(readall(), before) << size;
    EXPECT_EQ(createcolorfile(), 0);
    EXPECT_EQ(readall(), defaults()) << size;
    // The first call cleared the wanted flag, so a second one writes nothing and still returns 0.
    EXPECT_EQ(createcolorfile(), 0);  // once
    EXPECT_EQ(std::memcmp(colors.colorset, defaultset1, NUMROLES), 0);
    EXPECT_EQ(std::memcmp(colors.monoset, defaultmono, NUMROLES), 0);
  }
}

TEST_F(ColorsTest, A46ByteFileIsRead) {
  // The monochrome half is all 0x70, unlike any default, so monoset[22] shows the second half was
  // read.
  std::vector<uint8_t> mine(2 * NUMROLES, 0x70);
  std::copy(defaultset2, defaultset2 + NUMROLES, mine.begin());
  writeall(mine);
  loadcolors();
  EXPECT_EQ(std::memcmp(colors.colorset, defaultset2, NUMROLES), 0);
  EXPECT_EQ(colors.monoset[22], 0x70);
  EXPECT_EQ(readall(), mine);  // left as it was
  EXPECT_EQ(createcolorfile(), 0);
  EXPECT_EQ(readall(), mine);
  EXPECT_EQ(savecolors(defaultset1, defaultmono), 0);
  EXPECT_EQ(readall(), defaults());
}

// Without NO_COLOR the active table is set #1; with it the display counts as monochrome and the
// table is the monochrome set.
TEST_F(ColorsTest, LibinitChoosesTheSetByDisplay) {
  term::reset();
  libinit();
  EXPECT_EQ(std::memcmp(colors.table, defaultset1, NUMROLES), 0);
  setenv("NO_COLOR", "1", 1);
  term::reset();
  libinit();
  EXPECT_EQ(video.colordisplay, 0);
  EXPECT_EQ(std::memcmp(colors.table, defaultmono, NUMROLES), 0);
}

// Bytes at both ends of each set, so a shifted or reordered table fails here.
TEST(ColorSets, BuiltInSetsHoldTheirRoles) {
  EXPECT_EQ(defaultset1[0], 0x09);
  EXPECT_EQ(defaultset1[22], 0x0F);
  EXPECT_EQ(defaultset2[22], 0x2F);
  EXPECT_EQ(defaultset2[14], 0x30);
  EXPECT_EQ(defaultmono[9], 0x78);
  EXPECT_EQ(defaultmono[22], 0x0F);
}

}  // namespace
