// Big-font info lines, the sine scroller and its mirror, and the tables they read.
#include "engine/intro_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/state.h"
#include "platform/platform.h"
#include "tests/engine/support/intro_font_fixture.h"

namespace {

constexpr Pixel sentinel = 0x00ABCDEF;

Pixel red(Pixel p) { return p >> 16 & 0xFF; }
Pixel green(Pixel p) { return p >> 8 & 0xFF; }
Pixel blue(Pixel p) { return p & 0xFF; }

class IntroText : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        platform_use_test_clock(&now);
        intro_font_fixture::install();
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    }
    void TearDown() override { platform_use_test_clock(nullptr); }
    static Pixel at(int x, int y) { return state.frame_buffer[y * frame_width + x]; }
    // Columns x0..x1 of the scroller's path and mirror held at fixed rows.
    static void hold_rows(int x0, int x1, int path, int mirror) {
        for (int x = x0; x <= x1; ++x) {
            state.path_y[x] = path;
            state.mirror_y[x] = mirror;
        }
    }
    // Number of pixels that differ from the sentinel.
    static std::int64_t painted() {
        return std::count_if(state.frame_buffer.begin(), state.frame_buffer.end(),
                             [](Pixel p) { return p != sentinel; });
    }
    double now = 500.0;
};

// ---- font ---------------------------------------------------------------------------------------

TEST_F(IntroText, LoadBigFontCopiesSheetAndPalette) {
    const auto& sheet = intro_font_fixture::sheet();
    ASSERT_EQ(state.big_font_pixels.size(), 1888u * 32u);
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        ASSERT_EQ(state.big_font_pixels[i], static_cast<int>(sheet[i])) << i;
    }
    // Entry i = R x 65536 + G x 256 + B (the fixture's entry i is (i, 255 - i, 7i mod 256)).
    EXPECT_EQ(state.big_font_palette[0], 0u);
    EXPECT_EQ(state.big_font_palette[1], 0x01FE07u);
    EXPECT_EQ(state.big_font_palette[100], 0x649BBCu);
    EXPECT_EQ(state.big_font_palette[intro_font_fixture::dim_ink], 0x000001u);
    EXPECT_EQ(state.big_font_palette[255], 0xFFFFFFu);
}

TEST_F(IntroText, MissingFontDrawsNothing) {
    reset_state();
    load_big_font();  // nothing built in
    EXPECT_EQ(state.big_font_pixels.size(), 1888u * 32u);
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    build_intro_tables();
    draw_intro_line("BBB", 93);
    scroller_draw_text("BBB", 100);
    EXPECT_EQ(painted(), 0);
}

TEST_F(IntroText, InkIsAnyNonBlackPaletteEntry) {
    build_intro_tables();
    // 'D' holds one pixel of a black palette index: nothing is drawn.
    draw_intro_line("D", 93);
    EXPECT_EQ(painted(), 0);
    // 'C' is a column of a dark, non-black index: drawn, in the stamp colours, not the palette's.
    draw_intro_line("C", 93);
    EXPECT_EQ(at(384, 100), state.rainbow[100]);
    EXPECT_EQ(at(383, 99), 0xFFFFFFu);
    EXPECT_EQ(at(385, 101), 0x444444u);
}

// ---- tables -------------------------------------------------------------------------------------

// path_y and mirror_y of one screen column.
struct Column {
    int column, path, mirror;
};

void expect_columns(std::initializer_list<Column> columns) {
    for (const Column& c : columns) {
        EXPECT_EQ(state.path_y[c.column], c.path) << "column " << c.column;
        EXPECT_EQ(state.mirror_y[c.column], c.mirror) << "column " << c.column;
    }
}

