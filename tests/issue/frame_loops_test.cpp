#include "issue/frame_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "display/keys.h"
#include "engine/state.h"
#include "engine/viewer_frame.h"
#include "issue/builtin_data.h"
#include "issue/page_store.h"
#include "issue/startup.h"
#include "platform/platform.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_sound.h"

namespace {

using fake_display::FrameInput;

FrameInput down(std::vector<int> keys) {
    FrameInput in;
    in.presses = std::move(keys);
    return in;
}
FrameInput up(std::vector<int> keys) {
    FrameInput in;
    in.releases = std::move(keys);
    return in;
}
FrameInput tapped(std::vector<int> keys) {
    FrameInput in;
    in.taps = std::move(keys);
    return in;
}
FrameInput wheel_turn(int steps) {
    FrameInput in;
    in.wheel = steps;
    return in;
}
FrameInput mouse(int x, int y, int left) {
    FrameInput in;
    in.mouse_x = x;
    in.mouse_y = y;
    in.left = left;
    return in;
}

// A started magazine on the scripted display with a test clock that moves 16 ms per present.
class Loops : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        fake_display::reset();
        fake_sound::reset();
        platform_reset_random();
        platform_use_test_clock(&now);
        fake_display::set_on_present([this](int) { now += 0.016; });
        point_at_builtin_data();
        start_run();
        set_up_texts();
        ASSERT_TRUE(set_up_and_open_display());
    }
    void TearDown() override {
        platform_use_test_clock(nullptr);
        fake_display::set_on_present(nullptr);
    }

    // Page with `length` lines before its end marker, without a real page load.
    void pretend_page_length(int length) {
        state.page_length = length;
        state.scroll_line = 0;
        state.scroll_pixel = 0;
    }

    int count_in_log(const std::string& call) {
        const auto& log = fake_sound::log();
        return static_cast<int>(std::count(log.begin(), log.end(), call));
    }

    double now = 5000.0;
};

}  // namespace

TEST_F(Loops, BlackWaitPresentsBlackFramesWhileEscapeIsHeld) {
    fake_display::apply(down({vk_escape}));
    fake_display::script({FrameInput{}, FrameInput{}, up({vk_escape})});
    state.frame_buffer[10] = 0xFFFFFF;
    const double before = now;
    run_black_wait();
    // Three held frames; the press report is cleared by the first query.
    EXPECT_EQ(fake_display::present_count(), 3);
    EXPECT_EQ(fake_display::last_frame()[10], 0u);
    // No sleep: only the presents moved the clock.
    EXPECT_NEAR(now - before, 3 * 0.016, 1e-9);
}

TEST_F(Loops, BlackWaitEndsAtOnceWhenNothingIsHeld) {
    run_black_wait();
    EXPECT_EQ(fake_display::present_count(), 0);
}

TEST_F(Loops, IntroStartsARandomTuneAfterTheFlashes) {
    prepare_intro();
    EXPECT_GE(state.sid_tune, 1);
    EXPECT_LE(state.sid_tune, 12);
    const auto& log = fake_sound::log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "sid_stop");
    EXPECT_EQ(log[1], "sid_play " + std::to_string(state.sid_size[state.sid_tune]) + " 0");
    EXPECT_EQ(log[2], "sid_resume");
    EXPECT_DOUBLE_EQ(state.scroller_pause_until, now);
}

// The first tune follows the whole seconds of the clock when the intro is prepared: runs that
// start in different seconds mostly get different tunes, and every tune comes up.
TEST_F(Loops, FirstTuneChangesWithTheSecondsOfTheClock) {
    fake_display::set_on_present([this](int) { now += 0.1; });
    std::vector<int> tunes;
    for (int second = 0; second < 120; ++second) {
        now = 3600.0 + second;
        platform_reset_random();  // each run starts unseeded
        prepare_intro();
        tunes.push_back(state.sid_tune);
    }
    int changed = 0;
    for (std::size_t i = 1; i < tunes.size(); ++i) changed += tunes[i] != tunes[i - 1] ? 1 : 0;
    EXPECT_GE(changed * 4, 3 * static_cast<int>(tunes.size() - 1)) << changed << " changes";
    EXPECT_EQ(std::set<int>(tunes.begin(), tunes.end()).size(), 12u);
}

TEST_F(Loops, IntroFKeysSwitchTunesInOrderAndIgnoreThePlayingOne) {
    prepare_intro();
    struct Case {
        int playing;
        std::vector<int> keys;
        int expected;
        int stops;
    };
    const Case cases[] = {
        {12, {vk_f1 + 11}, 12, 0},          // the tune already playing: nothing happens
        {1, {vk_f1 + 2, vk_f1 + 4}, 5, 2},  // two in one frame: both act, the higher stays
        {1, {vk_f1, vk_f1 + 6}, 7, 1},      // F1 is playing and ignored, F7 acts
    };
    for (const Case& c : cases) {
        state.sid_tune = c.playing;
        fake_sound::clear_log();
        fake_display::apply(down(c.keys));
        // One frame, then the left button ends the loop.
        fake_display::script({mouse(0, 0, 1)});
        run_intro_loop();
        EXPECT_EQ(state.sid_tune, c.expected) << c.playing;
        EXPECT_EQ(count_in_log("sid_stop"), c.stops) << c.playing;
        fake_display::apply(up(c.keys));
        fake_display::apply(mouse(0, 0, 0));
    }
}

