// Scroll knob placement and colours, scroll-bar dragging, and the input poll with its clamps,
// latch release and page keys.
#include "engine/scroll_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "display/keys.h"
#include "engine/state.h"
#include "tests/fakes/fake_display.h"

namespace {

fake_display::FrameInput mouse_at(int x, int y, int left) {
    fake_display::FrameInput in;
    in.mouse_x = x;
    in.mouse_y = y;
    in.left = left;
    return in;
}

fake_display::FrameInput pressing(std::vector<int> keys) {
    fake_display::FrameInput in;
    in.presses = std::move(keys);
    return in;
}

class ScrollBar : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        fake_display::reset();
    }
    Pixel at(int x, int y) const { return state.frame_buffer[y * frame_width + x]; }
    // First and last frame row that the knob changed in column x (-1 when none).
    std::pair<int, int> knob_rows(int x) const {
        int first = -1, last = -1;
        for (int y = 0; y < frame_height; ++y) {
            if (at(x, y) != 0) {
                if (first < 0) first = y;
                last = y;
            }
        }
        return {first, last};
    }
    // One engaged or idle frame of the drag with the pointer at (x, y).
    void drag_frame(int x, int y, int button) {
        state.mouse_x = x;
        state.mouse_y = y;
        state.mouse_button = button;
        state.pointer_kind = 1;
        handle_scroll_drag();
    }
};

TEST_F(ScrollBar, KnobTopRowFollowsTheLineRoundingHalfToEven) {
    struct Case {
        int page_length, line, top;
    };
    const Case cases[] = {
        {34, 0, 195},    {34, 1, 556},  // one step of 361 rows
        {56, 0, 195},    {56, 1, 211},  {56, 2, 226},  {56, 23, 556},
        {755, 1, 195},   {755, 3, 197}, {755, 5, 197},  // q = 0.5: ties to even
        {755, 722, 556},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page_length << " line " << c.line);
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0u);
        state.page_length = c.page_length;
        state.scroll_line = c.line;
        draw_scroll_knob();
        EXPECT_EQ(knob_rows(783), std::make_pair(c.top, c.top + 19));
    }
}

TEST_F(ScrollBar, NoKnobOnAPageOfThirtyThreeLines) {
    state.page_length = 33;
    draw_scroll_knob();
    EXPECT_EQ(std::count(state.frame_buffer.begin(), state.frame_buffer.end(), 0u), frame_pixels);
}

TEST_F(ScrollBar, KnobColumnsAndLayersPerSkin) {
    struct Case {
        int skin, fade;
        int first_x, last_x;
        Pixel colour;  // over black
    };
    const Case cases[] = {
        {1, 0, 779, 787, 0x1F2E4E},
        {1, 125, 779, 787, 0x405489},
        {2, 0, 783, 792, 0x0F2E4E},
        {2, 125, 783, 792, 0x3860A1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skin " << c.skin << " fade " << c.fade);
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0u);
        state.page_length = 100;
        state.current_skin = c.skin;
        state.knob_fade = c.fade;
        draw_scroll_knob();
        EXPECT_EQ(at(c.first_x, 200), c.colour);
        EXPECT_EQ(at(c.last_x, 214), c.colour);
        EXPECT_EQ(at(c.first_x - 1, 200), 0u);
        EXPECT_EQ(at(c.last_x + 1, 200), 0u);
    }
}

TEST_F(ScrollBar, PressRowGivesTheLine) {
    struct Case {
        int page_length, y, line;
    };
    const Case cases[] = {
        {208, 201, 0},   {208, 203, 2},   {208, 205, 2}, {208, 207, 4},  // ratio 0.5: ties to even
        {208, 552, 175}, {208, 560, 175},                                // clamped to the last line
        {56, 207, 0},    {56, 208, 1},    {56, 560, 23}, {33, 300, 0},   // nothing to scroll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page_length << " y " << c.y);
        reset_state();
        state.page_length = c.page_length;
        state.scroll_line = 7;
        drag_frame(780, c.y, 1);
        EXPECT_EQ(state.scroll_line, c.line);
        EXPECT_EQ(state.scroll_dragging, 1);
        EXPECT_EQ(state.pointer_kind, 1);  // the normal arrow while the button is down
    }
}

TEST_F(ScrollBar, DragZoneBoundsPerSkin) {
    struct Case {
        int skin, x, y;
        bool engaged;
    };
    const Case cases[] = {
        {1, 775, 300, false}, {1, 776, 300, true}, {1, 790, 300, true}, {1, 791, 300, false},
        {1, 780, 200, false}, {1, 780, 201, true}, {1, 780, 560, true}, {1, 780, 561, false},
        {2, 780, 300, false}, {2, 781, 300, true}, {2, 795, 300, true}, {2, 796, 300, false},
        {3, 781, 300, true},  // any skin other than 1 is skin 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skin " << c.skin << " at " << c.x << "," << c.y);
        reset_state();
        state.page_length = 100;
        state.current_skin = c.skin;
        drag_frame(c.x, c.y, 0);
        EXPECT_EQ(state.pointer_kind, c.engaged ? 2 : 1);  // hover arrow over the bar
        EXPECT_EQ(state.knob_fade, c.engaged ? 5 : 0);
    }
}

