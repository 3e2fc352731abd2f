// wipes.cpp - viewer composition and the comb wipes.
//
// A wipe frame is a complete viewer picture with the curtain blackened over it, so the ticker,
// the spectrum bars, the glows and the animated rules keep moving while the page changes. The
// wipes share frame_start and anim_time with the viewer loop.
#include "engine/wipes.h"

#include "display/display.h"
#include "engine/menu_panel.h"
#include "engine/page_view.h"
#include "engine/screen_layout.h"
#include "engine/skins.h"
#include "engine/spectrum.h"
#include "engine/state.h"
#include "platform/platform.h"

namespace {

// The curtain's last row for the current skin (read once when a wipe starts).
int curtain_bottom() { return skin_layout(state.current_skin).text_bottom; }

// One presented wipe frame of reach d: every second column from curtain_left to curtain_left + d
// and from curtain_right back to curtain_right - d.
void wipe_frame(int reach, int bottom) {
    state.frame_start = platform_clock();
    compose_view();
    for (int row = curtain_top; row <= bottom; ++row) {
        Pixel* line = state.frame_buffer.data() + row * frame_width;
        for (int i = 0; i <= reach; i += 2) {
            line[curtain_left + i] = 0;
            line[curtain_right - i] = 0;
        }
    }
    display_present(state.frame_buffer.data());  // a lost frame is only that frame
    platform_sleep_ms(1);
    state.anim_time += (platform_clock() - state.frame_start) * anim_units_per_second;
}

}  // namespace

void compose_view() {
    copy_skin_background();
    draw_button_glow();
    draw_menu();
    draw_page_rules(state.scroll_line);
    draw_page_text(state.scroll_line);
    if (state.button_active.size() > button_music && state.button_active[button_music] == 0) {
        update_spectrum();
    }
    draw_ticker();
}

void wipe_out() {
    const int bottom = curtain_bottom();
    for (int reach = 0; reach < 747; reach += 10) wipe_frame(reach, bottom);
}

void wipe_in() {
    const int bottom = curtain_bottom();
    for (int reach = 747; reach > 0; reach -= 10) wipe_frame(reach, bottom);
}