TEST_F(IntroText, TablesAtTimeZero) {
    state.intro_time = 0.0;
    build_intro_tables();
    // Columns pair up (k = (column + 1) div 2): 1 and 2 share k = 1, 799 and 800 share 400.
    // Columns 15, 17 and 25 lie within 0.02 of a half: the formulas' exact form shows there.
    // clang-format off
    expect_columns({{0, 310, 592}, {1, 312, 591}, {2, 312, 591}, {3, 314, 590}, {15, 326, 586},
                    {17, 327, 585}, {25, 335, 581}, {100, 402, 553}, {800, 198, 634}});
    // clang-format on
    EXPECT_EQ(state.path_y[799], state.path_y[800]);
    EXPECT_NE(state.path_y[2], state.path_y[3]);

    struct Row {
        int row;
        Pixel colour;
    };
    EXPECT_EQ(state.rainbow[0], 0x7DAACBu);
    EXPECT_EQ(blue(state.rainbow[16]), 215u);       // 214.513
    EXPECT_EQ(blue(state.rainbow[29]), 212u);       // 212.496
    EXPECT_EQ(state.static_rainbow[0], 0x96F7C8u);  // 150, 247, 200
    // The mirror's colours and their fade: full to row 521, then 0.015 less per row.
    for (const Row& r : {Row{0, 0x574094}, Row{100, 0x579440}, Row{521, 0x337286},
                         Row{522, 0x327283}, Row{523, 0x317180}, Row{587, 0x000100}}) {
        EXPECT_EQ(state.mirror_colour[r.row], r.colour) << "row " << r.row;
    }
    for (int row = 588; row <= 630; ++row) EXPECT_EQ(state.mirror_colour[row], 0u) << row;
}

TEST_F(IntroText, TablesLaterInTheIntro) {
    state.intro_time = 37.5;
    build_intro_tables();
    // clang-format off
    expect_columns({{0, 145, 667}, {1, 146, 666}, {21, 153, 663}, {47, 166, 659}, {89, 192, 648},
                    {250, 334, 590}, {517, 452, 528}, {800, 293, 576}});
    // clang-format on
    EXPECT_EQ(state.rainbow[0], 0xC8D7CEu);
    EXPECT_EQ(state.rainbow[300], 0xAF8355u);
    EXPECT_EQ(state.rainbow[630], 0x253A61u);
    EXPECT_EQ(blue(state.rainbow[2]), 203u);  // 203.484
    EXPECT_EQ(blue(state.rainbow[57]), 92u);  // 91.518
}

TEST_F(IntroText, TablesStayInRangeAtAnyTime) {
    for (double t : {0.0, 0.37, 12.5, 100.0, 777.77, 5000.25, 123456.0}) {
        state.intro_time = t;
        build_intro_tables();
        for (int i = 0; i <= 800; ++i) {
            ASSERT_GE(state.path_y[i], 137) << t;
            ASSERT_LE(state.path_y[i], 483) << t;
            ASSERT_GE(state.mirror_y[i], 514) << t;
            ASSERT_LE(state.mirror_y[i], 670) << t;
            if (i % 2 == 1 && i < 800) {
                ASSERT_EQ(state.path_y[i], state.path_y[i + 1]);
            }
        }
        for (int r = 0; r <= 630; ++r) {
            for (Pixel channel :
                 {red(state.rainbow[r]), green(state.rainbow[r]), blue(state.rainbow[r])}) {
                ASSERT_GE(channel, 35u);
                ASSERT_LE(channel, 215u);
            }
            for (Pixel channel : {red(state.static_rainbow[r]), green(state.static_rainbow[r]),
                                  blue(state.static_rainbow[r])}) {
                ASSERT_GE(channel, 50u);
                ASSERT_LE(channel, 250u);
            }
            for (Pixel channel : {red(state.mirror_colour[r]), green(state.mirror_colour[r]),
                                  blue(state.mirror_colour[r])}) {
                ASSERT_LE(channel, 150u);
            }
            ASSERT_EQ(state.rainbow[r] >> 24, 0u);
        }
    }
}

TEST_F(IntroText, OnlyTheRainbowAndTheWavesMoveWithTime) {
    state.intro_time = 0.0;
    build_intro_tables();
    const auto rainbow0 = state.rainbow, static0 = state.static_rainbow;
    const auto mirror0 = state.mirror_colour;
    const auto path0 = state.path_y;
    state.intro_time = 1.0;
    build_intro_tables();
    for (int r = 0; r < 630; ++r) {  // one row up per unit of time
        ASSERT_EQ(state.rainbow[r], rainbow0[r + 1]) << r;
    }
    EXPECT_EQ(state.static_rainbow, static0);
    EXPECT_EQ(state.mirror_colour, mirror0);
    EXPECT_NE(state.path_y, path0);
}

