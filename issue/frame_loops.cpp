// frame_loops.cpp - the black wait, the intro, the transition, the viewer and the exit.
#include "issue/frame_loops.h"

#include <algorithm>
#include <cmath>

#include "display/display.h"
#include "display/keys.h"
#include "engine/input_handlers.h"
#include "engine/intro_backdrop.h"
#include "engine/intro_text.h"
#include "engine/menu_panel.h"
#include "engine/music.h"
#include "engine/page_view.h"
#include "engine/scroll_bar.h"
#include "engine/skins.h"
#include "engine/spectrum.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "sound/sid.h"
#include "sound/xm.h"

namespace {

// Rows the viewport shows whole: scrolling stops when this many lines remain.
constexpr int visible_lines = 33;

void clear_frame() { std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0u); }

}  // namespace

void run_black_wait() {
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
    platform_seed_random();
    state.scroller_pause_until = platform_clock();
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
        state.intro_dt = (platform_clock() - state.intro_frame_start) * 250;
        state.intro_time += (platform_clock() - state.intro_frame_start) * 50;
    }
}

void run_transition() {
    sid_stop();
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

void scroll_by_keys_and_wheel() {
    const int last_top = state.page_length - visible_lines;

    if (key_state(vk_down) != 0 && state.scroll_line < last_top) {
        state.scroll_pixel -= 6;
        if (state.scroll_pixel <= 0) {
            state.scroll_line = std::min(state.scroll_line + 1, last_top);
            state.scroll_pixel += 12;
        }
    }
    if (key_state(vk_up) != 0 && state.scroll_line > 0) {
        state.scroll_pixel += 6;
        if (state.scroll_pixel >= 11) {
            state.scroll_line = std::max(state.scroll_line - 1, 0);
            state.scroll_pixel -= 12;
        }
    }

    state.wheel_prev = state.wheel_now;
    state.wheel_now = static_cast<double>(display_mouse_wheel());
    if (state.wheel_now < state.wheel_prev && state.scroll_line < last_top) {
        state.scroll_line += static_cast<int>(std::floor((state.wheel_prev - state.wheel_now) * 4));
        if (state.scroll_line >= last_top) state.scroll_line = last_top;
    }
    if (state.wheel_now > state.wheel_prev && state.scroll_line > 0) {
        state.scroll_line -= static_cast<int>(std::floor((state.wheel_now - state.wheel_prev) * 4));
        if (state.scroll_line < 0) state.scroll_line = 0;
    }
}

void run_viewer_frame() {
    state.frame_start = platform_clock();
    scroll_by_keys_and_wheel();
    handle_buttons();
    handle_menu_click();
    copy_skin_background();
    draw_button_glow();
    draw_menu();
    draw_page_rules(state.scroll_line);
    draw_page_text(state.scroll_line);
    if (state.button_active[6] == 0) update_spectrum();
    draw_ticker();
    if (state.page_length <= 32) {
        state.scroll_pixel = 5;
    } else {
        draw_scroll_knob();
        handle_scroll_drag();
    }
    draw_pointer(state.mouse_x, state.mouse_y);
    display_present(state.frame_buffer.data());
    poll_input();
    platform_sleep_ms(1);
    state.anim_time += (platform_clock() - state.frame_start) * 250;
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
