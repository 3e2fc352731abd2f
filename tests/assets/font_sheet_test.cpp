// The text font sheet: layout of the two fonts, palette, blank cells, and line-drawing, block
// and shade characters that join their neighbours without gaps.
#include "tools/pictures/font_sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "assets/pictures.h"

namespace {

// Checks the embedded text font sheet against its cell geometry, then redraws it and compares the
// bytes. The two fonts lie one above the other, each a single row of cells 9 wide and 12 high, and
// pixel maps a character code, font, row and column onto that layout. The shape tests see it
// through ink, which reduces a shade to set or not set. Several of them look at font 1 alone and
// rely on the test that compares codes 176 to 223 across both fonts.
constexpr int sheet_w = 2048, sheet_h = 28;

// Code 65, font 2, row 3, column 4 reads (14 + 3) * 2048 + 33 * 9 + 1 + 4 = 35118. The extra 1
// skips the empty first column of the sheet. Any font number other than 1 selects the lower band,
// and nothing is range-checked.
int pixel(int code, int font, int row, int col) {
    const int base = font == 1 ? 0 : 14;
    return font_sheet_bytes[(base + row) * sheet_w + (code - 32) * 9 + 1 + col];
}

// The faintest shade counts as much as the brightest, so counts and outlines built on this ignore
// brightness.
bool ink(int code, int font, int row, int col) { return pixel(code, font, row, col) != 0; }

int ink_count(int code, int font) {
    int n = 0;
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 9; ++c) n += ink(code, font, r, c);
    }
    return n;
}

TEST(FontSheet, PaletteStartsBlackAndIndicesStayWithinTheTwelveShades) {
    EXPECT_EQ(sizeof(font_sheet_bytes), 57344u);
    EXPECT_EQ(font_sheet_palette_bytes[0], 0);
    EXPECT_EQ(font_sheet_palette_bytes[1], 0);
    EXPECT_EQ(font_sheet_palette_bytes[2], 0);
    std::set<int> used(font_sheet_bytes, font_sheet_bytes + sizeof(font_sheet_bytes));
    // The set is sorted, so its last element is the highest index. It has to be exactly 11, while
    // gaps among the lower indices are allowed.
    EXPECT_EQ(*used.rbegin(), 11);
    // The ink shades are grey levels (every text colour family takes its channels from them)
    // and non-black, so colour 1 of index 11 is near white.
    for (int v : used) {
        const std::uint8_t* rgb = font_sheet_palette_bytes + 3 * v;
        EXPECT_EQ(rgb[0], rgb[1]) << v;
        EXPECT_EQ(rgb[1], rgb[2]) << v;
        if (v != 0) {
            EXPECT_GT(rgb[0], 0) << v;
        }
    }
    EXPECT_GE(font_sheet_palette_bytes[3 * 11], 240);
}

TEST(FontSheet, OnlyGlyphCellsHoldInk) {
    for (int y = 0; y < sheet_h; ++y) {
        for (int x = 0; x < sheet_w; ++x) {
            // Leaves rows 12, 13, 26 and 27 as blank spacing, along with column 0 and the columns
            // from 2017 on, since the 224 codes 32..255 end at column 224 * 9 = 2016.
            const bool glyph_row = (y <= 11) || (y >= 14 && y <= 25);
            const bool glyph_col = x >= 1 && x <= 224 * 9;
            if (!(glyph_row && glyph_col)) {
                ASSERT_EQ(font_sheet_bytes[y * sheet_w + x], 0) << "x " << x << " y " << y;
            }
        }
    }
}

TEST(FontSheet, BlankAndNonBreakingSpaceAreEmptyAndEveryOtherCodeHasInk) {
    for (int font : {1, 2}) {
        EXPECT_EQ(ink_count(32, font), 0);
        EXPECT_EQ(ink_count(255, font), 0);
        for (int code = 33; code <= 254; ++code) {
            EXPECT_GT(ink_count(code, font), 0) << code << " font " << font;
        }
    }
}

TEST(FontSheet, BoldFaceDiffersFromTheRegularOne) {
    int different = 0, heavier = 0;
    for (int code = 'A'; code <= 'Z'; ++code) {
        different += ink_count(code, 1) != ink_count(code, 2);
        heavier += ink_count(code, 2) > ink_count(code, 1);
    }
    // Two of the 26 capitals may have the same ink count in both fonts, or a lower one in bold.
    EXPECT_GE(heavier, 24);
    EXPECT_GE(different, 24);
}