// ---- info lines ---------------------------------------------------------------------------------

TEST_F(IntroText, InfoLinesAreCentredCountingSkippedCharacters) {
    build_intro_tables();
    struct Case {
        std::string text;
        int first_face;  // column of the one-pixel 'A' glyph's ink
    };
    // Every byte counts for the centring; bytes outside 32..90 after upper-casing take no room.
    for (const Case& c : {Case{"A", 384}, Case{"{A}", 352}, Case{"AB", 368}, Case{"a", 384},
                          Case{"\x80"
                               "A",
                               368},
                          Case{"[\x01"
                               "A",
                               352},
                          Case{"A\xff", 368}}) {
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
        draw_intro_line(c.text, 93);
        EXPECT_EQ(at(c.first_face, 93), state.rainbow[93]) << c.text;
        EXPECT_EQ(at(c.first_face - 1, 92), 0xFFFFFFu) << c.text;
        EXPECT_EQ(at(c.first_face + 1, 94), 0x444444u) << c.text;
    }
    // The next glyph follows 32 columns on, also after a skipped character.
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    draw_intro_line("A}A", 200);
    EXPECT_EQ(at(352, 200), state.rainbow[200]);
    EXPECT_EQ(at(384, 200), state.rainbow[200]);
    EXPECT_EQ(at(416, 200), sentinel);
    // Nothing at all for an empty line or one of skipped characters only.
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    draw_intro_line("", 200);
    draw_intro_line("{}~", 200);
    EXPECT_EQ(painted(), 0);
}

TEST_F(IntroText, InfoGlyphStampsShadowThenHighlightThenFace) {
    build_intro_tables();
    intro_draw_glyph(('B' - 32) * 32, 100, 200);  // a full block
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) ASSERT_EQ(at(100 + c, 200 + r), state.rainbow[200 + r]);
    }
    EXPECT_EQ(at(99, 199), 0xFFFFFFu);  // highlight: up-left edge
    EXPECT_EQ(at(130, 199), 0xFFFFFFu);
    EXPECT_EQ(at(131, 199), sentinel);   // the block's corners stay clear
    EXPECT_EQ(at(132, 232), 0x444444u);  // shadow: down-right edge
    EXPECT_EQ(at(101, 232), 0x444444u);
    EXPECT_EQ(at(100, 232), sentinel);
    EXPECT_EQ(at(99, 231), sentinel);
}

TEST_F(IntroText, LaterStampsWinWhereTwoInkPixelsMeet) {
    // 'F': the shadow of (0, 0) and the highlight of (2, 2) land on the same pixel; the
    // highlight is stamped later.
    build_intro_tables();
    intro_draw_glyph(('F' - 32) * 32, 100, 200);
    EXPECT_EQ(at(101, 201), 0xFFFFFFu);
    hold_rows(1, 798, 300, 530);
    scroller_draw_glyph(('F' - 32) * 32, 500);
    EXPECT_EQ(at(501, 301), 0xFFFFFFu);
    // 'G' turned upside down: the lower-right stamp of glyph row 29 and the upper-left stamp of
    // glyph row 31 meet at row 560; the upper-left one is stamped later.
    scroller_draw_glyph(('G' - 32) * 32, 600);
    ASSERT_NE(state.mirror_colour[530 + 49], state.mirror_colour[530 + 11]);
    EXPECT_EQ(at(601, 560), state.mirror_colour[530 + 11]);
}

