#include "lib/contrast.h"

#include <gtest/gtest.h>

#include "lib/colors.h"

namespace {

TEST(Contrast, RatioOverThePalette) {
  struct {
    uint8_t attribute;
    double ratio;
  } cases[] = {
      {0x0F, 21.0},   // white on black
      {0xF0, 9.04},   // the blink bit is no colour: black on light grey
      {0x77, 1.0},    // the same colour twice
      {0x14, 1.71},   // red on blue
      {0x01, 1.58},   // blue on black
      {0x70, 9.04},   // black on light grey
      {0x60, 4.01},   // black on brown, not on dark yellow
  };
  for (auto& c : cases)
    EXPECT_NEAR(contrastratio(c.attribute), c.ratio, 0.01) << std::hex << int(c.attribute);
}

// Every built-in set keeps frames and text readable: each role's colours
// against each other, with the least contrast its kind needs.
TEST(Contrast, EveryBuiltInSetIsReadable) {
  struct {
    const char* name;
    const uint8_t* set;
  } sets[] = {{"Default Color Set #1", defaultset1},
              {"Default Color Set #2", defaultset2},
              {"Default B&W Colors", defaultmono}};
  const char* kinds[] = {"text", "frame", "dimmed"};
  for (auto& s : sets)
    for (int role = 0; role < NUMROLES; role++)
      EXPECT_GE(contrastratio(s.set[role]), rolecontrast(role))
          << s.name << ", role " << role << " (" << kinds[rolekind(role)] << "), attribute " << std::hex
          << int(s.set[role]);
}

}  // namespace