TEST(FontSheet, LettersSitOnACommonBaselineInsideTheCell) {
    // Capitals without descenders end on the same row in both fonts; lower-case descenders
    // reach below it and still fit the cell.
    for (int font : {1, 2}) {
        // Scans upwards from the bottom row, so the first ink found is the lowest; a blank cell
        // gives -1.
        auto last_row = [&](int code) {
            for (int r = 11; r >= 0; --r) {
                for (int c = 0; c < 9; ++c) {
                    if (ink(code, font, r, c)) return r;
                }
            }
            return -1;
        };
        const int baseline = last_row('E');
        for (int code : {'A', 'H', 'M', 'Z', '0', '8'}) EXPECT_EQ(last_row(code), baseline) << code;
        for (int code : {'g', 'j', 'p', 'q', 'y'}) EXPECT_GT(last_row(code), baseline) << code;
        // Keeps at least row 11 free below the baseline for the descenders.
        EXPECT_LE(baseline, 10);
    }
}

// Arms of each line-drawing character: up, down, left, right; 0 none, 1 single, 2 double.
struct BoxCase {
    int code;
    const char* arms;
};
// Holds each code from 179 to 218 once; the order does not matter. For example 183, "0210", must
// touch the bottom edge at columns 3 and 5, the left edge at row 5, and the other two edges
// nowhere.
const BoxCase box_cases[] = {
    {179, "1100"}, {183, "0210"}, {186, "2200"}, {187, "0220"}, {188, "2020"}, {191, "0110"},
    {192, "1001"}, {196, "0011"}, {200, "2002"}, {201, "0202"}, {205, "0022"}, {217, "1010"},
    {218, "0101"}, {180, "1110"}, {193, "1011"}, {194, "0111"}, {195, "1101"}, {197, "1111"},
    {202, "2022"}, {203, "0222"}, {204, "2202"}, {206, "2222"}, {185, "2220"}, {181, "1120"},
    {182, "2210"}, {184, "0120"}, {189, "2010"}, {190, "1020"}, {198, "1102"}, {199, "2201"},
    {207, "1022"}, {208, "2011"}, {209, "0122"}, {210, "0211"}, {211, "2001"}, {212, "1002"},
    {213, "0102"}, {214, "0201"}, {215, "2211"}, {216, "1122"},
};

std::vector<int> expected_crossings(char arm, bool vertical_arm) {
    // Where an arm crosses the cell edge: a vertical arm at columns, a horizontal one at rows.
    const int centre = vertical_arm ? 4 : 5;
    if (arm == '1') return {centre};
    if (arm == '2') return {centre - 1, centre + 1};
    return {};
}

TEST(FontSheet, LineCharactersMeetTheCellEdgesWhereTheirArmsPoint) {
    for (int font : {1, 2}) {
        for (const BoxCase& box : box_cases) {
            std::vector<int> top, bottom, left, right;
            for (int c = 0; c < 9; ++c) {
                // Positions are collected in ascending order, as expected_crossings lists them, so
                // whole vectors can be compared. Stray ink on an edge fails just as a missing arm
                // does.
                if (ink(box.code, font, 0, c)) top.push_back(c);
                if (ink(box.code, font, 11, c)) bottom.push_back(c);
            }
            for (int r = 0; r < 12; ++r) {
                if (ink(box.code, font, r, 0)) left.push_back(r);
                if (ink(box.code, font, r, 8)) right.push_back(r);
            }
            SCOPED_TRACE("code " + std::to_string(box.code) + " font " + std::to_string(font));
            EXPECT_EQ(top, expected_crossings(box.arms[0], true));
            EXPECT_EQ(bottom, expected_crossings(box.arms[1], true));
            EXPECT_EQ(left, expected_crossings(box.arms[2], false));
            EXPECT_EQ(right, expected_crossings(box.arms[3], false));
        }
    }
}

TEST(FontSheet, LinesRunUnbrokenFromEveryArmToTheJunction) {
    // Flood the ink from each edge crossing: every arm of a character reaches every other one,
    // so a corner or tee never shows a gap at its centre.
    for (const BoxCase& box : box_cases) {
        bool seen[12][9] = {};
        std::vector<std::pair<int, int>> todo;
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 9; ++c) {
                // Only the first ink pixel in reading order becomes a seed, so the flood covers
                // the one stroke that contains it.
                if (ink(box.code, 1, r, c) && todo.empty()) todo.push_back({r, c});
            }
        }
        int reached = 0;
        while (!todo.empty()) {
            auto [r, c] = todo.back();
            todo.pop_back();
            // Neighbours are pushed unchecked, so the bounds tests must come before seen and ink
            // are indexed. The seen test is what makes the loop end.
            if (r < 0 || r > 11 || c < 0 || c > 8 || seen[r][c] || !ink(box.code, 1, r, c)) {
                continue;
            }
            seen[r][c] = true;
            ++reached;
            // Includes the diagonals, so two pixels that touch only at a corner count as
            // connected.
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) todo.push_back({r + dr, c + dc});
            }
        }
        // Double lines are two strokes; a single-only character is one connected stroke.
        if (std::strchr(box.arms, '2') == nullptr) {
            // Ink outside the flooded stroke makes the total larger than reached.
            EXPECT_EQ(reached, ink_count(box.code, 1)) << box.code;
        }
    }
}