TEST_F(IntroText, InfoGlyphPaintsScreenColumnsOneToSevenNinetyNine) {
    build_intro_tables();
    const int block = ('B' - 32) * 32;
    intro_draw_glyph(block, 769, 200);  // glyph columns 0..30 on 769..799, 31 would be 800
    EXPECT_EQ(at(799, 210), state.rainbow[210]);
    EXPECT_EQ(at(0, 212), sentinel);  // the shadow of column 799 is not wrapped onto row 212
    EXPECT_EQ(at(0, 211), sentinel);
    intro_draw_glyph(block, -31, 300);  // only glyph column 31 lands on screen column 0
    EXPECT_EQ(at(0, 310), sentinel);
    EXPECT_EQ(at(1, 311), sentinel);    // nor its shadow
    intro_draw_glyph(block, -30, 400);  // glyph column 31 on screen column 1
    EXPECT_EQ(at(1, 410), state.rainbow[410]);
    EXPECT_EQ(at(0, 409), 0xFFFFFFu);  // its highlight reaches column 0
    EXPECT_EQ(at(2, 411), 0x444444u);
}

TEST_F(IntroText, InfoLinesSitAtTheirRowsAndTheLaterLineWins) {
    build_intro_tables();
    const int rows[] = {0, 93, 126, 159, 192, 225, 258, 291, 324, 357};
    state.intro_lines = {"", "B", "B", "A", "", "A", "A", "A", "A", "A"};
    draw_intro_info();
    for (int i : {3, 5, 6, 7, 8, 9}) EXPECT_EQ(at(384, rows[i]), state.rainbow[rows[i]]) << i;
    EXPECT_EQ(at(384, rows[4]), sentinel);
    // Row 125 is line 1's shadow row and line 2's highlight row: line 2 comes later.
    EXPECT_EQ(at(390, 125), 0xFFFFFFu);
    EXPECT_EQ(at(414, 125), 0xFFFFFFu);
    EXPECT_EQ(at(415, 125), 0x444444u);  // beyond line 2's highlight, line 1's shadow shows
    EXPECT_EQ(at(384, 126), state.rainbow[126]);
}

// ---- scroller movement --------------------------------------------------------------------------

TEST_F(IntroText, ScrollerMovesAtMostFivePixelsAFrame) {
    state.scroller_text = "BBBB";
    build_intro_tables();
    struct Case {
        double dt, x;
    };
    for (const Case& c :
         {Case{0.0, 0.0}, Case{3.0, -3.0}, Case{5.0, -5.0}, Case{5.5, -5.0}, Case{40.0, -5.0}}) {
        state.scroller_x = 0.0;
        state.scroller_pause_until = 0.0;
        state.intro_dt = c.dt;
        scroller_update();
        EXPECT_EQ(state.scroller_x, c.x) << "intro_dt " << c.dt;
    }
    // Standing still while the clock has not passed the pause (strictly).
    state.scroller_x = 0.0;
    state.scroller_pause_until = now;
    state.intro_dt = 4.0;
    scroller_update();
    EXPECT_EQ(state.scroller_x, 0.0);
}

TEST_F(IntroText, ScrollerStepsOnlyPastMinusThirtyTwo) {
    state.scroller_text = "BBBB";
    build_intro_tables();
    state.intro_dt = 5.0;
    state.scroller_x = -27.0;
    scroller_update();  // exactly -32.0: no step yet
    EXPECT_EQ(state.scroller_x, -32.0);
    EXPECT_EQ(state.scroller_index, 1);
    state.intro_dt = 0.5;
    scroller_update();
    EXPECT_EQ(state.scroller_x, -0.5);
    EXPECT_EQ(state.scroller_index, 2);
}

TEST_F(IntroText, MarkerPausesTheScrollerForFourSeconds) {
    state.scroller_text = "BaBBBB";
    build_intro_tables();
    state.intro_dt = 5.0;
    state.scroller_x = -30.0;
    scroller_update();  // the index moves onto the marker
    EXPECT_EQ(state.scroller_index, 2);
    EXPECT_EQ(state.scroller_x, -3.0);
    EXPECT_EQ(state.scroller_pause_until, now + 4.0);
    const double pause_end = state.scroller_pause_until;
    for (double later : {0.02, 1.0, 3.99, 4.0}) {
        now = pause_end - 4.0 + later;
        scroller_update();
        EXPECT_EQ(state.scroller_x, -3.0) << later << " s into the pause";
    }
    now = pause_end + 0.001;
    scroller_update();
    EXPECT_EQ(state.scroller_x, -8.0);
    EXPECT_EQ(state.scroller_pause_until, pause_end);
}

