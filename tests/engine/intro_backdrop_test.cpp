// Backdrop, copper bars, stripe flashes and starfield of the intro.
#include "engine/intro_backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/state.h"
#include "platform/platform.h"
#include "tests/fakes/fake_display.h"

namespace {

constexpr Pixel sentinel = 0x00ABCDEF;

class IntroBackdrop : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        fake_display::reset();
        platform_reset_random();
        platform_use_test_clock(&now);
    }
    void TearDown() override {
        fake_display::set_on_present(nullptr);
        platform_use_test_clock(nullptr);
        platform_reset_random();
    }
    static Pixel at(int x, int y) { return state.frame_buffer[y * frame_width + x]; }
    static void fill_frame(Pixel colour) {
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), colour);
    }
    // Expects every pixel of `row` to hold `colour`.
    static void expect_row(int row, Pixel colour) {
        for (int x = 0; x < frame_width; ++x) {
            if (at(x, row) != colour) {
                ADD_FAILURE() << "row " << row << " column " << x << ": " << std::hex << at(x, row)
                              << " instead of " << colour;
                return;
            }
        }
    }
    double now = 1000.0;
};

// ---- backdrop -----------------------------------------------------------------------------------

TEST_F(IntroBackdrop, BackdropIsABlueGradientOverBlack) {
    fill_frame(sentinel);
    draw_intro_backdrop();
    struct Row {
        int row;
        Pixel colour;
    };
    for (const Row& r : {Row{0, 0}, Row{1, 0x000096}, Row{2, 147}, Row{25, 78}, Row{49, 6},
                         Row{50, 0x000003}, Row{51, 0}, Row{300, 0}, Row{599, 0}}) {
        expect_row(r.row, r.colour);
    }
    for (int row = 0; row < frame_height; ++row) {
        expect_row(row, row >= 1 && row <= 50 ? static_cast<Pixel>(153 - 3 * row) : 0u);
    }
}

// ---- copper bars --------------------------------------------------------------------------------

struct Pair {
    int pair, upper, lower;
};

TEST_F(IntroBackdrop, CopperBarTopRowsAtTimeZero) {
    const Pair worked[] = {{1, 389, 584}, {2, 403, 573}, {3, 416, 562}, {4, 428, 553},
                           {5, 439, 544}, {6, 449, 536}, {7, 458, 529}};
    state.intro_time = 0.0;
    for (const Pair& p : worked) {
        int upper = 0, lower = 0;
        copper_bar_rows(p.pair, upper, lower);
        EXPECT_EQ(upper, p.upper) << "pair " << p.pair;
        EXPECT_EQ(lower, p.lower) << "pair " << p.pair;
    }

    // In the drawn frame each upper bar starts at its row (later pairs start lower, so the top
    // row stays visible), pair 1 has black above it, and pair 7 lies whole on top of both chains.
    fill_frame(0);
    draw_copper_bars();
    EXPECT_EQ(at(400, 388), 0u);
    for (const Pair& p : worked) {
        EXPECT_EQ(at(123, p.upper), static_cast<Pixel>(2 * p.pair)) << "pair " << p.pair;
        EXPECT_NE(at(123, p.upper - 1), static_cast<Pixel>(2 * p.pair)) << "pair " << p.pair;
    }
    for (int r = 0; r < 32; ++r) {
        const int height = r < 16 ? r + 1 : 31 - r;  // 1..16, then 15..0
        expect_row(458 + r, static_cast<Pixel>(14 * height));
        expect_row(529 + r, static_cast<Pixel>(7 * height));
    }
    expect_row(490, 0);  // between the chains
    expect_row(528, 0);
}

