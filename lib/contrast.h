/// Contrast of a screen attribute: its foreground against its background in
/// the 16-colour text-mode palette, and the least contrast each colour role
/// needs to stay readable.
#pragma once
#include <cstdint>

// Relative luminance (0 black .. 1 white) of palette colour 0-15.
double luminance(int colour);

// Lighter against darker luminance, each plus 0.05: 1 (none) to 21 (white
// on black). The background is bits 4-6; bit 7 blinks and changes nothing.
double contrastratio(uint8_t attribute);

// What a role draws decides how much contrast it needs.
enum RoleKind : uint8_t { ROLE_TEXT, ROLE_FRAME, ROLE_DIMMED };
RoleKind rolekind(int role);

// Text and frames need 3:1. Dimmed roles (disabled menu items and their bar)
// are faint on purpose and need none.
double rolecontrast(int role);