TEST_F(IntroText, MarkerAtPositionOneNeverPauses) {
    state.scroller_text = "aBC";
    build_intro_tables();
    state.intro_dt = 5.0;
    scroller_update();  // the start at position 1 is no move onto it
    EXPECT_EQ(state.scroller_x, -5.0);
    state.scroller_index = 3;
    state.scroller_x = -30.0;
    scroller_update();  // past the end: the wrap to 1
    EXPECT_EQ(state.scroller_index, 1);
    EXPECT_EQ(state.scroller_x, -3.0);
    EXPECT_EQ(state.scroller_pause_until, 0.0);
    scroller_update();
    EXPECT_EQ(state.scroller_x, -8.0);
}

TEST_F(IntroText, EmptyScrollerTextDrawsNothing) {
    build_intro_tables();
    state.intro_dt = 5.0;
    for (int frame = 0; frame < 20; ++frame) scroller_update();
    EXPECT_EQ(state.scroller_index, 1);
    EXPECT_EQ(painted(), 0);
}

// ---- scroller drawing ---------------------------------------------------------------------------

TEST_F(IntroText, ScrollerTextSkipsWithoutAdvancingAndDrawsTheMarkerBlank) {
    build_intro_tables();
    hold_rows(1, 798, 200, 540);
    // 'A' has one ink pixel at its top-left: its face lands at (x, 200).
    scroller_draw_text(
        "A{AaA\x90"
        "A",
        100);
    for (int x : {100, 132, 196, 228}) EXPECT_EQ(at(x, 200), state.static_rainbow[200]) << x;
    EXPECT_EQ(at(164, 200), sentinel);  // the marker's blank glyph
    EXPECT_EQ(at(260, 200), sentinel);
    // Lower-case letters other than a show as capitals.
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    scroller_draw_text("e", 300);
    for (int c = 0; c < 32; ++c) EXPECT_EQ(at(300 + c, 200), state.static_rainbow[200]);
}

TEST_F(IntroText, ScrollerUpdateDrawsFromTheFlooredOffset) {
    build_intro_tables();
    hold_rows(1, 798, 200, 540);
    state.scroller_text = "BA";
    state.scroller_x = -31.25;  // floor: -32, so 'A' lands on column 0 and is not painted
    scroller_update();
    EXPECT_EQ(at(0, 200), sentinel);
    state.scroller_x = -30.5;  // floor: -31
    scroller_update();
    EXPECT_EQ(at(1, 200), state.static_rainbow[200]);
}

TEST_F(IntroText, ScreenEmptiesFromTheRightNearTheEndOfTheText) {
    build_intro_tables();
    hold_rows(0, 800, 200, 540);
    state.scroller_text = std::string(40, 'B');
    state.scroller_index = 39;  // two characters left: glyphs at 0 and 32
    scroller_update();
    EXPECT_EQ(at(63, 210), state.static_rainbow[210]);
    EXPECT_EQ(at(64, 211), 0x444444u);
    for (int x = 65; x < frame_width; ++x) ASSERT_EQ(at(x, 210), sentinel) << x;
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    state.scroller_index = 1;  // a full screen
    scroller_update();
    // Each glyph's last column lies under the next glyph's highlight.
    for (int x = 1; x <= 798; ++x) {
        ASSERT_EQ(at(x, 210), x % 32 == 31 ? 0xFFFFFFu : state.static_rainbow[210]) << x;
    }
}

