// big_font.h - the intro's large font: 59 glyphs of 32 x 32 for the byte values 32..90 side by
// side in one 1888 x 32 indexed picture; index 0 is the black background, index 255 white ink.
#pragma once

#include <string>

#include "tools/pictures/picture.h"

inline constexpr int big_font_cell = 32;
inline constexpr int big_font_first = 32;
inline constexpr int big_font_last = 90;
inline constexpr int big_font_ink_index = 255;

// Builds the sheet from DejaVu Sans Condensed Bold.
IndexedPicture build_big_font(const std::string& font_path);
