// viewer_fixture.cpp - a viewer started from fixture data (see viewer_fixture.h).
#include "tests/engine/support/viewer_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/page_view.h"
#include "engine/pixel.h"
#include "engine/screen_layout.h"
#include "engine/skins.h"
#include "engine/spectrum.h"
#include "engine/viewer_frame.h"
#include "platform/platform.h"
#include "tests/engine/support/fixture_font.h"
#include "tests/engine/support/fixture_store.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_sound.h"

namespace viewer_fixture {

namespace {

// The platform clock is given the address of this variable, so it has to outlive the tests that
// use it.
double now = 0.0;
// Slot 0 stays empty because skins count from 1. The state points into these vectors, so they are
// kept here instead of inside make_skins().
std::vector<std::uint8_t> palettes[3];
std::vector<std::uint8_t> pictures[3];

// Skin s: no black anywhere, so a blackened pixel is always the curtain.
void make_skins() {
    for (int s = 1; s <= 2; ++s) {
        palettes[s].resize(768);
        for (int k = 0; k < 256; ++k) {
            palettes[s][3 * k] = static_cast<std::uint8_t>(k);
            // Green (40 or 80) and blue (91 or 92) do not depend on k, which keeps even entry 0
            // away from black.
            palettes[s][3 * k + 1] = static_cast<std::uint8_t>(40 * s);
            palettes[s][3 * k + 2] = static_cast<std::uint8_t>(90 + s);
        }
        pictures[s].resize(frame_pixels);
        for (int n = 0; n < frame_pixels; ++n) {
            // The index grows by 1 per column and 3 per row, times the skin number, and wraps at
            // 256. Column 1 of row 1 gives 4 in skin 1 and 8 in skin 2, so a shifted position or
            // the other skin's picture shows.
            pictures[s][n] = static_cast<std::uint8_t>((n % 800 + 3 * (n / 800)) * s);
        }
        state.skin_palette_data[s] = {palettes[s].data(), palettes[s].size()};
        state.skin_picture_data[s] = {pictures[s].data(), pictures[s].size()};
    }
    state.picture_width = 800;
    state.picture_height = 600;
    for (int s = 1; s <= 2; ++s) state.skin_picture[s].resize(frame_pixels);
    load_skin_pictures();
    render_skin_backgrounds(0, 0, 799, 599, 0, 0);
}

void make_pages() {
    fixture_store::create();
    for (int p = 1; p <= 20; ++p) {
        fixture_store::put_text(p, 0, std::string(80, first_line_char(p)), "1");
        for (int line = 1; line < page_length(p); ++line) {
            fixture_store::put_text(p, line, "line " + std::to_string(line));
        }
        fixture_store::put_text(p, page_length(p), "<END>");
    }
}

void make_menus() {
    state.menu_title = "THE TEST ISSUE";
    for (int id = 1; id <= 20; ++id) {
        state.menu_labels[id] = "Entry " + std::to_string(id);
        state.menu_enabled[id] = id < 18 ? 1 : 0;
    }
    // Matches the page that install() loads last.
    state.menu_selected[11] = 1;
    state.current_menu = 2;
    for (int k = 1; k <= 5; ++k) state.ticker_lines[k] = "Ticker line " + std::to_string(k);
}

void make_spectrum() {
    state.spectrum_bar_count = 40;
    state.spectrum_bar_pitch = 12;
    state.spectrum_bars.assign(40, 0.0);
    for (int s = 1; s <= 2; ++s) {
        // The row number goes into the blue channel, so row 131 is 0x00FF83 and no two rows share
        // a colour.
        for (int r = 131; r <= 150; ++r) state.spectrum_gradient[s][r] = 0x00FF00u + r;
    }
    spectrum_reset();
}

}  // namespace

int page_length(int page) { return 40 + page; }

char first_line_char(int page) { return static_cast<char>('A' + page); }

void install() {
    // The reset comes first because the later steps fill the state it clears. Pages must exist
    // before load_page(11), and the clock is set to 100 before the platform starts reading it.
    reset_state();
    fake_display::reset();
    fake_sound::reset();
    now = 100.0;
    platform_use_test_clock(&now);
    fixture_font::install();
    make_skins();
    read_pointer_images();
    read_button_layout();
    make_pages();
    make_menus();
    make_spectrum();
    load_page(11);
}

void uninstall() { platform_use_test_clock(nullptr); }

// Returns a reference, so a test moves the time by assigning to the result.
double& clock() { return now; }

void run_frame() { run_viewer_frame(); }

Pixel background(int x, int y) {
    // Looks up the skin at the time of the call, so a test that changes current_skin gets the new
    // skin's background.
    return state.skin_background[skin_index(state.current_skin)][y * frame_width + x];
}

Pixel blended(Pixel under, int alpha, int r, int g, int b) {
    // The two weights add up to 256, so a channel cannot pass 255, and the division drops the
    // fraction. 100 at alpha 60 over 255 gives (6000 + 49980) / 256 = 218.
    const int keep = 256 - alpha;
    const int ur = static_cast<int>((under >> 16) & 0xFF);
    const int ug = static_cast<int>((under >> 8) & 0xFF);
    const int ub = static_cast<int>(under & 0xFF);
    return make_pixel((r * alpha + ur * keep) / 256, (g * alpha + ug * keep) / 256,
                      (b * alpha + ub * keep) / 256);
}

}  // namespace viewer_fixture
