// pictures.h - the built-in pictures: palette indices, row-major, each with a palette of 256
// R, G, B triples (red first, entry 0 black). Generated at build time by tools/pictures from the
// free fonts named in assets/pictures/README.md; link the `pictures_assets` library.
#pragma once

#include <cstdint>

// Text font sheet: 2048 x 28, font 1 in rows 0..11 and font 2 in rows 14..25, the glyph of code c
// (32..255) in the columns (c - 32) * 9 + 1 .. + 9; indices 0..11.
extern const std::uint8_t font_sheet_bytes[2048 * 28];
extern const std::uint8_t font_sheet_palette_bytes[768];

// Intro font: 1888 x 32, the 32 x 32 glyph of byte value v (32..90) in the columns
// 32 * (v - 32) .. + 31; index 0 black background, index 255 white ink, 32 blank.
extern const std::uint8_t big_font_sheet_bytes[1888 * 32];
extern const std::uint8_t big_font_sheet_palette_bytes[768];

// Viewer skins: 800 x 600 each, the whole screen before anything is drawn on it.
// Skin 1, Grunge.
extern const std::uint8_t grunge_skin_bytes[800 * 600];
extern const std::uint8_t grunge_skin_palette_bytes[768];
// Skin 2, Carbon.
extern const std::uint8_t carbon_skin_bytes[800 * 600];
extern const std::uint8_t carbon_skin_palette_bytes[768];
