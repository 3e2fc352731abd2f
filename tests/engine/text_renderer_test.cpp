// Drawing primitives: blends, rules, the three glyph routines and the colour table.
#include "engine/text_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/state.h"
#include "tests/engine/support/fixture_font.h"

namespace {

// No routine ever writes a top byte, so this value marks every untouched pixel.
constexpr Pixel untouched = 0xFF123456;

// The channels are not masked, so each must be within 0..255 or it spills into its neighbour. The
// top byte of the result is then 0.
Pixel rgb(int r, int g, int b) { return static_cast<Pixel>(r << 16 | g << 8 | b); }

// Gives a reference, so tests both read and preset pixels through it. x must be 0..799 and y
// 0..599.
Pixel& at(int x, int y) { return state.frame_buffer[y * 800 + x]; }

struct Box {
    int x0, x1, y0, y1;  // inclusive; x0 > x1 means empty
    bool empty() const { return x0 > x1 || y0 > y1; }
};

// The bounding box of every written pixel, and how many there are.
Box written_box(int* count = nullptr) {
    // Starts inside out, so the first written pixel sets all four edges, and a frame with no
    // written pixel returns a box that empty() reports as empty.
    Box box{800, -1, 600, -1};
    int n = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // A write is recognised by value alone, so the frame must have been filled with the
            // marker before the drawing under test.
            if (at(x, y) == untouched) continue;
            ++n;
            box = {std::min(box.x0, x), std::max(box.x1, x), std::min(box.y0, y),
                   std::max(box.y1, y)};
        }
    }
    if (count) *count = n;
    return box;
}

class TextRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: reset_state() clears the frame and the state, install() then points
        // the state at the fixture font, and the marker fill comes last so that the reset cannot
        // wipe it out.
        reset_state();
        fixture_font::install();
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    }
    // The table is indexed by colour first and palette index second, the reverse of this
    // function's parameters.
    static Pixel colour_of(int v, int colour) { return state.colour_table[colour][v]; }
    // The pixel a glyph pixel must get in a given colour.
    static Pixel glyph_pixel(int code, int font, int i, int j, int colour) {
        return colour_of(fixture_font::glyph_index(code, font, i, j), colour);
    }
};

// ---- blend_rect ---------------------------------------------------------------------------------

TEST_F(TextRenderer, BlendGivesTheWorkedValues) {
    struct Case {
        Pixel old;
        int alpha, r, g, b;
        Pixel expected;
    };
    // The first case traced: 125 * 125 / 256 = 61, 70 * 125 / 256 = 34 and 20 * 125 / 256 = 9,
    // since the old colour is black. In the last case red keeps 255 * 129 / 256 = 128, green gains
    // 255 * 127 / 256 = 126 and blue keeps 128 * 129 / 256 = 64. Fractions are cut off, not
    // rounded.
    const Case cases[] = {
        {rgb(0, 0, 0), 125, 125, 70, 20, rgb(61, 34, 9)},
        {rgb(255, 255, 255), 60, 100, 100, 100, rgb(218, 218, 218)},
        {0xFFFFFFFF, 60, 100, 100, 100, rgb(218, 218, 218)},    // old top byte ignored, new one 0
        {rgb(13, 200, 77), 0, 255, 0, 255, rgb(13, 200, 77)},   // alpha 0 keeps the colour
        {rgb(255, 0, 128), 127, 0, 255, 0, rgb(128, 126, 64)},  // each channel div 256
    };
    for (const Case& c : cases) {
        at(300, 200) = c.old;
        blend_rect(300, 200, 0, 0, c.alpha, c.r, c.g, c.b);
        EXPECT_EQ(at(300, 200), c.expected) << std::hex << c.old << " alpha " << c.alpha;
    }
}

