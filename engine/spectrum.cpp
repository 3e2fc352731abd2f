// spectrum.cpp - the spectrum bars.
#include "engine/spectrum.h"

#include <cmath>

#include "engine/screen_layout.h"
#include "engine/state.h"
#include "sound/xm.h"

namespace {

// The note that drives bar 0's right neighbour; notes below or at it lift nothing.
constexpr int lowest_bar_note = 45;
// How far the bars reach above the baseline before they are clamped.
constexpr int bar_reach = 16;
// Screen column left of bar 0's one-pixel gap.
constexpr int bars_left = 157;

}  // namespace

void update_spectrum() {
    spectrum_feed_notes();
    spectrum_draw();
}

void spectrum_feed_notes() {
    auto& bars = state.spectrum_bars;
    for (std::int32_t c = 0; c < state.module_channels; ++c) {
        const int note = xm_get_note(c) & 255;
        const int b = note - lowest_bar_note;
        if (b > 0 && b < state.spectrum_bar_count - 1) {
            bars[b] -= 4;
            bars[b - 1] -= 3;
            bars[b + 1] -= 3;
        }
    }
}

void spectrum_draw() {
    const int baseline = state.spectrum_baseline;
    const int drop = skin_layout(state.current_skin).spectrum_drop;
    const auto& gradient = state.spectrum_gradient[skin_index(state.current_skin)];
    for (int i = 0; i < state.spectrum_bar_count; ++i) {
        double& bar = state.spectrum_bars[i];
        if (bar < baseline - bar_reach) bar = baseline - bar_reach;
        if (bar <= baseline) bar += 2;
        const int top = static_cast<int>(std::floor(bar));
        const int left = bars_left + state.spectrum_bar_pitch * i;
        for (int r = top; r <= baseline; ++r) {
            Pixel* row = &state.frame_buffer[(r + drop) * frame_width];
            for (int k = 1; k < state.spectrum_bar_pitch; ++k) row[left + k] = gradient[r];
        }
    }
}

void spectrum_reset() {
    for (int i = 0; i < state.spectrum_bar_count; ++i) {
        state.spectrum_bars[i] = state.spectrum_baseline;
    }
}
