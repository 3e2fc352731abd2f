// fixture_font.cpp - the test font sheet: position-dependent glyph pixels (see fixture_font.h).
#include "tests/engine/support/fixture_font.h"

#include <array>
#include <vector>

#include "engine/state.h"
#include "engine/text_renderer.h"

namespace fixture_font {

// The font number enters both the background test and the index, so the same cell differs between
// fonts. Code 65 at row 0, column 0 gives 458 % 5 = 3 and index 1 + 66 % 11 = 1 in font 1, but
// index 2 in font 2.
int glyph_index(int code, int font, int i, int j) {
    if (code == 32 || code == 255) return 0;
    if (code == 219) return 1;
    // Roughly one pixel in five is background; the rest cycle through indices 1..11.
    if ((i * 9 + j + code * 7 + font * 3) % 5 == 0) return 0;
    return 1 + (i + j + code + font) % 11;
}

// Indices 3..11 get a computed colour, so index 11 is (220, 35, 111). Values above 11 are black,
// because install() asks for all 256 entries.
std::uint8_t palette_channel(int index, int channel) {
    static constexpr std::uint8_t first[3][3] = {{0, 0, 0}, {252, 254, 252}, {100, 98, 68}};
    if (index < 3) return first[index][channel];
    if (index > 11) return 0;
    const int values[3] = {index * 20, 255 - index * 20, index * 10 + 1};
    return static_cast<std::uint8_t>(values[channel]);
}

void install() {
    // Static, because the state gets just a pointer and a size and reads these bytes after
    // install() returns.
    static std::vector<std::uint8_t> sheet;
    static std::array<std::uint8_t, 768> palette;
    const int width = 2048, height = 28;
    sheet.assign(static_cast<std::size_t>(width) * height, outside_index);
    for (int font = 1; font <= 2; ++font) {
        const int base = font == 1 ? 0 : 14;
        for (int code = 32; code <= 255; ++code) {
            for (int i = 0; i < 12; ++i) {
                for (int j = 0; j < 9; ++j) {
                    // The + 1 keeps column 0 outside the glyphs; code 255 ends at column 2016.
                    sheet[(base + i) * width + (code - 32) * 9 + 1 + j] =
                        static_cast<std::uint8_t>(glyph_index(code, font, i, j));
                }
            }
        }
    }
    for (int v = 0; v < 256; ++v) {
        for (int c = 0; c < 3; ++c) palette[v * 3 + c] = palette_channel(v, c);
    }
    state.font_sheet = {sheet.data(), sheet.size()};
    state.font_palette = {palette.data(), palette.size()};
    build_font_tables();
}

}  // namespace fixture_font