TEST_F(TextRenderer, BlendMatchesTheFormulaForEveryAlphaAndChannelValue) {
    // Rows holding every channel value (and top bytes set), blended at every alpha up to 256
    // in rectangles 1 to 10 columns wide, one starting in every 13 columns: rectangle n covers
    // the columns 13n .. 13n + n % 10 of the rows 10..12.
    auto old_pixel = [](int x, int y) {
        // Depends on x and y alone, so the check after the blend can compute the old pixel again
        // without a copy of the frame. The channels follow different patterns, which makes a
        // mix-up between them visible.
        return static_cast<Pixel>((x * 7 + y) % 256) << 24 | static_cast<Pixel>(x % 256) << 16 |
               static_cast<Pixel>((x * 3 + y * 5) % 256) << 8 | static_cast<Pixel>(255 - x % 256);
    };
    auto blended = [](Pixel old, int alpha, const int* c) {
        const int keep = 256 - alpha;
        return rgb((c[0] * alpha + static_cast<int>(old >> 16 & 0xFF) * keep) / 256,
                   (c[1] * alpha + static_cast<int>(old >> 8 & 0xFF) * keep) / 256,
                   (c[2] * alpha + static_cast<int>(old & 0xFF) * keep) / 256);
    };
    const int colours[][3] = {{0, 0, 0}, {255, 255, 255}, {125, 70, 20}, {1, 254, 128}};
    for (int alpha = 0; alpha <= 256; ++alpha) {
        for (const int* c : colours) {
            // Blending changes its own input, so the rows are refilled for each alpha and colour.
            // Rows 9 and 13 lie just outside the rectangles and must come back unchanged, top byte
            // included.
            for (int y = 9; y <= 13; ++y) {
                for (int x = 0; x < 800; ++x) at(x, y) = old_pixel(x, y);
            }
            // The last start is 13 * 61 = 793 with width 61 % 10 = 1, so no rectangle reaches the
            // frame's edge. The widest covers 10 columns, which leaves at least 3 untouched before
            // the next one.
            for (int n = 0; 13 * n < 800; ++n) {
                blend_rect(13 * n, 10, n % 10, 2, alpha, c[0], c[1], c[2]);
            }
            for (int y = 9; y <= 13; ++y) {
                for (int x = 0; x < 800; ++x) {
                    // x / 13 is the rectangle number n and x % 13 the offset inside its 13
                    // columns. For x = 40, n is 3 and the offset 1 is within 0..3, so it is
                    // blended; x = 43 has offset 4 and keeps its old value.
                    const bool inside = y >= 10 && y <= 12 && x % 13 <= x / 13 % 10;
                    const Pixel old = old_pixel(x, y);
                    const Pixel want = inside ? blended(old, alpha, c) : old;
                    ASSERT_EQ(at(x, y), want) << "alpha " << alpha << " x " << x << " y " << y;
                }
            }
        }
    }
}

TEST_F(TextRenderer, BlendCoversWidthPlusOneByHeightPlusOne) {
    // A black background with its top byte set differs from any blended result, because the blend
    // clears that byte. The count therefore finds each pixel that was written.
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0xFF000000);
    blend_rect(10, 20, 0, 0, 100, 200, 200, 200);
    int n = 0;
    for (Pixel p : state.frame_buffer) n += p != 0xFF000000;
    EXPECT_EQ(n, 1);

    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    blend_rect(10, 20, 3, 2, 100, 200, 200, 200);
    const Box box = written_box(&n);
    // Width 3 and height 2 are the distances to the last column and row, so 4 columns and 3 rows
    // are covered.
    EXPECT_EQ(n, 4 * 3);
    EXPECT_EQ(box.x0, 10);
    EXPECT_EQ(box.x1, 13);
    EXPECT_EQ(box.y0, 20);
    EXPECT_EQ(box.y1, 22);
}

// ---- draw_rule ----------------------------------------------------------------------------------

