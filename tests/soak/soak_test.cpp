// 100,000 viewer frames of random mouse moves, clicks, drags, wheel turns and key presses,
// checking after every frame what must always hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "display/keys.h"
#include "engine/state.h"
#include "engine/viewer_frame.h"
#include "issue/builtin_data.h"
#include "issue/frame_loops.h"
#include "issue/page_store.h"
#include "issue/startup.h"
#include "platform/platform.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_sound.h"

namespace {

// The reader: mostly small moves, sometimes a jump, clicks and drags, wheel and keys.
class RandomReader {
public:
    // The seed fixes the sequence of inputs, so a failing frame number can be reached again with
    // the same build.
    explicit RandomReader(unsigned seed) : rng_(seed) {}

    // Position and button carry over from call to call, while wheel turns and keys belong to the
    // one frame returned.
    fake_display::FrameInput next() {
        fake_display::FrameInput in;
        if (chance(0.05)) {
            x_ = pick(-20, 820);
            y_ = pick(-20, 620);
        } else {
            x_ += pick(-12, 12);
            y_ += pick(-12, 12);
        }
        if (chance(0.01)) {
            // Head for the menu, the buttons or the scroll bar now and then.
            static const int spots[][2] = {
                {200, 66}, {450, 90},  {79, 75},   {79, 100},  {716, 75},  {716, 100}, {716, 50},
                {37, 141}, {101, 141}, {693, 141}, {757, 141}, {783, 380}, {63, 58}};
            // The bounds are inclusive and match the 13 spots; a change to the list needs a change
            // here.
            const auto& s = spots[pick(0, 12)];
            x_ = s[0];
            y_ = s[1];
        }
        // Stops the walk from drifting away for good, yet still lets it leave the range that the
        // viewer must keep its own mouse position in.
        x_ = std::clamp(x_, -40, 840);
        y_ = std::clamp(y_, -40, 640);
        // The button is toggled, not drawn afresh, so it stays down for 25 frames on average while
        // the mouse moves, which is what makes drags.
        if (chance(0.04)) left_ = !left_;
        in.mouse_x = x_;
        in.mouse_y = y_;
        in.left = left_;
        if (chance(0.03)) in.wheel = pick(-3, 3);
        static const int keys[] = {vk_prior, vk_next, vk_home, vk_end,
                                   vk_up,    vk_down, vk_f1,   vk_f1 + 1};
        if (chance(0.02)) in.taps.push_back(keys[pick(0, 7)]);
        // Entries 4 and 5 are the up and down keys. Presses and releases are drawn independently,
        // so a release may come without a press and a key may stay held for long.
        if (chance(0.01)) in.presses.push_back(keys[pick(4, 5)]);
        if (chance(0.01)) in.releases.push_back(keys[pick(4, 5)]);
        return in;
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::mt19937 rng_;
    int x_ = 400, y_ = 300, left_ = 0;
};

}  // namespace

TEST(Soak, HundredThousandRandomViewerFramesKeepTheirInvariants) {
    reset_state();
    fake_display::reset();
    fake_sound::reset();
    double now = 1000.0;
    platform_use_test_clock(&now);
    // Each presented frame moves the test clock on by 16 ms, so timed behaviour runs without real
    // waiting.
    fake_display::set_on_present([&](int) { now += 0.016; });

    point_at_builtin_data();
    start_run();
    set_up_texts();
    ASSERT_TRUE(set_up_and_open_display());
    run_transition();

    RandomReader reader(45);
    for (int frame = 0; frame < 100000; ++frame) {
        fake_display::apply(reader.next());
        run_viewer_frame();
        state.quit_requested = 0;  // the reader keeps reading after a quit click

        const int last_top = std::max(0, state.page_length - 33);
        ASSERT_GE(state.scroll_line, 0) << "frame " << frame;
        ASSERT_LE(state.scroll_line, last_top) << "frame " << frame;
        int selected = 0;
        // No selected entry is allowed, two are not.
        for (int k = 1; k <= 21; ++k) selected += state.menu_selected[k] != 0;
        ASSERT_LE(selected, 1) << "frame " << frame;
        int modules = 0;
        // Buttons 7 to 10 act as one group, in which exactly one is active at any time.
        for (int b = 7; b <= 10; ++b) modules += state.button_active[b] != 0;
        ASSERT_EQ(modules, 1) << "frame " << frame;
        ASSERT_GE(state.mouse_x, 1);
        ASSERT_LE(state.mouse_x, 789);
        ASSERT_GE(state.mouse_y, 1);
        ASSERT_LE(state.mouse_y, 589);
    }
    shut_down();
    // The clock and the present handler both refer to the local time variable, so they are
    // detached before it goes out of scope.
    platform_use_test_clock(nullptr);
    fake_display::set_on_present(nullptr);
}
