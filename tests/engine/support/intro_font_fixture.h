// intro_font_fixture.h - a tiny big font for the intro tests: a handful of glyphs with shapes
// that make each painting rule visible, installed through load_big_font.
#pragma once

#include <cstdint>
#include <vector>

namespace intro_font_fixture {

// Palette indices of the fixture.
inline constexpr std::uint8_t white_ink = 255;  // (255, 255, 255)
inline constexpr std::uint8_t dim_ink = 7;      // (0, 0, 1): dark, but not black, so ink
inline constexpr std::uint8_t black_index = 9;  // (0, 0, 0): black, so transparent

// Glyphs: 'A' one ink pixel at its top-left, 'B' a full 32x32 block, 'C' its left column in dim
// ink, 'D' its top-left pixel in the black index (no ink at all), 'E' its top row, 'F' the pixels
// (0, 0) and (2, 2), 'G' the pixels (0, 2) and (2, 0); all others blank.
// Points state.big_font_sheet and state.big_font_palette_data at the fixture and loads it.
void install();

// The fixture's bytes (alive for the whole test run).
const std::vector<std::uint8_t>& sheet();
const std::vector<std::uint8_t>& palette();

}  // namespace intro_font_fixture
