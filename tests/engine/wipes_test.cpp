// Viewer composition and the comb wipes: a ruled line's text over its rule, frame counts, comb
// columns of the first and last frames, curtain rows per skin, the shared clocks, and what a wipe
// frame leaves out.
#include "engine/wipes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/page_view.h"
#include "engine/state.h"
#include "tests/engine/support/fixture_font.h"
#include "tests/engine/support/fixture_store.h"
#include "tests/engine/support/viewer_fixture.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_sound.h"

namespace {

using Frame = std::vector<std::uint32_t>;

class Wipes : public ::testing::Test {
protected:
    void SetUp() override {
        viewer_fixture::install();
        fake_display::set_keep_frames(true);
    }
    void TearDown() override { viewer_fixture::uninstall(); }

    // Columns 20..767 of `row` that the frame shows black.
    static std::vector<int> black_columns(const Frame& f, int row) {
        std::vector<int> out;
        for (int x = 0; x < 800; ++x) {
            if (f[row * 800 + x] == 0) out.push_back(x);
        }
        return out;
    }
    // Even columns from..to and odd columns from..to, as one sorted list.
    static std::vector<int> combs(int left_last, int right_first) {
        std::vector<int> out;
        for (int x = 20; x <= 767; ++x) {
            if ((x % 2 == 0 && x <= left_last) || (x % 2 == 1 && x >= right_first)) {
                out.push_back(x);
            }
        }
        return out;
    }
};

// A heading with a rule through it: the glyphs' ink covers the rule, which shows between them.
TEST_F(Wipes, ComposedTextLiesOverTheRuleOfItsLine) {
    const std::string text = "HEADING g";
    fixture_store::put(11, 3, text, std::string(80, '1'), std::string(80, '1'), "2");
    load_page(11);
    compose_view();
    const int top = 175 + 12 * 3;  // view row 3; the rule's rows are the cell rows 5 to 7
    const Pixel rule_colour[3] = {0x880000, 0xFF0000, 0x880000};
    int ink = 0, gaps = 0;
    for (int i = 5; i <= 7; ++i) {
        for (int c = 1; c <= static_cast<int>(text.size()); ++c) {
            for (int j = 0; j < 9; ++j) {
                const int x = 23 + 9 * c + j, y = top + i;
                const int v =
                    fixture_font::glyph_index(static_cast<unsigned char>(text[c - 1]), 1, i, j);
                const Pixel want = v != 0 ? state.colour_table[1][v] : rule_colour[i - 5];
                ASSERT_EQ(state.frame_buffer[y * 800 + x], want)
                    << "column " << c << " pixel " << j << " row " << i << ": palette " << v;
                (v != 0 ? ink : gaps)++;
            }
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_GT(gaps, 0);
}

TEST_F(Wipes, CombColumnsOfTheFirstAndLastFrames) {
    wipe_out();
    wipe_in();
    const auto& frames = fake_display::frames();
    ASSERT_EQ(frames.size(), 150u);

    struct Case {
        int frame;  // 0-based among the 150
        int left_last, right_first;
    };
    const Case cases[] = {
        {0, 20, 767},    // wipe out, reach 0: one column each side
        {1, 30, 757},    // reach 10: five more a side
        {38, 400, 387},  // reach 380: the combs interleave
        {74, 760, 27},   // reach 740: nearly closed
        {75, 766, 21},   // wipe in, reach 747: every column
        {149, 26, 761},  // reach 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(black_columns(frames[c.frame], 192), combs(c.left_last, c.right_first));
    }
    // The last frame of the wipe out leaves exactly six columns of the curtain open.
    std::vector<int> open;
    for (int x = 20; x <= 767; ++x) {
        if (frames[74][192 * 800 + x] != 0) open.push_back(x);
    }
    EXPECT_EQ(open, (std::vector<int>{21, 23, 25, 762, 764, 766}));
    EXPECT_EQ(black_columns(frames[75], 192).size(), 748u);
}

TEST_F(Wipes, CurtainRowsPerSkin) {
    struct Case {
        int skin, last_row;
    };
    for (const Case c : {Case{1, 569}, Case{2, 570}}) {
        SCOPED_TRACE(c.skin);
        viewer_fixture::install();
        fake_display::set_keep_frames(true);
        state.current_skin = c.skin;
        wipe_in();
        const Frame& closed = fake_display::frames()[0];
        EXPECT_EQ(black_columns(closed, 192).size(), 748u);
        EXPECT_EQ(black_columns(closed, c.last_row).size(), 748u);
        EXPECT_TRUE(black_columns(closed, 191).empty());
        EXPECT_TRUE(black_columns(closed, c.last_row + 1).empty());
    }
}

TEST_F(Wipes, FramesShareTheViewerClocks) {
    // Each present takes 16 ms of the test clock, each sleep 1 ms.
    double& now = viewer_fixture::clock();
    fake_display::set_on_present([&now](int) { now += 0.016; });
    state.anim_time = 10.0;
    const double start = now;
    wipe_out();
    EXPECT_NEAR(state.anim_time, 10.0 + 75 * 0.017 * 250, 1e-6);
    EXPECT_NEAR(state.frame_start, start + 74 * 0.017, 1e-9);  // the last frame's start
    wipe_in();
    EXPECT_EQ(fake_display::present_count(), 150);
    EXPECT_NEAR(state.anim_time, 10.0 + 150 * 0.017 * 250, 1e-6);
}

TEST_F(Wipes, FramesShowNeitherPointerNorKnobAndReadNoInput) {
    state.mouse_x = 300;
    state.mouse_y = 300;
    state.mouse_button = 1;
    state.click_latch = 1;
    state.pointer_kind = 1;
    fake_display::FrameInput moved;
    moved.mouse_x = 500;
    moved.mouse_y = 50;
    moved.left = 0;
    fake_display::script({moved});
    wipe_out();
    const Frame& f = fake_display::frames()[10];
    // Pointer tip (300, 300) lies in the text area, not on a comb column of frame 10: no arrow.
    EXPECT_NE(f[300 * 800 + 300], 0x111133u);
    EXPECT_NE(f[300 * 800 + 300], 0x221100u);
    // The knob's channel keeps the background.
    for (int y = 195; y <= 575; ++y) {
        ASSERT_EQ(f[y * 800 + 783], viewer_fixture::background(783, y)) << y;
    }
    EXPECT_EQ(state.mouse_x, 300);
    EXPECT_EQ(state.mouse_button, 1);
    EXPECT_EQ(state.click_latch, 1);
}

TEST_F(Wipes, SpectrumOnlyWhileTheMusicIsOn) {
    fake_sound::set_note(0, 50 | (1 << 8));
    state.module_channels = 1;
    state.spectrum_bars[5] = 140.0;
    state.button_active[6] = 1;  // music off: the bars keep their tops
    wipe_out();
    EXPECT_EQ(state.spectrum_bars[5], 140.0);
    state.button_active[6] = 0;
    wipe_out();
    EXPECT_NE(state.spectrum_bars[5], 140.0);
}

TEST_F(Wipes, TickerAndGlowsKeepMovingDuringAWipe) {
    state.click_latch = 1;
    state.button_glow[1] = 125;
    state.mouse_x = 60;  // on the quit button: the held press keeps the glow from rising
    state.mouse_y = 50;
    wipe_out();
    EXPECT_EQ(state.button_glow[1], 125 - 75 * 3 < 0 ? 0 : 125 - 75 * 3);
    EXPECT_EQ(state.ticker_pos, 9);  // 75 pixels: eight characters on
}

}  // namespace