// Compares ink, not shade, so the two fonts may still differ in brightness here. This is what
// carries the font 1 results for lines, blocks and shades over to font 2.
TEST(FontSheet, LineBlockAndShadeCharactersAreTheSameInBothFonts) {
    for (int code = 176; code <= 223; ++code) {
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 9; ++c) {
                ASSERT_EQ(ink(code, 1, r, c), ink(code, 2, r, c))
                    << code << " r " << r << " c " << c;
            }
        }
    }
}

TEST(FontSheet, BlocksFillTheirPartOfTheCellExactly) {
    struct BlockCase {
        int code, first_row, last_row, first_col, last_col;
    };
    // The halves complement each other: 223 takes rows 0..5 and 220 rows 6..11, while 221 takes
    // five columns and 222 the remaining four.
    const BlockCase blocks[] = {
        {219, 0, 11, 0, 8}, {220, 6, 11, 0, 8}, {223, 0, 5, 0, 8},
        {221, 0, 11, 0, 4}, {222, 0, 11, 5, 8},
    };
    for (const BlockCase& b : blocks) {
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 9; ++c) {
                const bool inside =
                    r >= b.first_row && r <= b.last_row && c >= b.first_col && c <= b.last_col;
                EXPECT_EQ(ink(b.code, 1, r, c), inside) << b.code << " r " << r << " c " << c;
            }
        }
    }
}

TEST(FontSheet, ShadesTileWithoutSeamsAndGrowDarker) {
    int previous = 0;
    for (int code : {176, 177, 178}) {
        // A period that divides the cell in both directions makes a field of them seamless.
        bool tiles = false;
        // These are the divisors of 9 and 12 without 9 and 12 themselves, since a shift by a whole
        // cell would match any pattern.
        for (int px : {1, 3}) {
            for (int py : {1, 2, 3, 4, 6}) {
                bool periodic = true;
                for (int r = 0; r < 12; ++r) {
                    for (int c = 0; c < 9; ++c) {
                        // Both shifts apply at once, as one diagonal step. The modulo stands for
                        // the neighbouring cell: with py 2, row 11 is compared with row 1.
                        periodic = periodic &&
                                   ink(code, 1, r, c) == ink(code, 1, (r + py) % 12, (c + px) % 9);
                    }
                }
                tiles = tiles || periodic;
            }
        }
        EXPECT_TRUE(tiles) << code;
        const int n = ink_count(code, 1);
        EXPECT_GT(n, previous) << code;
        // 108 is the full 12 * 9 cell, so even the densest shade stays short of a solid block.
        EXPECT_LT(n, 108) << code;
        previous = n;
    }
}

TEST(FontSheet, DotAndSmallSquareAreCentred) {
    for (int code : {250, 254}) {
        // The limits start outside the cell. Without ink they would still sum to 8 and 11, so a
        // blank glyph is left to the test that requires ink in every other code.
        int min_r = 12, max_r = -1, min_c = 9, max_c = -1;
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (ink(code, 1, r, c)) {
                    min_r = std::min(min_r, r), max_r = std::max(max_r, r);
                    min_c = std::min(min_c, c), max_c = std::max(max_c, c);
                }
            }
        }
        // Columns 3..5 sum to 8, symmetric about column 4. Down the cell an exact centre sums to
        // 11, as rows 4..7 do, and a glyph of odd height, such as rows 4..6 with 10, needs the
        // tolerance of 1.
        EXPECT_EQ(min_c + max_c, 8) << code;        // centred across
        EXPECT_NEAR(min_r + max_r, 11, 1) << code;  // centred down
        EXPECT_GT(min_c, 0) << code;
        EXPECT_GT(min_r, 0) << code;
    }
}

TEST(FontSheet, RedrawingGivesTheEmbeddedBytes) {
    const IndexedPicture sheet = build_font_sheet(REGULAR_FONT_PATH, BOLD_FONT_PATH);
    ASSERT_EQ(sheet.indices.size(), sizeof(font_sheet_bytes));
    EXPECT_EQ(0, std::memcmp(sheet.indices.data(), font_sheet_bytes, sizeof(font_sheet_bytes)));
    // Compares all 256 palette entries of three bytes, including those above index 11 that no
    // pixel uses.
    EXPECT_EQ(0, std::memcmp(sheet.palette.data(), font_sheet_palette_bytes, 768));
}

}  // namespace