TEST_F(Loops, EscapeThatLeftTheIntroDoesNotEndTheViewer) {
    prepare_intro();
    fake_display::apply(down({vk_escape}));
    run_intro_loop();  // leaves before its first frame
    run_transition();
    EXPECT_EQ(count_in_log("xm_play"), 1);
    // Still held: the viewer runs a frame; released and pressed anew: it ends.
    fake_display::script({FrameInput{}, up({vk_escape}), down({vk_escape})});
    const int before = fake_display::present_count();
    run_viewer_loop();
    EXPECT_EQ(fake_display::present_count() - before, 3);
}

TEST_F(Loops, ArrowsScrollSixPixelsAFrameAndStopAtTheEnds) {
    pretend_page_length(40);  // last top line 7
    fake_display::apply(down({vk_down}));
    scroll_by_keys_and_wheel();
    EXPECT_EQ(state.scroll_pixel, 6);
    EXPECT_EQ(state.scroll_line, 1);  // 0 - 6 <= 0: one line on, back up by 12
    for (int i = 0; i < 100; ++i) scroll_by_keys_and_wheel();
    EXPECT_EQ(state.scroll_line, 7);
    EXPECT_TRUE(state.scroll_pixel == 6 || state.scroll_pixel == 12) << state.scroll_pixel;
    fake_display::apply(up({vk_down}));
    fake_display::apply(down({vk_up}));
    for (int i = 0; i < 100; ++i) scroll_by_keys_and_wheel();
    EXPECT_EQ(state.scroll_line, 0);
    EXPECT_TRUE(state.scroll_pixel == 0 || state.scroll_pixel == 6) << state.scroll_pixel;
}

TEST_F(Loops, BothArrowsHeldCancelOut) {
    pretend_page_length(100);
    state.scroll_line = 10;
    state.scroll_pixel = 0;
    fake_display::apply(down({vk_down, vk_up}));
    for (int i = 0; i < 7; ++i) scroll_by_keys_and_wheel();
    EXPECT_EQ(state.scroll_line, 10);
    EXPECT_EQ(state.scroll_pixel, 0);
}

TEST_F(Loops, ATapBetweenFramesStillMovesSixPixels) {
    pretend_page_length(100);
    state.scroll_pixel = 0;
    state.scroll_line = 5;
    fake_display::apply(tapped({vk_up}));
    scroll_by_keys_and_wheel();
    EXPECT_EQ(state.scroll_pixel, 6);
    EXPECT_EQ(state.scroll_line, 5);
}

TEST_F(Loops, WheelMovesFourLinesAStepWithinThePage) {
    struct Case {
        int length, start, steps, expected;
    };
    // steps < 0: towards the reader (the counter falls), the text moves on.
    const Case cases[] = {{100, 0, -2, 8}, {100, 60, -5, 67}, {100, 10, 2, 2},
                          {100, 5, 3, 0},  {20, 0, -3, 0},    {33, 0, -1, 0}};
    for (const Case& c : cases) {
        pretend_page_length(c.length);
        state.scroll_line = c.start;
        state.scroll_pixel = 3;
        fake_display::apply(wheel_turn(c.steps));
        scroll_by_keys_and_wheel();
        EXPECT_EQ(state.scroll_line, c.expected) << c.length << " " << c.start << " " << c.steps;
        EXPECT_EQ(state.scroll_pixel, 3);
        scroll_by_keys_and_wheel();  // no new turn: nothing moves
        EXPECT_EQ(state.scroll_line, c.expected);
    }
}

TEST_F(Loops, ShortPagesForceTheSmoothOffset) {
    run_transition();
    pretend_page_length(20);
    run_viewer_frame();
    EXPECT_EQ(state.scroll_pixel, 5);
    pretend_page_length(33);
    run_viewer_frame();
    EXPECT_EQ(state.scroll_pixel, 0);
}

TEST_F(Loops, QuitButtonEndsAfterTheFrameIsPresented) {
    run_transition();
    // First frame polls the pointer over the quit button with the button down; the second
    // frame takes the press and is still presented.
    const int x = state.button_rects[1].x[1] + 5, y = state.button_rects[1].y[1] + 5;
    fake_display::apply(mouse(x, y, 1));
    const int before = fake_display::present_count();
    run_viewer_loop();
    EXPECT_EQ(state.quit_requested, 1);
    EXPECT_EQ(fake_display::present_count() - before, 2);
    shut_down();
    const auto& log = fake_sound::log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "xm_stop");
    EXPECT_EQ(log.back(), "xm_free");
    EXPECT_FALSE(fake_display::is_open());
}