TEST_F(IntroText, ScrollerGlyphStampsMirrorThenUpright) {
    build_intro_tables();
    hold_rows(100, 140, 200, 530);
    scroller_draw_glyph(('B' - 32) * 32, 100);
    // Upright block: shadow under highlight under face.
    EXPECT_EQ(at(100, 200), state.static_rainbow[200]);
    EXPECT_EQ(at(131, 231), state.static_rainbow[231]);
    EXPECT_EQ(at(99, 199), 0xFFFFFFu);
    EXPECT_EQ(at(132, 232), 0x444444u);
    EXPECT_EQ(at(131, 199), sentinel);
    // Mirror block: its face over its upper-left stamp over its lower-right stamp, each coloured
    // by the glyph row's own screen row (20 rows further down or up for the offset stamps).
    EXPECT_EQ(at(100, 530), state.mirror_colour[530]);
    EXPECT_EQ(at(99, 529), state.mirror_colour[510]);
    EXPECT_EQ(at(132, 540), state.mirror_colour[559]);
    EXPECT_EQ(at(132, 562), state.mirror_colour[581]);
}

TEST_F(IntroText, MirrorIsUpsideDownAndFadesToBlackFromColourRowFiveEightyEight) {
    build_intro_tables();
    // 'E' has ink in its top row only: upright at the path row, mirrored 31 rows down.
    hold_rows(1, 798, 200, 530);
    scroller_draw_glyph(('E' - 32) * 32, 300);
    EXPECT_EQ(at(310, 200), state.static_rainbow[200]);
    EXPECT_EQ(at(310, 561), state.mirror_colour[561]);
    EXPECT_EQ(at(310, 530), sentinel);

    // 'C': one full column. With Y = 570 the column reaches screen rows 570..601, cut at 598.
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    hold_rows(1, 798, 200, 570);
    scroller_draw_glyph(('C' - 32) * 32, 400);
    // Face (column 400): colour row = written row; black from 588, last row 597.
    for (int row = 570; row < 588; ++row) EXPECT_EQ(at(400, row), state.mirror_colour[row]);
    for (int row = 588; row <= 597; ++row) EXPECT_EQ(at(400, row), 0u) << row;
    EXPECT_EQ(at(400, 598), sentinel);
    // Lower-right stamp (column 401): row Y + r + 1 coloured by Y + r + 20; black from row 571
    // onwards (colour row 588), written down to row 598.
    for (int row = 571; row <= 598; ++row) EXPECT_EQ(at(401, row), 0u) << row;
    EXPECT_EQ(at(401, 570), sentinel);
    EXPECT_EQ(at(401, 599), sentinel);
    // Upper-left stamp (column 399): row Y + r - 1 coloured by Y + r - 20, ending at row 596.
    for (int row = 569; row <= 596; ++row) {
        EXPECT_EQ(at(399, row), state.mirror_colour[row - 19]) << row;
    }
    EXPECT_EQ(at(399, 597), sentinel);
    EXPECT_NE(state.mirror_colour[577], 0u);
}

TEST_F(IntroText, MirrorFaceEndsAtRowFiveNinetySeven) {
    build_intro_tables();
    struct Case {
        int top, last_row;  // mirror_y of the column, last row its face writes (-1: none)
    };
    for (const Case& c : {Case{560, 591}, Case{566, 597}, Case{567, 597}, Case{590, 597},
                          Case{597, 597}, Case{598, -1}, Case{640, -1}}) {
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
        hold_rows(1, 798, 200, c.top);
        scroller_draw_glyph(('C' - 32) * 32, 400);  // one full column at screen column 400
        int last = -1;
        for (int row = 300; row < frame_height; ++row) {
            if (at(400, row) != sentinel) last = row;
        }
        EXPECT_EQ(last, c.last_row) << "mirror_y " << c.top;
    }
}

TEST_F(IntroText, MirrorBlackOverwritesWhatLiesBeneath) {
    build_intro_tables();
    hold_rows(1, 798, 200, 580);
    for (int x = 0; x < frame_width; ++x) state.frame_buffer[590 * frame_width + x] = 0x000070;
    scroller_draw_glyph(('B' - 32) * 32, 500);
    for (int x = 500; x < 532; ++x) EXPECT_EQ(at(x, 590), 0u) << x;
}

