/// Customising the program's screen colours: the Color Customization menu
/// (the built-in sets, or the colour editor) and the save question after
/// it. The editor shows a sample screen whose every cell belongs to one
/// colour role; ENTER on a cell opens a palette for that role.
#pragma once
#include "lib/colorpick.h"
#include <cstdint>

// The rectangles of the sample screen and the colour role each shows.
constexpr int NUMSAMPLERECTS = 28;
extern const ColorRect samplerects[NUMSAMPLERECTS];

struct ColorEditorState {
  uint8_t rolemap[80 * 25];  // colour role of each cell, row * 80 + column
};
extern ColorEditorState coloreditorstate;

// Fills the role map from the rectangles, later ones over earlier ones.
void fillsamplemap();

// Defines menu 0, the Color Customization menu.
void buildcolormenu();
// "Customize Colors" of the Color Customization menu.
void coloreditor();
// "Customize Colors" of the Main Menu: menu 0, then the save question.
void customizecolors();
