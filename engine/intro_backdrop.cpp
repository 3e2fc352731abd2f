// intro_backdrop.cpp - backdrop, copper bars, stripe flashes and starfield of the intro.
//
// The bar and star arithmetic runs in long double (the 64-bit significand the effects were tuned
// with); constants and stored values are doubles, conversions round to nearest (ties to even) or
// floor exactly where each effect needs it.
#include "engine/intro_backdrop.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "display/display.h"
#include "engine/intro_math.h"
#include "engine/pixel.h"
#include "engine/state.h"
#include "engine/text_renderer.h"
#include "platform/platform.h"

namespace {

// ---- internal functions -------------------------------------------------------------------------

// A random channel value 0..255: random x 255 rounded to nearest, ties to even.
int random_channel() {
    const long double value = static_cast<long double>(platform_random()) * 255.0;
    return static_cast<int>(round_to_nearest_even(value));
}

// Presents frames of random stripes `band_rows` high until half a second has passed.
void flash_stripes(int band_rows) {
    const double end = platform_clock() + 0.5;  // taken once: a slow present cannot extend it
    while (platform_clock() < end) {
        for (int top = 0; top < frame_height; top += band_rows) {
            const int red = random_channel();
            const int green = random_channel();
            const int blue = random_channel();
            const Pixel colour = make_pixel(red, green, blue);
            for (int row = top; row < top + band_rows && row < frame_height; ++row) {
                fill_row(row, 0, frame_width, colour);
            }
        }
        display_present(state.frame_buffer.data());
        platform_sleep_ms(1);
    }
}

// The blue of each of a bar's 32 rows: step, 2 step .. 16 step (row 15), back down to 0.
void copper_bar_blues(int step, std::array<int, 32>& blues) {
    int v = 0;
    for (int r = 0; r < 32; ++r) {
        v += r < 16 ? step : -step;
        blues[r] = v;
    }
}

// One star's colours, by layer.
struct StarLayer {
    Pixel centre;
    Pixel rim;
};
constexpr StarLayer far_layer{0x222222, 0x111111};     // stars 1..100
constexpr StarLayer middle_layer{0x444444, 0x222222};  // stars 101..200
constexpr StarLayer near_layer{0x999999, 0x444444};    // stars 201..300

// The 2x2 centre and the eight rim pixels around it: a 4x4 block without its corners.
void draw_star(int x, int y, const StarLayer& layer) {
    Pixel* fb = state.frame_buffer.data();
    auto put = [fb](int px, int py, Pixel colour) { fb[py * frame_width + px] = colour; };
    put(x, y, layer.centre);
    put(x + 1, y, layer.centre);
    put(x, y + 1, layer.centre);
    put(x + 1, y + 1, layer.centre);
    put(x - 1, y, layer.rim);
    put(x - 1, y + 1, layer.rim);
    put(x + 2, y, layer.rim);
    put(x + 2, y + 1, layer.rim);
    put(x, y - 1, layer.rim);
    put(x + 1, y - 1, layer.rim);
    put(x, y + 2, layer.rim);
    put(x + 1, y + 2, layer.rim);
}

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

void draw_intro_backdrop() {
    fill_row(0, 0, frame_width, 0);
    for (int row = 1; row <= 50; ++row) {
        fill_row(row, 0, frame_width, static_cast<Pixel>(153 - 3 * row));
    }
    for (int row = 51; row < frame_height; ++row) fill_row(row, 0, frame_width, 0);
}

void draw_copper_bar(int step, int top) {
    std::array<int, 32> blues{};
    copper_bar_blues(step, blues);
    for (int r = 0; r < 32; ++r) {
        const int row = top + r;
        // Rows past the bottom are skipped; negative rows never come from the bars, and are
        // refused rather than written outside the frame.
        if (row >= 0 && row < frame_height) {
            fill_row(row, 0, frame_width, static_cast<Pixel>(blues[r]));
        }
    }
}

void copper_bar_rows(int pair, int& upper, int& lower) {
    // The constant is 3.14, not pi: the bars' cycle is tuned to it.
    const long double a = (static_cast<long double>(4 * pair) + state.intro_time) * 3.14 / 90.0;
    const long double s = extended_sine(a);
    upper = static_cast<int>(round_to_nearest_even(s * 100.0 + 375.0));
    lower = static_cast<int>(round_to_nearest_even(s * -80.0 + 595.0));
}

void draw_copper_bars() {
    // The fourteen bars overlap heavily; work out which bar each row ends up showing (later bars
    // win, as if drawn one after another) and fill every covered row once.
    constexpr int untouched = -1;
    std::array<int, frame_height> row_blue;
    row_blue.fill(untouched);
    auto plan_bar = [&row_blue](int step, int top) {
        std::array<int, 32> blues{};
        copper_bar_blues(step, blues);
        for (int r = 0; r < 32; ++r) {
            if (top + r >= 0 && top + r < frame_height) row_blue[top + r] = blues[r];
        }
    };
    for (int pair = 1; pair <= 7; ++pair) {
        int upper = 0;
        int lower = 0;
        copper_bar_rows(pair, upper, lower);
        plan_bar(2 * pair, upper);
        plan_bar(pair, lower);
    }
    for (int row = 0; row < frame_height; ++row) {
        if (row_blue[row] != untouched) {
            fill_row(row, 0, frame_width, static_cast<Pixel>(row_blue[row]));
        }
    }
}

void flash_wide_stripes() { flash_stripes(10); }

void flash_thin_stripes() { flash_stripes(2); }

void stars_init() {
    const std::size_t needed = static_cast<std::size_t>(std::max(state.star_count, 0)) + 1;
    if (state.star_x.size() < needed) state.star_x.resize(needed);
    if (state.star_y.size() < needed) state.star_y.resize(needed);
    for (int i = 1; i <= state.star_count; ++i) {
        state.star_x[i] = platform_random() * 800.0;
        state.star_y[i] = platform_random() * 470.0 + 22.0;
    }
}

void stars_draw() {
    const long double dt = state.intro_dt;
    const double far_speed = static_cast<double>(0.6 * dt);
    const double middle_speed = static_cast<double>(1.2 * dt);
    const double near_speed = static_cast<double>(1.8 * dt);
    const int count = std::min({state.star_count, static_cast<int>(state.star_x.size()) - 1,
                                static_cast<int>(state.star_y.size()) - 1});
    for (int i = 1; i <= count; ++i) {
        // Drawn where the star stood before this frame's move.
        const double x = std::floor(state.star_x[i]);
        const double y = std::floor(state.star_y[i]);
        const StarLayer& layer = i <= 100 ? far_layer : i <= 200 ? middle_layer : near_layer;
        const double speed = i <= 100 ? far_speed : i <= 200 ? middle_speed : near_speed;
        state.star_x[i] = static_cast<double>(static_cast<long double>(state.star_x[i]) + speed);
        // Rows come from stars_init (22..492); a row that would leave the frame is not drawn.
        if (4 < x && x < 796 && y >= 1 && y + 2 < frame_height) {
            draw_star(static_cast<int>(x), static_cast<int>(y), layer);
        }
        if (state.star_x[i] > 800.0) state.star_x[i] -= 800.0;
    }
}