TEST_F(IntroText, ScrollerPaintsScreenColumnsOneToSevenNinetyEight) {
    build_intro_tables();
    hold_rows(0, 800, 200, 540);
    const int block = ('B' - 32) * 32;
    scroller_draw_glyph(block, 0);  // glyph column 0 on screen column 0: not painted
    EXPECT_NE(at(0, 210), state.static_rainbow[210]);
    EXPECT_EQ(at(0, 210), 0xFFFFFFu);  // but column 1's highlight reaches it
    EXPECT_EQ(at(1, 210), state.static_rainbow[210]);
    scroller_draw_glyph(block, 767);  // glyph column 31 on screen column 798
    EXPECT_EQ(at(798, 210), state.static_rainbow[210]);
    EXPECT_EQ(at(799, 211), 0x444444u);  // its shadow reaches column 799
    std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), sentinel);
    scroller_draw_glyph(block, 768);     // glyph column 31 on screen column 799: not painted
    EXPECT_EQ(at(799, 210), 0x444444u);  // only the shadow of column 798 is there
    EXPECT_EQ(at(798, 210), state.static_rainbow[210]);
    EXPECT_EQ(at(0, 211), sentinel);
}

TEST_F(IntroText, NeighbouringColumnsFarApartStillStampInOrder) {
    build_intro_tables();
    hold_rows(1, 798, 0, 560);
    for (int x = 1; x <= 798; ++x) state.path_y[x] = x % 2 ? 200 : 260;
    scroller_draw_glyph(('B' - 32) * 32, 600);
    // Column 610 (path row 260): the highlight of column 611 (row 200) over the shadow of
    // column 609 (row 200), and its own face lower down.
    for (int row = 199; row <= 230; ++row) EXPECT_EQ(at(610, row), 0xFFFFFFu) << row;
    for (int row = 231; row <= 232; ++row) EXPECT_EQ(at(610, row), 0x444444u) << row;
    for (int row = 260; row <= 291; ++row) EXPECT_EQ(at(610, row), state.static_rainbow[row]);
    EXPECT_EQ(at(610, 233), sentinel);
    EXPECT_EQ(at(610, 292), sentinel);
    // Column 611 (path row 200): its face, then the highlight of 612 over the shadow of 610.
    for (int row = 200; row <= 231; ++row) EXPECT_EQ(at(611, row), state.static_rainbow[row]);
    for (int row = 259; row <= 290; ++row) EXPECT_EQ(at(611, row), 0xFFFFFFu) << row;
    for (int row = 291; row <= 292; ++row) EXPECT_EQ(at(611, row), 0x444444u) << row;
}

TEST_F(IntroText, ScrollerGlyphColumnsFollowTheirOwnPathRow) {
    build_intro_tables();
    for (int x = 1; x <= 798; ++x) {
        state.path_y[x] = 200 + x % 7;
        state.mirror_y[x] = 560;
    }
    scroller_draw_glyph(('B' - 32) * 32, 600);
    for (int c = 0; c < 32; ++c) {
        const int top = 200 + (600 + c) % 7;
        EXPECT_EQ(at(600 + c, top), state.static_rainbow[top]) << c;
        EXPECT_EQ(at(600 + c, top + 31), state.static_rainbow[top + 31]) << c;
    }
}

// ---- against the plain stamps -------------------------------------------------------------------