TEST_F(TextRenderer, RuleStylesFillTheirRowsAndColumns) {
    struct Case {
        int style;
        Pixel centre, edge;
        int last_x;  // -1: nothing drawn
    };
    // With a width of 750 from column 20, styles 1 to 7 fill 750 columns and end at 769, while
    // style 8 includes one more and ends at 770. Numbers outside 1..8, negative ones too, must
    // draw nothing.
    const Case cases[] = {
        // clang-format off
        {1, 0xFFFFFF, 0x888888, 769}, {2, 0xFF0000, 0x880000, 769},
        {3, 0x00FF00, 0x008800, 769}, {4, 0x0000FF, 0x000088, 769},
        {5, 0xFFFF00, 0x888800, 769}, {6, 0x00FFFF, 0x008888, 769},
        {7, 0xFF00FF, 0x880088, 769}, {8, 0, 0, 770},
        {0, 0, 0, -1},                {9, 0, 0, -1},
        // clang-format on
        {-3, 0, 0, -1},
    };
    for (const Case& c : cases) {
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
        // The row comes first and the column second, unlike the glyph routines, which take x
        // before y.
        draw_rule(300, 20, 750, c.style);
        int n = 0;
        const Box box = written_box(&n);
        if (c.last_x < 0) {
            EXPECT_TRUE(box.empty()) << "style " << c.style;
            continue;
        }
        // Three rows of 750 columns make 2250 pixels, or 2253 for style 8. Together with the box
        // below this shows that the rule has no gaps and no stray pixels.
        EXPECT_EQ(n, 3 * (c.last_x - 20 + 1)) << "style " << c.style;
        EXPECT_EQ(box.x0, 20) << "style " << c.style;
        EXPECT_EQ(box.x1, c.last_x) << "style " << c.style;
        EXPECT_EQ(box.y0, 299) << "style " << c.style;
        EXPECT_EQ(box.y1, 301) << "style " << c.style;
        // The wave's colours change along the rule, so just its extent is checked here; the wave
        // tests further down cover its colours.
        if (c.style == 8) continue;
        for (int x : {20, 400, 769}) {
            EXPECT_EQ(at(x, 300), c.centre) << "style " << c.style;
            EXPECT_EQ(at(x, 299), c.edge) << "style " << c.style;
            EXPECT_EQ(at(x, 301), c.edge) << "style " << c.style;
        }
    }
}

TEST_F(TextRenderer, DrawingNeverWritesOutsideTheFrame) {
    // A rule running past the right edge stops there instead of wrapping into the next rows.
    for (int style : {1, 8}) {
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
        draw_rule(300, 790, 750, style);
        int n = 0;
        const Box box = written_box(&n);
        EXPECT_EQ(n, 3 * 10) << "style " << style;
        EXPECT_EQ(box.x0, 790);
        EXPECT_EQ(box.x1, 799);
    }
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    draw_rule(0, -5, 10, 8);  // edge row -1 and columns -5..-1 are off the frame
    draw_rule(599, 0, 3, 2);  // edge row 600 is off the frame
    blend_rect(795, 595, 10, 10, 100, 1, 2, 3);
    draw_glyph_opaque("g", 795, -4, 1, 1);
    draw_glyph_cell("g", -4, 300, 1, 1);
    int n = 0;
    written_box(&n);
    // The visible parts in drawing order: the wave's columns 0..5 on rows 0 and 1, the red rule's
    // 3 columns on rows 598 and 599, a 5 by 5 corner of the blend, 5 columns by 8 rows of the
    // first glyph and 5 by 12 of the second, 143 in all. The shapes do not overlap, so the sum is
    // exact.
    EXPECT_EQ(n, 2 * 6 + 2 * 3 + 5 * 5 + 5 * 8 + 5 * 12);
}

TEST_F(TextRenderer, WaveRuleStartsWithTheWorkedColoursAtTimeZero) {
    // At column 0 the sine arguments are 0, 0.96 and 2.47. The centre row is 125 + 124 * sine:
    // 125, 226.6 and 202.1, rounded to 125, 227 and 202. The rows beside it use 65 + 64 * sine.
    state.anim_time = 0.0;
    draw_rule(57, 144, 507, 8);
    EXPECT_EQ(at(144, 57), rgb(125, 227, 202));
    EXPECT_EQ(at(144, 56), rgb(65, 117, 105));
    EXPECT_EQ(at(144, 58), rgb(65, 117, 105));
}

TEST_F(TextRenderer, WaveMovesOneColumnLeftPerTimeUnitAndStaysInRange) {
    // The colour at column k depends on anim_time + k only, whatever the row and start column.
    state.anim_time = 1234.0;
    draw_rule(100, 20, 750, 8);
    // A copy of rows 99..101, taken before the second rule is drawn at row 200.
    std::vector<Pixel> before(state.frame_buffer.begin() + 99 * 800,
                              state.frame_buffer.begin() + 102 * 800);
    state.anim_time = 1235.0;
    draw_rule(200, 20, 750, 8);
    for (int dy = 0; dy < 3; ++dy) {
        // Stops at 769 because the comparison reads column x + 1 of the first rule, whose last
        // column is 770.
        for (int x = 20; x < 770; ++x) {
            ASSERT_EQ(at(x, 199 + dy), before[dy * 800 + x + 1]) << "x " << x << " row " << dy;
        }
    }
    for (int x = 20; x <= 770; ++x) {
        for (int dy = 0; dy < 3; ++dy) {
            const Pixel p = at(x, 199 + dy);
            // The sine runs from -1 to 1, so the centre row spans 125 - 124 = 1 to 125 + 124 = 249
            // and the outer rows 65 - 64 = 1 to 65 + 64 = 129.
            const int hi = dy == 1 ? 249 : 129;
            for (int shift : {16, 8, 0}) {
                const int channel = static_cast<int>((p >> shift) & 0xFF);
                ASSERT_GE(channel, 1);
                ASSERT_LE(channel, hi);
            }
        }
    }
}