TEST_F(IntroBackdrop, CopperBarsStayInTheirBandsAtAnyTime) {
    for (double t : {0.0, 1.5, 22.5, 45.0, 67.25, 90.0, 135.0, 180.09, 1234.5, 99999.0}) {
        state.intro_time = t;
        for (int pair = 1; pair <= 7; ++pair) {
            int upper = 0, lower = 0;
            copper_bar_rows(pair, upper, lower);
            EXPECT_GE(upper, 275);
            EXPECT_LE(upper, 475);
            EXPECT_GE(lower, 515);
            EXPECT_LE(lower, 675);
            // The lower chain mirrors the upper one: both follow the same sine.
            EXPECT_NEAR((upper - 375) / 100.0, (lower - 595) / -80.0, 0.02) << t;
        }
    }
    // Far along, the constant 3.14 (not pi) shows: with pi these rows would differ.
    const Pair at_1000[] = {{1, 330, 631}, {2, 318, 641}, {3, 307, 650}, {4, 297, 657},
                            {5, 289, 664}, {6, 283, 669}, {7, 278, 672}};
    state.intro_time = 1000.0;
    for (const Pair& p : at_1000) {
        int upper = 0, lower = 0;
        copper_bar_rows(p.pair, upper, lower);
        EXPECT_EQ(upper, p.upper) << "pair " << p.pair;
        EXPECT_EQ(lower, p.lower) << "pair " << p.pair;
    }
    // A quarter cycle on (3.14 stands in for pi) pair 1 sits near the top of its swing.
    state.intro_time = 45.0 - 4.0;
    int upper = 0, lower = 0;
    copper_bar_rows(1, upper, lower);
    EXPECT_EQ(upper, 475);
    EXPECT_EQ(lower, 515);
}

TEST_F(IntroBackdrop, CopperBarsAreTheFourteenBarsDrawnInOrder) {
    // Upper bar of pair 1, lower bar of pair 1, upper bar of pair 2, ...: later bars cover
    // earlier ones, so pair 7 lies on top.
    for (double t : {0.0, 10.0, 33.3, 77.0, 90.0, 150.5, 400.25}) {
        state.intro_time = t;
        fill_frame(sentinel);
        for (int pair = 1; pair <= 7; ++pair) {
            int upper = 0, lower = 0;
            copper_bar_rows(pair, upper, lower);
            draw_copper_bar(2 * pair, upper);
            draw_copper_bar(pair, lower);
        }
        const std::vector<Pixel> one_by_one = state.frame_buffer;
        fill_frame(sentinel);
        draw_copper_bars();
        EXPECT_EQ(state.frame_buffer, one_by_one) << "intro_time " << t;
    }
}

TEST_F(IntroBackdrop, CopperBarClipsAtTheBottomOnly) {
    fill_frame(sentinel);
    draw_copper_bar(7, 590);
    for (int row = 590; row < 600; ++row) expect_row(row, static_cast<Pixel>(7 * (row - 589)));
    expect_row(589, sentinel);

    fill_frame(sentinel);
    draw_copper_bar(3, 100);
    expect_row(99, sentinel);
    expect_row(100, 3);
    expect_row(115, 48);  // peak: 16 steps
    expect_row(116, 45);
    expect_row(130, 3);
    expect_row(131, 0);  // last row black
    expect_row(132, sentinel);
}

// ---- stripe flashes -----------------------------------------------------------------------------

TEST_F(IntroBackdrop, FlashFrameCountFollowsTheClockTakenOnEntry) {
    // Each present takes `seconds`; the 1 ms sleep follows it.
    struct Case {
        double seconds;
        int frames;
    };
    for (const Case& c : {Case{0.1, 5}, Case{0.2, 3}, Case{0.3, 2}, Case{0.6, 1}, Case{5.0, 1}}) {
        for (auto flash : {flash_wide_stripes, flash_thin_stripes}) {
            fake_display::reset();
            now = 1000.0;
            fake_display::set_on_present([&](int) { now += c.seconds; });
            flash();
            EXPECT_EQ(fake_display::present_count(), c.frames) << "present of " << c.seconds;
        }
    }
}

TEST_F(IntroBackdrop, WideFlashPaintsSixtyBandsRedGreenBlue) {
    fake_display::set_on_present([&](int) { now += 1.0; });  // exactly one frame
    flash_wide_stripes();
    ASSERT_EQ(fake_display::present_count(), 1);
    const std::vector<Pixel> frame(fake_display::last_frame().begin(),
                                   fake_display::last_frame().end());

    platform_reset_random();
    for (int band = 0; band < 60; ++band) {
        const int red = static_cast<int>(std::nearbyint(platform_random() * 255.0));
        const int green = static_cast<int>(std::nearbyint(platform_random() * 255.0));
        const int blue = static_cast<int>(std::nearbyint(platform_random() * 255.0));
        const Pixel colour = static_cast<Pixel>(red << 16 | green << 8 | blue);
        for (int row = band * 10; row < band * 10 + 10; ++row) {
            for (int x : {0, 399, 799}) {
                ASSERT_EQ(frame[row * frame_width + x], colour)
                    << "band " << band << ", row " << row;
            }
        }
    }
    // The flash drew exactly three numbers per band.
    const double next_expected = platform_random();
    platform_reset_random();
    for (int i = 0; i < 180; ++i) platform_random();
    EXPECT_EQ(platform_random(), next_expected);
}

