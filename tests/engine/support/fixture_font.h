// fixture_font.h - a small font sheet and palette of our own for the renderer and view tests.
//
// Every glyph pixel has a known palette index that depends on its code, font, row and column,
// so a lookup from the wrong place shows. The blank (32) and code 255 are empty like in a real
// sheet, the full block (219) is solid index 1, and the pixels that belong to no glyph (column
// 0, the rows 12, 13, 26, 27 and the columns after code 255) hold a non-zero index so that a read
// outside a glyph draws something.
#pragma once

#include <cstdint>

namespace fixture_font {

// Palette index of glyph pixel (row i 0..11, column j 0..8) of code 32..255 in font 1 or 2.
int glyph_index(int code, int font, int i, int j);

// Palette index the fixture uses outside every glyph cell.
inline constexpr int outside_index = 7;

// Palette entries 1 and 2 are (252, 254, 252) and (100, 98, 68); entry 0 is black.
std::uint8_t palette_channel(int index, int channel);

// Builds the sheet and palette, points state.font_sheet/font_palette at them and runs
// build_font_tables(). Call after reset_state().
void install();

}  // namespace fixture_font