TEST_F(TextRenderer, WaveMatchesTheExtendedPrecisionSineRoundedHalfToEven) {
    // Reference: the library's long double sine, independent of how the renderer computes it.
    auto channel = [](long double s, int scale, int offset) {
        // nearbyintl follows the current rounding mode, by default to nearest with ties going to
        // the even number. Rounding ties upwards would be a different rule.
        return static_cast<int>(nearbyintl(s * scale + offset));
    };
    for (double time : {0.0, 17.25, 4096.0, 250000.5}) {
        state.anim_time = time;
        draw_rule(300, 20, 750, 8);
        for (int k = 0; k <= 750; ++k) {
            // The time is widened before k is added, so the sum is not first rounded to a double.
            const long double t = static_cast<long double>(time) + k;
            const long double s[3] = {sinl(0.01 * t), sinl(0.012 * t + 0.96),
                                      sinl(0.013 * t + 2.47)};
            ASSERT_EQ(at(20 + k, 300), rgb(channel(s[0], 124, 125), channel(s[1], 124, 125),
                                           channel(s[2], 124, 125)))
                << "time " << time << " k " << k;
            ASSERT_EQ(at(20 + k, 301),
                      rgb(channel(s[0], 64, 65), channel(s[1], 64, 65), channel(s[2], 64, 65)))
                << "time " << time << " k " << k;
        }
    }
}

// The wave's colours at column k for a clock value, from the library's long double sine.
struct WaveReference {
    // The centre row's colour and the colour shared by the rows above and below it.
    Pixel bright, dark;
};
WaveReference wave_reference(double time, int k) {
    auto channel = [](long double s, int scale, int offset) {
        return static_cast<int>(nearbyintl(s * scale + offset));
    };
    const long double t = static_cast<long double>(time) + k;
    const long double s[3] = {sinl(0.01 * t), sinl(0.012 * t + 0.96), sinl(0.013 * t + 2.47)};
    return {rgb(channel(s[0], 124, 125), channel(s[1], 124, 125), channel(s[2], 124, 125)),
            rgb(channel(s[0], 64, 65), channel(s[1], 64, 65), channel(s[2], 64, 65))};
}

TEST_F(TextRenderer, WaveMatchesTheSineOverManyClockValuesAndBothRules) {
    // The rules share one table per clock value and the page rule extends what the menu rule
    // left, so both are drawn in a frame's order. Clock values: whole and fractional, small and
    // days into a run, negative, and beyond the longest run anyone views.
    std::vector<double> times = {0.0,          -0.0,       0.5,         -1.0,
                                 1e-300,       6.25,       1e7 + 0.125, 2147483647.75,
                                 2147483648.5, 5e9 + 0.25, -3e10,       1e15};
    // A fixed seed gives the same 1500 clock values in each run, so a failure can be repeated. The
    // multiplication in the loop wraps at 64 bits, which is defined for unsigned numbers.
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    for (int n = 0; n < 1500; ++n) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // The upper 53 bits fit a double exactly, and the scale by 2^-53 puts the value in 0 up to
        // but not including 1.
        const double unit = static_cast<double>(seed >> 11) * 0x1p-53;
        const double scales[3] = {1000.0, 4e6, 2.1e9};
        // Every fourth value is a whole number, and the scale changes with each n. Since 3 and 4
        // have no common factor, all three scales get both whole and fractional times.
        times.push_back(n % 4 == 3 ? std::floor(unit * scales[n % 3]) : unit * scales[n % 3]);
    }
    for (double time : times) {
        state.anim_time = time;
        draw_rule(57, 144, 507, 8);
        draw_rule(300, 20, 750, 8);
        for (int k = 0; k <= 750; ++k) {
            const WaveReference want = wave_reference(time, k);
            ASSERT_EQ(at(20 + k, 300), want.bright) << "time " << time << " k " << k;
            ASSERT_EQ(at(20 + k, 299), want.dark) << "time " << time << " k " << k;
            ASSERT_EQ(at(20 + k, 301), want.dark) << "time " << time << " k " << k;
            // The menu rule is shorter: it ends at column 144 + 507 = 651, so its row is compared
            // up to k = 507 while the page rule goes on to 750.
            if (k <= 507) {
                ASSERT_EQ(at(144 + k, 57), want.bright) << "time " << time << " k " << k;
            }
        }
    }
}

