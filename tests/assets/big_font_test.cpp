// The intro font: 59 glyphs of 32 x 32 for the byte values 32..90, black background, ink in a
// non-black palette entry.
#include "tools/pictures/big_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "assets/pictures.h"

namespace {

// Checks the embedded glyph sheet pixel by pixel, then redraws it and compares the bytes. The
// shape tests reach the sheet through ink, which turns a byte value, row and column into one
// offset and asks is_ink whether that index has a non-black colour. Their results therefore depend
// on the palette as well as on the indices. The sheet is a single row of cells, 59 * 32 = 1888
// pixels wide.
constexpr int sheet_w = 1888;

bool is_ink(int index) {
    const std::uint8_t* rgb = big_font_sheet_palette_bytes + 3 * index;
    return rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0;
}

// Value 33, row 2, column 5 reads offset 2 * 1888 + 32 + 5 = 3813. Nothing is range-checked:
// column 32 would read the next glyph.
bool ink(int value, int row, int col) {
    return is_ink(big_font_sheet_bytes[row * sheet_w + (value - 32) * 32 + col]);
}

int ink_count(int value) {
    int n = 0;
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) n += ink(value, r, c);
    }
    return n;
}

TEST(BigFont, BlackBackgroundAndOneNonBlackInkIndex) {
    EXPECT_EQ(sizeof(big_font_sheet_bytes), 1888u * 32u);
    EXPECT_FALSE(is_ink(0));
    // Set equality fails on a third index and also when 0 or 255 is missing.
    const std::set<int> used(big_font_sheet_bytes,
                             big_font_sheet_bytes + sizeof(big_font_sheet_bytes));
    EXPECT_EQ(used, (std::set<int>{0, 255}));
    EXPECT_TRUE(is_ink(255));
}

TEST(BigFont, BlankIsEmptyAndEveryOtherValueHasInkInsideItsCell) {
    EXPECT_EQ(ink_count(32), 0);
    for (int value = 33; value <= 90; ++value) {
        EXPECT_GT(ink_count(value), 20) << value;
        // Free outer columns keep neighbouring letters apart once the intro adds its
        // one-pixel highlight and shadow.
        for (int r = 0; r < 32; ++r) {
            EXPECT_FALSE(ink(value, r, 0)) << value;
            EXPECT_FALSE(ink(value, r, 31)) << value;
        }
    }
}

TEST(BigFont, CapitalsAreTallAndHeavyOnOneBaseline) {
    auto rows_of = [](int value, int& top, int& bottom) {
        // Both start outside the cell, so a blank glyph gives a height of -32 and fails the height
        // check.
        top = 32, bottom = -1;
        for (int r = 0; r < 32; ++r) {
            for (int c = 0; c < 32; ++c) {
                if (ink(value, r, c)) top = std::min(top, r), bottom = std::max(bottom, r);
            }
        }
    };
    int top = 0, baseline = 0;
    rows_of('E', top, baseline);
    for (int value : {'A', 'B', 'H', 'M', 'X', 'Z', '1', '4'}) {
        int t = 0, b = 0;
        rows_of(value, t, b);
        EXPECT_EQ(b, baseline) << static_cast<char>(value);
        EXPECT_GE(b - t + 1, 24) << static_cast<char>(value);
    }
    // Heavy strokes: the capital I is a bar at least four pixels wide.
    int widest = 0;
    for (int r = 0; r < 32; ++r) {
        int n = 0;
        for (int c = 0; c < 32; ++c) n += ink('I', r, c);
        widest = std::max(widest, n);
    }
    EXPECT_GE(widest, 4);
}

TEST(BigFont, RedrawingGivesTheEmbeddedBytes) {
    const IndexedPicture sheet = build_big_font(DEJAVU_FONT_PATH);
    // Stops here on a size mismatch, because memcmp would read past a shorter redraw.
    ASSERT_EQ(sheet.indices.size(), sizeof(big_font_sheet_bytes));
    EXPECT_EQ(
        0, std::memcmp(sheet.indices.data(), big_font_sheet_bytes, sizeof(big_font_sheet_bytes)));
    EXPECT_EQ(0, std::memcmp(sheet.palette.data(), big_font_sheet_palette_bytes, 768));
}

}  // namespace