TEST_F(ScrollBar, DragFollowsThePointerAnywhereUntilRelease) {
    state.page_length = 208;
    drag_frame(300, 300, 1);  // a press on the text does not start a drag
    EXPECT_EQ(state.scroll_dragging, 0);
    EXPECT_EQ(state.scroll_line, 0);
    drag_frame(780, 300, 1);  // moved into the zone with the button held: starts there
    EXPECT_EQ(state.scroll_dragging, 1);
    EXPECT_EQ(state.scroll_line, 50);
    drag_frame(100, 400, 1);  // sideways out of the zone: the drag goes on
    EXPECT_EQ(state.scroll_line, 100);
    EXPECT_EQ(state.pointer_kind, 1);
    drag_frame(100, 1, 1);  // above the zone: line 0
    EXPECT_EQ(state.scroll_line, 0);
    drag_frame(100, 589, 1);  // below the zone: the last line
    EXPECT_EQ(state.scroll_line, 175);
    drag_frame(100, 300, 0);  // release ends the drag; the line stays
    EXPECT_EQ(state.scroll_dragging, 0);
    EXPECT_EQ(state.scroll_line, 175);
    EXPECT_EQ(state.click_latch, 0);  // the bar never takes the latch
}

TEST_F(ScrollBar, ShortPageShowsNoHoverArrow) {
    state.page_length = 32;
    drag_frame(780, 300, 0);
    EXPECT_EQ(state.pointer_kind, 1);
    EXPECT_EQ(state.knob_fade, 5);
}

TEST_F(ScrollBar, KnobFadeClimbsAndFallsInSteps) {
    state.page_length = 100;
    // Fades seen after each of 27 frames with the pointer at column x.
    const auto fades = [this](int x) {
        std::vector<int> seen;
        for (int frame = 0; frame < 27; ++frame) {
            drag_frame(x, 300, 0);
            seen.push_back(state.knob_fade);
        }
        return seen;
    };
    const std::vector<int> rising = fades(780);  // engaged
    EXPECT_EQ((std::array{rising[0], rising[23], rising[24], rising[26]}),
              (std::array{5, 120, 125, 125}));
    const std::vector<int> falling = fades(300);  // away from the bar
    EXPECT_EQ((std::array{falling[0], falling[23], falling[24], falling[26]}),
              (std::array{120, 5, 0, 0}));
}

TEST_F(ScrollBar, PollClampsThePointer) {
    struct Case {
        int display_x, display_y, x, y;
    };
    const Case cases[] = {
        {0, 0, 1, 1},         {-5, -9, 1, 1},       {800, 600, 789, 589},
        {789, 589, 789, 589}, {790, 590, 789, 589}, {400, 300, 400, 300},
    };
    for (const Case& c : cases) {
        fake_display::apply(mouse_at(c.display_x, c.display_y, 1));
        poll_input();
        EXPECT_EQ(state.mouse_x, c.x) << c.display_x;
        EXPECT_EQ(state.mouse_y, c.y) << c.display_y;
        EXPECT_EQ(state.mouse_button, 1);
    }
}

TEST_F(ScrollBar, PollReleasesTheLatchOnlyOnceTheButtonIsUp) {
    state.click_latch = 1;
    fake_display::apply(mouse_at(10, 10, 1));
    poll_input();
    EXPECT_EQ(state.click_latch, 1);
    poll_input();
    EXPECT_EQ(state.click_latch, 1);
    fake_display::apply(mouse_at(10, 10, 0));
    poll_input();
    EXPECT_EQ(state.click_latch, 0);
    EXPECT_EQ(state.mouse_button, 0);
}

TEST_F(ScrollBar, PageKeys) {
    struct Case {
        int page_length, line;
        std::vector<int> keys;  // newly pressed before the poll
        int result;
    };
    const Case cases[] = {
        {100, 50, {vk_next}, 67},
        {100, 67, {vk_next}, 67},
        {100, 0, {vk_next}, 33},
        {100, 20, {vk_prior}, 0},
        {100, 40, {vk_prior}, 7},
        {100, 0, {vk_prior}, 0},
        {20, 0, {vk_next}, 0},
        {20, 0, {vk_end}, 0},
        {100, 5, {vk_end}, 67},
        {100, 50, {vk_home}, 0},
        {100, 50, {vk_end, vk_home}, 0},     // Home is applied last
        {100, 40, {vk_prior, vk_next}, 40},  // up to 7, then down to 40
        {100, 10, {vk_next, vk_end}, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page_length << " from " << c.line);
        reset_state();
        fake_display::reset();
        state.page_length = c.page_length;
        state.scroll_line = c.line;
        fake_display::apply(pressing(c.keys));
        poll_input();
        EXPECT_EQ(state.scroll_line, c.result);
    }
}

TEST_F(ScrollBar, HeldOrTappedKeysDoNothing) {
    state.page_length = 100;
    state.scroll_line = 10;
    fake_display::apply(pressing({vk_next}));
    key_state(vk_next);  // the press was reported elsewhere: it now reads as held
    poll_input();
    EXPECT_EQ(state.scroll_line, 10);
    fake_display::FrameInput tap;
    tap.taps = {vk_home};  // down and up between two queries
    fake_display::apply(tap);
    poll_input();
    EXPECT_EQ(state.scroll_line, 10);
}

}  // namespace