// ---- glyphs -------------------------------------------------------------------------------------

TEST_F(TextRenderer, GlyphLookupUsesTheFontsRowsAndTheCodesColumns) {
    // Opaque cells show every pixel of the glyph, so each one can be checked against the sheet.
    for (int font : {1, 2}) {
        for (int code : {33, 65, 176, 254}) {
            std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
            // Codes above 127 become negative where char is signed. The draw routines must read
            // the character as unsigned to find the glyphs of 176 and 254.
            const std::string ch(1, static_cast<char>(code));
            draw_glyph_opaque(ch, 100, 300, font, 5);
            for (int i = 0; i < 12; ++i) {
                for (int j = 0; j < 9; ++j) {
                    ASSERT_EQ(at(100 + j, 300 + i), glyph_pixel(code, font, i, j, 5))
                        << "font " << font << " code " << code << " i " << i << " j " << j;
                }
            }
            int n = 0;
            written_box(&n);
            // 12 rows of 9 columns; a larger count would mean pixels outside the cell, which the
            // loop above does not look at.
            EXPECT_EQ(n, 108);
        }
    }
}

TEST_F(TextRenderer, ClippedGlyphSkipsBackgroundAndClipsToTheBox) {
    struct Case {
        int x, y, x_min, x_max, y_min, y_max;
        Box drawn;  // the glyph's frame pixels that may change
    };
    // All four limits are inclusive. A glyph at x 140 covers 140..148, so x_min 146 leaves
    // 146..148. A glyph at y 559 covers 559..570, and y_max 569 drops its last row while 570 keeps
    // it. The box {1, 0, 1, 0} stands for nothing drawn.
    const Case cases[] = {
        {140, 300, 146, 799, 0, 599, {146, 148, 300, 311}},
        {650, 300, 0, 649, 0, 599, {1, 0, 1, 0}},
        {650, 300, 0, 652, 0, 599, {650, 652, 300, 311}},
        {400, 187, 0, 800, 193, 569, {400, 408, 193, 198}},
        {400, 559, 0, 800, 193, 569, {400, 408, 559, 569}},
        {400, 559, 0, 800, 193, 570, {400, 408, 559, 570}},
    };
    const int codes[] = {219, 'g'};  // solid, then one with background pixels
    for (int code : codes) {
        for (const Case& c : cases) {
            std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
            draw_glyph_clipped(std::string(1, static_cast<char>(code)), c.x, c.y, c.x_min, c.x_max,
                               c.y_min, c.y_max, 1, 20);
            for (int i = 0; i < 12; ++i) {
                for (int j = 0; j < 9; ++j) {
                    const int x = c.x + j, y = c.y + i;
                    const bool inside =
                        x >= c.drawn.x0 && x <= c.drawn.x1 && y >= c.drawn.y0 && y <= c.drawn.y1;
                    const int v = fixture_font::glyph_index(code, 1, i, j);
                    const Pixel expected = inside && v != 0 ? colour_of(v, 20) : untouched;
                    ASSERT_EQ(at(x, y), expected) << "code " << code << " x " << c.x << " y " << c.y
                                                  << " i " << i << " j " << j;
                }
            }
            int n = 0;
            const Box all = written_box(&n);
            // The loop above reads just the glyph's own 12 by 9 cell, so the box is what catches
            // writes to the left or right of it. With no pixel written there are no edges to
            // compare.
            if (!all.empty()) {
                EXPECT_GE(all.x0, c.drawn.x0);
                EXPECT_LE(all.x1, c.drawn.x1);
            }
        }
    }
}

