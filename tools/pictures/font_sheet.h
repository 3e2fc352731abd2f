// font_sheet.h - the text font sheet: two 9 x 12 code page 437 fonts side by side in one
// 2048 x 28 indexed picture (font 1 in rows 0..11, font 2 in rows 14..25).
#pragma once

#include <string>

#include "tools/pictures/picture.h"

inline constexpr int font_sheet_width = 2048;
inline constexpr int font_sheet_height = 28;
inline constexpr int font_cell_width = 9;
inline constexpr int font_cell_height = 12;
inline constexpr int font_ink_index = 11;  // brightest shade; lines and blocks use it alone

// Builds the sheet from the regular and the bold misc-fixed 8x13 fonts.
IndexedPicture build_font_sheet(const std::string& regular_path, const std::string& bold_path);