namespace plain {

// The glyph painters written the plain way, one stamp after another over the whole glyph,
// reading the sheet and palette directly: the picture the composed painters must match.
bool ink(int column, int row) {
    return state.big_font_palette[state.big_font_pixels[row * 1888 + column] & 0xFF] != 0;
}

void put(int x, int y, Pixel colour) {
    ASSERT_TRUE(x >= 0 && x < frame_width && y >= 0 && y < frame_height) << x << "," << y;
    state.frame_buffer[y * frame_width + x] = colour;
}

void intro_glyph(int g, int x, int y) {
    for (int stamp = 1; stamp <= 3; ++stamp) {
        for (int c = 0; c < 32; ++c) {
            if (!(0 < x + c && x + c < 800)) continue;
            for (int r = 0; r < 32; ++r) {
                if (!ink(g + c, r)) continue;
                if (stamp == 1 && x + c + 1 < 800) put(x + c + 1, y + r + 1, 0x444444);
                if (stamp == 2) put(x + c - 1, y + r - 1, 0xFFFFFF);
                if (stamp == 3) put(x + c, y + r, state.rainbow[y + r]);
            }
        }
    }
}

void scroller_glyph(int g, int x) {
    for (int stamp = 1; stamp <= 6; ++stamp) {
        for (int c = 0; c < 32; ++c) {
            if (!(0 < x + c && x + c < 799)) continue;
            const int top = stamp <= 3 ? state.mirror_y[x + c] : state.path_y[x + c];
            for (int r = 0; r < 32; ++r) {
                const int row = top + r;
                if (stamp <= 3 && (row >= 598 || !ink(g + c, 31 - r))) continue;
                if (stamp > 3 && !ink(g + c, r)) continue;
                const auto& mc = state.mirror_colour;
                if (stamp == 1) put(x + c + 1, row + 1, mc[row + 20]);
                if (stamp == 2) put(x + c - 1, row - 1, mc[row - 20]);
                if (stamp == 3) put(x + c, row, mc[row]);
                if (stamp == 4) put(x + c + 1, row + 1, 0x444444);
                if (stamp == 5) put(x + c - 1, row - 1, 0xFFFFFF);
                if (stamp == 6) put(x + c, row, state.static_rainbow[row]);
            }
        }
    }
}

}  // namespace plain

class AgainstPlainStamps : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        // A speckled font: every pixel ink or not at random, with both black indices in use.
        std::mt19937 random(45);
        sheet.resize(1888 * 32);
        for (auto& index : sheet) {
            const unsigned roll = random() % 10;
            index = roll < 4 ? 0 : roll < 5 ? 9 : static_cast<std::uint8_t>(1 + random() % 254);
        }
        palette = intro_font_fixture::palette();
        state.big_font_sheet = {sheet.data(), sheet.size()};
        state.big_font_palette_data = {palette.data(), palette.size()};
        load_big_font();
    }
    std::vector<std::uint8_t> sheet, palette;
    // Glyph positions where the column limits at either edge of the screen come into play.
    static constexpr int edge_columns[] = {-32, -31, -30, -1, 0, 1, 766, 767, 768, 769, 770, 798};
};

TEST_F(AgainstPlainStamps, InfoGlyphsMatch) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 40; ++trial) {
        state.intro_time = trial * 13.7;
        build_intro_tables();
        std::vector<Pixel> expected(frame_pixels, sentinel);
        state.frame_buffer = expected;
        const int g = static_cast<int>(random() % 59) * 32;
        const int x = trial < std::ssize(edge_columns) ? edge_columns[trial]
                                                       : static_cast<int>(random() % 900) - 50;
        const int y = 1 + static_cast<int>(random() % 567);
        plain::intro_glyph(g, x, y);
        expected.swap(state.frame_buffer);
        intro_draw_glyph(g, x, y);
        ASSERT_EQ(state.frame_buffer, expected) << "glyph " << g / 32 << " at " << x << "," << y;
    }
}

TEST_F(AgainstPlainStamps, ScrollerGlyphsMatch) {
    std::mt19937 random(8);
    for (int trial = 0; trial < 60; ++trial) {
        state.intro_time = trial * 21.3;
        build_intro_tables();
        if (trial % 3 == 1) {  // rough waves: neighbouring columns up to 40 rows apart
            for (int x = 0; x <= 800; ++x) {
                state.path_y[x] = 137 + static_cast<int>(random() % 347);
                state.mirror_y[x] = 514 + static_cast<int>(random() % 157);
            }
        }
        std::vector<Pixel> expected(frame_pixels, sentinel);
        state.frame_buffer = expected;
        const int g = static_cast<int>(random() % 59) * 32;
        const int x = trial < std::ssize(edge_columns) ? edge_columns[trial]
                                                       : static_cast<int>(random() % 900) - 50;
        plain::scroller_glyph(g, x);
        expected.swap(state.frame_buffer);
        scroller_draw_glyph(g, x);
        ASSERT_EQ(state.frame_buffer, expected) << "glyph " << g / 32 << " at " << x;
    }
}

}  // namespace
