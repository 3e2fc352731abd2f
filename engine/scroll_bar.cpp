// scroll_bar.cpp - scroll knob, scroll-bar drag and the input poll.
//
// The knob's placement (361 pixels for page_length - 33 lines) and the drag's mapping of rows to
// lines (352 pixels for page_length - 32 lines) are two different scales; both round half to even
// in extended precision.
#include "scroll_bar.h"

#include <cmath>

#include "display/display.h"
#include "display/keys.h"
#include "state.h"
#include "text_renderer.h"

namespace {

// Knob height argument (20 rows) and the drag zone's strict row bounds.
constexpr int knob_height = 19;
constexpr int zone_top = 200;
constexpr int zone_bottom = 561;

// Nearest integer of a*b, ties to even, computed with a 64-bit significand.
long round_product(double a, double b) {
    return std::lrint(static_cast<long double>(a) * static_cast<long double>(b));
}

bool newly_pressed(int vk) { return key_state(vk) == key_newly_pressed; }

}  // namespace

void draw_scroll_knob() {
    if (state.page_length <= 33) return;
    const double q = 361.0 / (state.page_length - 33);
    const int knob_y = 195 + static_cast<int>(round_product(q, state.scroll_line));
    const bool skin1 = state.current_skin == 1;
    const int x = skin1 ? 779 : 783;
    const int w = skin1 ? 8 : 9;
    blend_rect(x, knob_y, w, knob_height, 80, skin1 ? 100 : 50, 150, 250);
    // The hover layer at alpha 0 would leave every pixel as it is.
    if (state.knob_fade > 0) {
        blend_rect(x, knob_y, w, knob_height, state.knob_fade, 100, skin1 ? 125 : 150,
                   skin1 ? 200 : 250);
    }
}

void handle_scroll_drag() {
    const int xo = state.current_skin == 1 ? 0 : 5;
    const double ratio = (state.page_length - 32) / 352.0;
    if (state.mouse_button == 0) state.scroll_dragging = 0;

    const bool in_zone = 775 + xo < state.mouse_x && state.mouse_x < 791 + xo &&
                         zone_top < state.mouse_y && state.mouse_y < zone_bottom;
    if (!(in_zone || state.scroll_dragging == 1)) {
        if (state.knob_fade > 0) state.knob_fade -= 5;
        return;
    }
    if (state.page_length > 32) state.pointer_kind = 2;
    if (state.mouse_button == 1 || state.scroll_dragging == 1) state.pointer_kind = 1;
    if (state.mouse_button == 1) {
        state.scroll_dragging = 1;
        long v = round_product(state.mouse_y - zone_top, ratio);
        if (v < 0) v = 0;
        if (v > state.page_length - 33) v = state.page_length - 33;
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
    const int last_top = state.page_length - 33;
    if (newly_pressed(vk_prior) && state.scroll_line > 0) {
        state.scroll_line -= 33;
        if (state.scroll_line < 0) state.scroll_line = 0;
    }
    if (newly_pressed(vk_next) && state.scroll_line < last_top) {
        state.scroll_line += 33;
        if (state.scroll_line > last_top) state.scroll_line = last_top;
    }
    if (newly_pressed(vk_end)) {
        state.scroll_line = last_top;
        if (state.scroll_line < 0) state.scroll_line = 0;
    }
    if (newly_pressed(vk_home)) state.scroll_line = 0;
}