TEST_F(IntroBackdrop, ThinFlashPaintsThreeHundredFreshBandsPerFrame) {
    fake_display::set_keep_frames(true);
    fake_display::set_on_present([&](int) { now += 0.3; });  // two frames
    flash_thin_stripes();
    const auto& frames = fake_display::frames();
    ASSERT_EQ(frames.size(), 2u);

    platform_reset_random();
    for (const auto& frame : frames) {
        for (int band = 0; band < 300; ++band) {
            const int red = static_cast<int>(std::nearbyint(platform_random() * 255.0));
            const int green = static_cast<int>(std::nearbyint(platform_random() * 255.0));
            const int blue = static_cast<int>(std::nearbyint(platform_random() * 255.0));
            const Pixel colour = static_cast<Pixel>(red << 16 | green << 8 | blue);
            ASSERT_EQ(frame[(2 * band) * frame_width + 5], colour) << "band " << band;
            ASSERT_EQ(frame[(2 * band + 1) * frame_width + 794], colour) << "band " << band;
        }
    }
    EXPECT_NE(frames[0][0], frames[1][0]);
}

// ---- starfield ----------------------------------------------------------------------------------

class Starfield : public IntroBackdrop {
protected:
    void SetUp() override {
        IntroBackdrop::SetUp();
        park_all();
        fill_frame(0);
    }
    // Every star parked at column 800 (not drawn, and not wrapped while intro_dt is 0), so a
    // test places only the stars it needs.
    static void park_all() {
        state.star_x.assign(301, 800.0);
        state.star_y.assign(301, 100.0);
    }
    // Expects the 4x4-without-corners star with its centre's top-left at (x, y).
    static void expect_star(int x, int y, Pixel centre, Pixel rim) {
        for (int dy = -1; dy <= 2; ++dy) {
            for (int dx = -1; dx <= 2; ++dx) {
                const bool corner = (dx == -1 || dx == 2) && (dy == -1 || dy == 2);
                const bool inner = dx >= 0 && dx <= 1 && dy >= 0 && dy <= 1;
                const Pixel expected = corner ? 0u : inner ? centre : rim;
                EXPECT_EQ(at(x + dx, y + dy), expected) << "at " << x + dx << "," << y + dy;
            }
        }
    }
    static bool frame_is_black() {
        return std::all_of(state.frame_buffer.begin(), state.frame_buffer.end(),
                           [](Pixel p) { return p == 0; });
    }
};

TEST_F(Starfield, DrawnOnlyStrictlyBetweenColumnsFourAndSevenNinetySix) {
    struct Case {
        double x;
        bool drawn;
    };
    for (const Case& c : {Case{4.9, false}, Case{5.0, true}, Case{100.25, true}, Case{795.9, true},
                          Case{796.0, false}}) {
        fill_frame(0);
        park_all();
        state.intro_dt = 0.0;
        state.star_x[1] = c.x;
        state.star_y[1] = 300.7;
        stars_draw();
        if (c.drawn) {
            expect_star(static_cast<int>(std::floor(c.x)), 300, 0x222222, 0x111111);
        } else {
            EXPECT_TRUE(frame_is_black()) << c.x;
        }
    }
    // 795.9: the right rim reaches column 797, nothing beyond.
    fill_frame(0);
    park_all();
    state.star_x[1] = 795.9;
    state.star_y[1] = 300.7;
    stars_draw();
    EXPECT_EQ(at(797, 300), 0x111111u);
    EXPECT_EQ(at(798, 300), 0u);
}