TEST_F(TextRenderer, PageCellIsLimitedToTheViewportRows) {
    struct Case {
        int y, first_row, last_row;
    };
    // A page cell is cut to rows 193..569. At y 190 it would cover 190..201 and keeps the nine
    // rows from 193; at y 175 it would end at 186 and disappears, which the reversed pair 1, 0
    // stands for.
    const Case cases[] = {{190, 193, 201}, {560, 560, 569}, {300, 300, 311}, {175, 1, 0}};
    for (const Case& c : cases) {
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
        draw_glyph_cell("g", 50, c.y, 2, 7);
        int n = 0;
        const Box box = written_box(&n);
        if (c.first_row > c.last_row) {
            EXPECT_TRUE(box.empty()) << "y " << c.y;
            continue;
        }
        // Opaque: background pixels are painted too, in the colour of index 0.
        EXPECT_EQ(n, 9 * (c.last_row - c.first_row + 1)) << "y " << c.y;
        EXPECT_EQ(box.y0, c.first_row) << "y " << c.y;
        EXPECT_EQ(box.y1, c.last_row) << "y " << c.y;
        for (int y = c.first_row; y <= c.last_row; ++y) {
            for (int j = 0; j < 9; ++j) {
                // The glyph row counts from the cell's own top, not from the first visible row: at
                // y 190, frame row 193 must show glyph row 3.
                ASSERT_EQ(at(50 + j, y), glyph_pixel('g', 2, y - c.y, j, 7));
            }
        }
    }
}

