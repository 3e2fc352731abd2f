// viewer_frame.cpp - one viewer frame around the viewer picture.
//
// The picture itself is compose_view's, the same one the wipes present, so the drawing order is
// kept in one place; this adds what only a live viewer frame does: scrolling, the handlers, the
// knob, the pointer, the present and the input poll.
#include "engine/viewer_frame.h"

#include <algorithm>
#include <cmath>

#include "display/display.h"
#include "display/keys.h"
#include "engine/input_handlers.h"
#include "engine/screen_layout.h"
#include "engine/scroll_bar.h"
#include "engine/skins.h"
#include "engine/state.h"
#include "engine/wipes.h"
#include "platform/platform.h"

void scroll_by_keys_and_wheel() {
    // Scrolling stops when the last visible_lines lines are shown.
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
    compose_view();
    if (state.page_length < visible_lines) {
        state.scroll_pixel = 5;
    } else {
        draw_scroll_knob();
        handle_scroll_drag();
    }
    draw_pointer(state.mouse_x, state.mouse_y);
    display_present(state.frame_buffer.data());
    poll_input();
    platform_sleep_ms(1);
    state.anim_time += (platform_clock() - state.frame_start) * anim_units_per_second;
}
