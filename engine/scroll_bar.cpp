// scroll_bar.cpp - scroll knob, scroll-bar drag and the input poll.
//
// The knob's placement (knob_travel rows for page_length - visible_lines lines) and the drag's
// mapping of rows to lines (drag_travel rows for one line more) are two different scales; both
// round half to even in extended precision. The places are in engine/screen_layout.h.
#include "engine/scroll_bar.h"

#include <cmath>
#include <cstdint>

#include "display/display.h"
#include "display/keys.h"
#include "engine/screen_layout.h"
#include "engine/state.h"
#include "engine/text_renderer.h"

namespace {

// Nearest integer of a*b, ties to even, computed with a 64-bit significand.
std::int64_t round_product(double a, double b) {
    return std::lrint(static_cast<long double>(a) * static_cast<long double>(b));
}

bool newly_pressed(int vk) { return key_state(vk) == key_newly_pressed; }

}  // namespace

void draw_scroll_knob() {
    if (state.page_length <= visible_lines) return;
    const double q = knob_travel / static_cast<double>(state.page_length - visible_lines);
    const int knob_y = knob_top + static_cast<int>(round_product(q, state.scroll_line));
    const SkinLayout& skin = skin_layout(state.current_skin);
    const int x = skin.knob_x;
    const int w = skin.knob_width;
    blend_rect(x, knob_y, w, knob_height, 80, skin.knob.r, skin.knob.g, skin.knob.b);
    // The hover layer at alpha 0 would leave every pixel as it is.
    if (state.knob_fade > 0) {
        blend_rect(x, knob_y, w, knob_height, state.knob_fade, skin.knob_hover.r, skin.knob_hover.g,
                   skin.knob_hover.b);
    }
}

void handle_scroll_drag() {
    const int xo = skin_layout(state.current_skin).drag_x_offset;
    const double ratio =
        (state.page_length - (visible_lines - 1)) / static_cast<double>(drag_travel);
    if (state.mouse_button == 0) state.scroll_dragging = 0;

    const bool in_zone = drag_left + xo < state.mouse_x && state.mouse_x < drag_right + xo &&
                         drag_top < state.mouse_y && state.mouse_y < drag_bottom;
    if (!(in_zone || state.scroll_dragging == 1)) {
        if (state.knob_fade > 0) state.knob_fade -= 5;
        return;
    }
    if (state.page_length >= visible_lines) state.pointer_kind = 2;
    if (state.mouse_button == 1 || state.scroll_dragging == 1) state.pointer_kind = 1;
    if (state.mouse_button == 1) {
        state.scroll_dragging = 1;
        std::int64_t v = round_product(state.mouse_y - drag_top, ratio);
        if (v < 0) v = 0;
        if (v > state.page_length - visible_lines) v = state.page_length - visible_lines;
        state.scroll_line = static_cast<int>(v);
    }
    if (state.knob_fade < 125) state.knob_fade += 5;
}

void poll_input() {
    if (display_mouse_left() == 0 && state.click_latch == 1) state.click_latch = 0;
    state.mouse_x = display_mouse_x();
    state.mouse_y = display_mouse_y();
    state.mouse_button = display_mouse_left();

    if (state.mouse_x < 1) state.mouse_x = 1;
    if (state.mouse_x > 789) state.mouse_x = 789;
    if (state.mouse_y > 589) state.mouse_y = 589;
    if (state.mouse_y < 1) state.mouse_y = 1;

    // Every key is queried on every call, in this order, so the later ones win (Home last).
    const int last_top = state.page_length - visible_lines;
    if (newly_pressed(vk_prior) && state.scroll_line > 0) {
        state.scroll_line -= visible_lines;
        if (state.scroll_line < 0) state.scroll_line = 0;
    }
    if (newly_pressed(vk_next) && state.scroll_line < last_top) {
        state.scroll_line += visible_lines;
        if (state.scroll_line > last_top) state.scroll_line = last_top;
    }
    if (newly_pressed(vk_end)) {
        state.scroll_line = last_top;
        if (state.scroll_line < 0) state.scroll_line = 0;
    }
    if (newly_pressed(vk_home)) state.scroll_line = 0;
}
