// frame_loops.cpp - the black wait, the intro, the transition, the viewer and the exit.
#include "issue/frame_loops.h"

#include <algorithm>
#include <cmath>

#include "display/display.h"
#include "display/keys.h"
#include "engine/intro_backdrop.h"
#include "engine/intro_text.h"
#include "engine/music.h"
#include "engine/screen_layout.h"
#include "engine/skins.h"
#include "engine/state.h"
#include "engine/viewer_frame.h"
#include "platform/platform.h"
#include "sound/xm.h"

namespace {

// Runs the phases of the program, each a blocking function that main calls in turn and that
// returns when its phase is over. They pass data through the shared state: the intro keeps its
// tune number and clocks there, and the viewer stops on a quit flag found there. Frames are drawn
// into one shared frame buffer and then presented.
void clear_frame() { std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0u); }

}  // namespace

void run_black_wait() {
    // A mouse button still held from start-up would otherwise end the intro at its first check.
    while (key_state(vk_escape) != 0 || display_mouse_left() == 1) {
        clear_frame();
        display_present(state.frame_buffer.data());
    }
}

void prepare_intro() {
    clear_frame();
    display_present(state.frame_buffer.data());
    stars_init();
    platform_sleep_ms(150);
    flash_wide_stripes();
    flash_wide_stripes();
    flash_thin_stripes();
    // Seeding has to come before the draw below, or each run would start with the same tune.
    platform_seed_random();
    state.scroller_pause_until = platform_clock();
    // The draw is below 1, so a value of 0.5 gives 6 + 1 = tune 7, and the highest gives 12.
    state.sid_tune = std::clamp(static_cast<int>(std::floor(platform_random() * 12)) + 1, 1, 12);
    start_sid_tune(state.sid_tune);
}

void run_intro_loop() {
    for (;;) {
        // Both are queried before every frame, so a held Escape never leaves twice.
        const bool escape = key_state(vk_escape) == key_newly_pressed;
        const bool button = display_mouse_left() != 0;
        if (escape || button) return;

        state.intro_frame_start = platform_clock();
        for (int n = 1; n <= 12; ++n) {
            // The key of the tune already chosen is ignored, so pressing it again does not restart
            // it.
            if (key_state(vk_f1 + n - 1) == key_newly_pressed && state.sid_tune != n) {
                start_sid_tune(n);
                state.sid_tune = n;
            }
        }
        draw_copper_bars();
        build_intro_tables();
        stars_draw();
        draw_intro_info();
        scroller_update();
        display_present(state.frame_buffer.data());
        draw_intro_backdrop();
        platform_sleep_ms(1);
        // Measured after the sleep, so the step covers the whole frame and the next frame's motion
        // follows real time, not the frame rate.
        state.intro_dt = (platform_clock() - state.intro_frame_start) * anim_units_per_second;
        state.intro_time += (platform_clock() - state.intro_frame_start) * intro_units_per_second;
    }
}

void run_transition() {
    start_sid_tune(0);
    flash_wide_stripes();
    flash_wide_stripes();
    flash_thin_stripes();
    flash_wide_stripes();
    flash_thin_stripes();
    flash_thin_stripes();
    platform_sleep_ms(10);
    start_module_1();
    clear_frame();
    render_skin_backgrounds(0, 0, 799, 599, 0, 0);
}

void run_viewer_loop() {
    // The loop's conditions are tested only between frames: a frame that clicks quit finishes.
    while (key_state(vk_escape) != key_newly_pressed && state.quit_requested == 0) {
        run_viewer_frame();
    }
}

void shut_down() {
    xm_stop();
    xm_free();
    display_close();
}
