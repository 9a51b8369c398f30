/*
 * Checks fillsamplemap cell by cell, including overlaps where the later rectangle wins and cells
 * such as 2,15 or 79,22 that only the whole-screen background covers and so keep role 0, and three
 * positions of paletteattr's palette.
 */
#include "sysmgr/coloreditor.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorEditor, RoleMapAndPalette) {
  fillsamplemap();
  const struct {
    int col, row, role;
  } cases[] = {
      {0, 0, 0},    {26, 1, 2},   {51, 1, 2},   {52, 1, 0},   {3, 24, 1},   {32, 24, 20}, {47, 24, 1},
      {5, 3, 3},    {34, 13, 3},  {7, 8, 5},    {9, 7, 6},    {8, 7, 5},    {7, 10, 8},   {9, 11, 9},
      {8, 11, 8},   {6, 13, 7},   {37, 3, 15},  {51, 6, 16},  {49, 8, 17},  {43, 10, 18}, {38, 12, 19},
      {3, 17, 10},  {15, 17, 13}, {15, 18, 11}, {17, 18, 12}, {17, 19, 11}, {48, 17, 13}, {79, 3, 21},
      {79, 12, 22}, {19, 22, 14}, {2, 15, 0},   {79, 22, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(coloreditorstate.rolemap[c.row * 80 + c.col], c.role) << c.col << "," << c.row;
  EXPECT_EQ(paletteattr(30, 9), 0);
  EXPECT_EQ(paletteattr(45, 16), 127);
  EXPECT_EQ(paletteattr(31, 10), 17);
}

}  // namespace