TEST_F(TextRenderer, EachGlyphRoutineAppliesItsOwnValidityTests) {
    struct Case {
        std::string ch;
        int font, colour;
        int clipped, cell, opaque;  // pixels each routine writes
    };
    // Fonts 1 and 2 and colours 1 to 31 are accepted; their neighbours 0, 3 and 32 draw nothing.
    // The routines part ways at codes 32 and 255, both all background: the page cell skips the
    // blank but paints 255, the opaque routine paints both, and the clipped one paints neither.
    const Case cases[] = {
        {"g", 1, 1, -1, 108, 108},  // -1: the glyph's non-zero pixels
        {" ", 1, 1, 0, 0, 108},     // the blank: nothing as a page cell, background opaque
        {"\x04", 1, 1, 0, 0, 0},    // control codes draw nothing anywhere
        {std::string(1, '\0'), 2, 3, 0, 0, 0},
        {"\x1f", 2, 3, 0, 0, 0},
        {"\xff", 2, 3, 0, 108, 108},  // code 255 is an empty cell
        {"!", 1, 31, -1, 108, 108},
        {"g", 0, 1, 0, 0, 0},
        {"g", 3, 1, 0, 0, 0},
        {"g", 1, 0, 0, 0, 0},
        {"g", 1, 32, 0, 0, 0},
        {"", 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Counts the ink of font 1 whatever the case's font is, which is enough because the cases
        // marked -1 use font 1. Codes below 32 have no glyph in the sheet and are left at 0.
        int nonzero = 0;
        if (!c.ch.empty()) {
            const int code = static_cast<unsigned char>(c.ch[0]);
            for (int i = 0; i < 12 && code >= 32; ++i) {
                for (int j = 0; j < 9; ++j) {
                    nonzero += fixture_font::glyph_index(code, 1, i, j) != 0;
                }
            }
        }
        int n = 0;
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
        draw_glyph_clipped(c.ch, 100, 300, 0, 799, 0, 599, c.font, c.colour);
        written_box(&n);
        // Reading element 0 of an empty std::string yields the null character, so the message is
        // valid for the empty case as well.
        EXPECT_EQ(n, c.clipped < 0 ? nonzero : c.clipped) << "clipped " << int(c.ch[0]);
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
        draw_glyph_cell(c.ch, 100, 300, c.font, c.colour);
        written_box(&n);
        EXPECT_EQ(n, c.cell) << "cell " << int(c.ch[0]);
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
        draw_glyph_opaque(c.ch, 100, 300, c.font, c.colour);
        written_box(&n);
        EXPECT_EQ(n, c.opaque) << "opaque " << int(c.ch[0]);
    }
}

TEST_F(TextRenderer, ColourThirtyOneDrawsBlack) {
    draw_glyph_opaque("g", 100, 300, 1, 31);
    for (int i = 0; i < 12; ++i) {
        // The marker colour is not 0, so a 0 here proves that the pixel was painted black and not
        // skipped, for ink and background alike.
        for (int j = 0; j < 9; ++j) ASSERT_EQ(at(100 + j, 300 + i), 0u);
    }
}

TEST_F(TextRenderer, GlyphRoutinesDrawOnlyTheFirstCharacter) {
    draw_glyph_clipped("gg", 100, 300, 0, 799, 0, 599, 1, 2);
    draw_glyph_cell("gg", 100, 320, 1, 2);
    draw_glyph_opaque("gg", 100, 340, 1, 2);
    const Box box = written_box();
    // A second character would begin at column 109. The last glyph starts at row 340 and ends at
    // 351, so the box also shows that all of its rows were drawn.
    EXPECT_EQ(box.x1, 108);
    EXPECT_EQ(box.y0, 300);
    EXPECT_EQ(box.y1, 351);
}

TEST_F(TextRenderer, CellsPassTheirArgumentsThrough) {
    draw_cell_clipped("g", 140, 300, 146, 799, 0, 599, 2, 9);
    // Copied because the frame is refilled for the direct call; the two whole frames must then be
    // equal.
    std::vector<Pixel> via_cell = state.frame_buffer;
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    draw_glyph_clipped("g", 140, 300, 146, 799, 0, 599, 2, 9);
    EXPECT_EQ(via_cell, state.frame_buffer);

    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    // At y 560 the page cell stops at row 569, while a plain opaque glyph would go on to 571. The
    // comparison therefore also shows which glyph routine the cell is drawn with.
    draw_cell_opaque("g", 140, 560, 2, 9);
    via_cell = state.frame_buffer;
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    draw_glyph_cell("g", 140, 560, 2, 9);
    EXPECT_EQ(via_cell, state.frame_buffer);
}

// ---- strings ------------------------------------------------------------------------------------

TEST_F(TextRenderer, StringsPlaceCharactersNinePixelsApartAndClipEachGlyph) {
    // The literal is split because a hex escape takes in all hex digits that follow it, and c and
    // d are hex digits. The middle character is code 219, the solid block.
    const std::string text =
        "ab\xdb"
        "cd";
    // The characters start at 100, 109, 118, 127 and 136. With limits 104 and 130 the first loses
    // four columns, the fourth keeps its first four and the fifth vanishes.
    draw_string_clipped(text, 100, 300, 104, 130, 0, 599, 2, 14);
    for (int p = 0; p < 5; ++p) {
        const int code = static_cast<unsigned char>(text[p]);
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 9; ++j) {
                const int x = 100 + 9 * p + j;
                const int v = fixture_font::glyph_index(code, 2, i, j);
                const Pixel expected =
                    x >= 104 && x <= 130 && v != 0 ? colour_of(v, 14) : untouched;
                ASSERT_EQ(at(x, 300 + i), expected) << "p " << p << " i " << i << " j " << j;
            }
        }
    }

    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    draw_string_opaque(text, 100, 300, 2, 14);
    for (int p = 0; p < 5; ++p) {
        const int code = static_cast<unsigned char>(text[p]);
        for (int j = 0; j < 9; ++j) {
            // Row 305 is glyph row 5. One row per character checks the spacing, and the count of 5
            // * 108 below covers the rest of the cells.
            ASSERT_EQ(at(100 + 9 * p + j, 305), glyph_pixel(code, 2, 5, j, 14));
        }
    }
    int n = 0;
    written_box(&n);
    EXPECT_EQ(n, 5 * 108);

    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    draw_string_clipped("", 100, 300, 0, 799, 0, 599, 1, 1);
    draw_string_opaque("", 100, 300, 1, 1);
    EXPECT_TRUE(written_box().empty());
}

// ---- colour table -------------------------------------------------------------------------------