TEST_F(Starfield, LayersHaveTheirColoursSpeedsAndOrder) {
    state.intro_dt = 10.0;
    struct Layer {
        int star;
        Pixel centre, rim;
        double move;
    };
    const Layer layers[] = {{1, 0x222222, 0x111111, 6.0},    {100, 0x222222, 0x111111, 6.0},
                            {101, 0x444444, 0x222222, 12.0}, {200, 0x444444, 0x222222, 12.0},
                            {201, 0x999999, 0x444444, 18.0}, {300, 0x999999, 0x444444, 18.0}};
    int y = 30;
    for (const Layer& l : layers) {
        state.star_x[l.star] = 200.5;
        state.star_y[l.star] = y;
        y += 10;
    }
    stars_draw();
    y = 30;
    for (const Layer& l : layers) {
        expect_star(200, y, l.centre, l.rim);  // drawn before the move
        EXPECT_NEAR(state.star_x[l.star], 200.5 + l.move, 1e-12) << "star " << l.star;
        EXPECT_EQ(state.star_y[l.star], static_cast<double>(y));
        y += 10;
    }

    // Same place: the higher-numbered (nearer) star lies on top.
    fill_frame(0);
    park_all();
    state.intro_dt = 0.0;
    state.star_x[150] = state.star_x[250] = state.star_x[50] = 400.0;
    state.star_y[150] = state.star_y[250] = state.star_y[50] = 250.0;
    stars_draw();
    expect_star(400, 250, 0x999999, 0x444444);
}

TEST_F(Starfield, WrapsOnlyStrictlyPastEightHundred) {
    struct Case {
        double start, dt, after;
    };
    // Far-layer star: the move is 0.6 x dt (0.6 x 5 comes out as exactly 3).
    for (const Case& c : {Case{800.0, 0.0, 800.0}, Case{800.5, 0.0, 0.5}, Case{797.0, 5.0, 800.0},
                          Case{798.0, 5.0, 1.0}, Case{795.9, 10.0, 795.9 + 6.0 - 800.0}}) {
        park_all();
        state.star_x[1] = c.start;
        state.intro_dt = c.dt;
        stars_draw();
        EXPECT_NEAR(state.star_x[1], c.after, 1e-9) << c.start << " + " << c.dt;
    }
    // The star left at 800.0 is not drawn in the next frame.
    park_all();
    state.intro_dt = 0.0;
    fill_frame(0);
    stars_draw();
    EXPECT_TRUE(frame_is_black());
}

TEST_F(Starfield, AStarFarPastTheEdgeWrapsOncePerFrame) {
    state.star_x[201] = 10.0;
    state.star_y[201] = 60.0;
    state.intro_dt = 1000.0;  // a very long frame: the near layer moves 1800 pixels
    stars_draw();
    const double wrapped = state.star_x[201];
    EXPECT_NEAR(wrapped, 1010.0, 1e-9);
    park_all();  // the other stars moved too
    state.star_x[201] = wrapped;
    state.star_y[201] = 60.0;
    state.intro_dt = 0.0;
    fill_frame(0);
    stars_draw();  // still beyond 800: not drawn, wrapped again
    EXPECT_TRUE(frame_is_black());
    EXPECT_NEAR(state.star_x[201], 210.0, 1e-9);
    stars_draw();
    expect_star(210, 60, 0x999999, 0x444444);
}

TEST_F(Starfield, UnseededFieldIsTheSameOnEveryRun) {
    reset_state();
    state.star_x.assign(301, 0.0);
    state.star_y.assign(301, 0.0);
    platform_reset_random();
    stars_init();
    const std::vector<double> first_x = state.star_x, first_y = state.star_y;

    // x first, then y, for each star in number order.
    platform_reset_random();
    for (int i = 1; i <= 300; ++i) {
        ASSERT_EQ(first_x[i], platform_random() * 800.0) << i;
        ASSERT_EQ(first_y[i], platform_random() * 470.0 + 22.0) << i;
        EXPECT_GE(first_x[i], 0.0);
        EXPECT_LT(first_x[i], 800.0);
        EXPECT_GE(first_y[i], 22.0);
        EXPECT_LT(first_y[i], 492.0);
    }
    // Pinned: the field every run starts with.
    EXPECT_DOUBLE_EQ(first_x[1], 564.4287109375);
    EXPECT_DOUBLE_EQ(first_y[1], 272.70587158203125);
    EXPECT_DOUBLE_EQ(first_x[300], 607.0556640625);
    EXPECT_DOUBLE_EQ(first_y[300], 166.96734619140625);

    platform_reset_random();
    stars_init();
    EXPECT_EQ(state.star_x, first_x);
    EXPECT_EQ(state.star_y, first_y);
}

}  // namespace
