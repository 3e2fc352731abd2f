// intro_font_fixture.cpp - builds the tiny big font of intro_font_fixture.h.
#include "tests/engine/support/intro_font_fixture.h"

#include "engine/intro_text.h"
#include "engine/state.h"

namespace intro_font_fixture {
namespace {

constexpr int sheet_width = 1888;

std::vector<std::uint8_t> make_sheet() {
    std::vector<std::uint8_t> bytes(sheet_width * 32, 0);
    // Writes one pixel in a glyph's 32-pixel-wide column block. 'A' (65) starts at sheet column 33
    // * 32 = 1056, and the 1888 columns hold 59 glyphs, codes 32 to 90.
    auto put = [&](char glyph, int column, int row, std::uint8_t index) {
        bytes[row * sheet_width + (glyph - 32) * 32 + column] = index;
    };
    put('A', 0, 0, white_ink);
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) put('B', column, row, white_ink);
    }
    for (int row = 0; row < 32; ++row) put('C', 0, row, dim_ink);
    put('D', 0, 0, black_index);
    for (int column = 0; column < 32; ++column) put('E', column, 0, white_ink);
    put('F', 0, 0, white_ink);
    put('F', 2, 2, white_ink);
    put('G', 0, 2, white_ink);
    put('G', 2, 0, white_ink);
    return bytes;
}

std::vector<std::uint8_t> make_palette() {
    std::vector<std::uint8_t> bytes(768, 0);
    for (int i = 0; i < 256; ++i) {  // a spread of colours; only 0 and 9 are black
        bytes[3 * i] = static_cast<std::uint8_t>(i);
        bytes[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
        // The cast keeps the low eight bits, so entry 37 gets 259 - 256 = 3.
        bytes[3 * i + 2] = static_cast<std::uint8_t>(i * 7);
    }
    // These fixed entries must follow the loop, which would otherwise leave entry 0 as (0, 255, 0)
    // and entry 255 as (255, 0, 249).
    bytes[0] = bytes[1] = bytes[2] = 0;
    bytes[3 * dim_ink] = 0, bytes[3 * dim_ink + 1] = 0, bytes[3 * dim_ink + 2] = 1;
    bytes[3 * black_index] = bytes[3 * black_index + 1] = bytes[3 * black_index + 2] = 0;
    bytes[3 * white_ink] = bytes[3 * white_ink + 1] = bytes[3 * white_ink + 2] = 255;
    return bytes;
}

}  // namespace

const std::vector<std::uint8_t>& sheet() {
    // Built on the first call and kept, so the address that install() puts in the state stays
    // valid and later callers get the same bytes.
    static const std::vector<std::uint8_t> bytes = make_sheet();
    return bytes;
}

const std::vector<std::uint8_t>& palette() {
    static const std::vector<std::uint8_t> bytes = make_palette();
    return bytes;
}

void install() {
    // Both blocks have to be in the state before load_big_font() runs, since that call takes no
    // arguments.
    state.big_font_sheet = {sheet().data(), sheet().size()};
    state.big_font_palette_data = {palette().data(), palette().size()};
    load_big_font();
}

}  // namespace intro_font_fixture