TEST_F(TextRenderer, ColourTableGivesTheWorkedValues) {
    struct Case {
        int index, colour;
        Pixel expected;
    };
    // Checked per channel, since a colour can treat red, green and blue differently: colour 21
    // turns (100, 98, 68) into (50, 0, 34), half the red and blue and no green, while colour 15
    // gives (50, 49, 0).
    const Case cases[] = {
        // clang-format off
        // palette entry 1 = (252, 254, 252)
        {1, 1, rgb(252, 254, 252)}, {1, 2, rgb(168, 169, 168)}, {1, 3, rgb(126, 127, 126)},
        {1, 4, rgb(252, 0, 0)},     {1, 23, rgb(168, 118, 50)}, {1, 28, rgb(176, 254, 176)},
        {1, 31, rgb(0, 0, 0)},
        // palette entry 2 = (100, 98, 68)
        {2, 22, rgb(100, 69, 20)},  {2, 25, rgb(30, 69, 68)},   {2, 29, rgb(46, 65, 31)},
        // the families' channels: each has its own mix of r, g and bl
        {2, 7, rgb(0, 98, 0)},      {2, 11, rgb(0, 0, 45)},     {2, 15, rgb(50, 49, 0)},
        {2, 16, rgb(0, 98, 68)},    {2, 21, rgb(50, 0, 34)},    {2, 30, rgb(35, 49, 24)},
        {2, 27, rgb(15, 34, 34)},   {2, 24, rgb(50, 34, 10)},
        // black palette entry 0 stays black everywhere
        {0, 1, 0}, {0, 30, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colour_of(c.index, c.colour), c.expected)
            << "index " << c.index << " colour " << c.colour;
    }
}

TEST_F(TextRenderer, EveryGlyphInEveryColourDrawsFromTheTablesBuiltLast) {
    // Glyphs drawn once keep their finished pixels, so each font, code and colour must get its
    // own, and building the tables again (here with a palette cut short) must show at once.
    auto check_all = [](const char* when) {
        for (int font : {1, 2}) {
            for (int colour = 1; colour <= 31; ++colour) {
                for (int code = 32; code <= 255; ++code) {
                    const std::string ch(1, static_cast<char>(code));
                    // Restores just the cell's 108 pixels, as a full frame fill for each
                    // combination would be far more work.
                    for (int i = 0; i < 12; ++i) std::fill_n(&at(100, 300 + i), 9, untouched);
                    draw_glyph_clipped(ch, 100, 300, 0, 799, 0, 599, font, colour);
                    for (int i = 0; i < 12; ++i) {
                        for (int j = 0; j < 9; ++j) {
                            // Ink is decided by the palette index, not by the colour. After the
                            // palette is cut short many indices turn black, and those pixels must
                            // still be painted.
                            const bool ink = fixture_font::glyph_index(code, font, i, j) != 0;
                            ASSERT_EQ(at(100 + j, 300 + i),
                                      ink ? glyph_pixel(code, font, i, j, colour) : untouched)
                                << when << " font " << font << " colour " << colour << " code "
                                << code << " i " << i << " j " << j;
                        }
                    }
                    // Needs no refill in between, because the opaque routine overwrites the whole
                    // cell.
                    draw_glyph_opaque(ch, 100, 300, font, colour);
                    for (int i = 0; i < 12; ++i) {
                        for (int j = 0; j < 9; ++j) {
                            ASSERT_EQ(at(100 + j, 300 + i), glyph_pixel(code, font, i, j, colour))
                                << when << " font " << font << " colour " << colour << " code "
                                << code << " i " << i << " j " << j;
                        }
                    }
                }
            }
        }
    };
    check_all("first tables");
    // Six bytes hold palette entries 0 and 1; the entries after them must read as black in the new
    // tables.
    state.font_palette.size = 6;
    build_font_tables();
    // Confirms that the rebuild took effect, because otherwise the second pass would just repeat
    // the first.
    ASSERT_EQ(colour_of(3, 1), 0u);
    check_all("rebuilt tables");
}

TEST_F(TextRenderer, FontTablesCopyTheSheetAndToleratePartialBlocks) {
    ASSERT_EQ(state.font_pixels.size(), 2048u * 28u);
    EXPECT_EQ(state.font_pixels[0], fixture_font::outside_index);
    // Font 2 starts at sheet row 14 and code 65 at column 33 * 9 + 1 = 298, so this is pixel
    // 28970.
    EXPECT_EQ(state.font_pixels[14 * 2048 + (65 - 32) * 9 + 1],
              fixture_font::glyph_index(65, 2, 0, 0));
    // A sheet cut short: the rest reads as background, and nothing past the block is read.
    state.font_sheet.size = 2048;
    state.font_palette.size = 6;
    build_font_tables();
    EXPECT_EQ(state.font_pixels[2047], fixture_font::outside_index);
    EXPECT_EQ(state.font_pixels[2048], 0);
    EXPECT_EQ(state.colour_table[1][1], rgb(252, 254, 252));
    // Entry 2 is (100, 98, 68) in the full palette, so 0 shows that the shortened size was
    // respected.
    EXPECT_EQ(state.colour_table[1][2], 0u);
}

}  // namespace
