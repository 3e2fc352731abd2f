// menu_panel.cpp - menu panel, button highlights and the status ticker.
#include "engine/menu_panel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/screen_layout.h"
#include "engine/state.h"
#include "engine/text_renderer.h"

namespace {

// ---- internal functions -------------------------------------------------------------------------

// The menu box clips every text drawn here.
void draw_panel_text(std::string_view text, int x, int y, int font, int colour) {
    draw_string_clipped(text, x, y, menu_box_left, menu_box_right, menu_box_top, menu_box_bottom,
                        font, colour);
}

// An integer entry of a per-id table, 0 outside it.
int entry(const std::vector<int>& table, int id) {
    return id >= 0 && static_cast<std::size_t>(id) < table.size() ? table[id] : 0;
}

// Label of position p: the entry's label when enabled, the other menu's name on the switch.
void draw_position_label(int p) {
    const MenuPosition& pos = menu_layout[p];
    if (p == 10) {
        draw_panel_text(state.current_menu == 1 ? "> Articles Menu" : "> Charts Menu", pos.label_x,
                        pos.label_y, 1, 1);
        return;
    }
    const int id = menu_position_id(p);
    if (entry(state.menu_enabled, id) == 1 &&
        static_cast<std::size_t>(id) < state.menu_labels.size()) {
        draw_panel_text(state.menu_labels[id], pos.label_x, pos.label_y, 1, 2);
    }
}

// Hover band of position p, lit (and the hover pointer chosen) while the pointer rests on it and
// no press is held.
void draw_hover_band(int p) {
    const MenuPosition& pos = menu_layout[p];
    const bool hovered =
        state.click_latch == 0 &&
        pointer_inside(pos.hover_x, pos.hover_y, menu_band_width, menu_band_height);
    if (hovered) {
        state.pointer_kind = 2;
        blend_rect(pos.hover_x, pos.hover_y, menu_band_width, menu_band_height, 125, 100, 100, 132);
    } else {
        blend_rect(pos.hover_x, pos.hover_y, menu_band_width, menu_band_height, 60, 100, 100, 100);
    }
}

// Red band under position p when its entry is the selected one.
void draw_selected_band(int p) {
    const MenuPosition& pos = menu_layout[p];
    if (entry(state.menu_selected, menu_position_id(p)) == 1) {
        blend_rect(pos.selected_x, pos.selected_y, menu_band_width, menu_band_height, 90, 200, 100,
                   100);
    }
}

// Positions first..last: labels, then hover bands, then selected bands.
void draw_position_group(int first, int last) {
    for (int p = first; p <= last; ++p) draw_position_label(p);
    for (int p = first; p <= last; ++p) draw_hover_band(p);
    for (int p = first; p <= last; ++p) draw_selected_band(p);
}

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

int menu_position_id(int position) {
    const MenuPosition& pos = menu_layout[position];
    return state.current_menu == 1 ? pos.id_charts : pos.id_articles;
}

bool pointer_inside(int x, int y, int w, int h) {
    return x < state.mouse_x && state.mouse_x < x + w && y < state.mouse_y && state.mouse_y < y + h;
}

void draw_button_glow() {
    state.pointer_kind = 1;
    const SkinLayout& skin = skin_layout(state.current_skin);
    const ButtonRects& rects = state.button_rects[skin_index(state.current_skin)];
    const std::size_t needed = static_cast<std::size_t>(state.button_count) + 1;
    if (rects.height.size() < needed || state.button_active.size() < needed ||
        state.button_glow.size() < needed) {
        return;  // the layout has not been read
    }
    for (int i = 1; i <= state.button_count; ++i) {
        const int x = rects.x[i], y = rects.y[i], w = rects.width[i], h = rects.height[i];
        int& glow = state.button_glow[i];
        if (glow > 0) {
            glow -= 3;
            if (glow < 0) glow = 0;
        }
        if (state.button_active[i] == 1) {
            blend_rect(x, y, w, h, skin.active_alpha, skin.active.r, skin.active.g, skin.active.b);
            continue;
        }
        // A blend of alpha 0 leaves every pixel as it is, and most buttons rest at glow 0.
        if (glow > 0) blend_rect(x, y, w, h, glow, skin.glow.r, skin.glow.g, skin.glow.b);
        if (pointer_inside(x, y, w, h)) {
            state.pointer_kind = 2;
            if (state.click_latch == 0) glow += 10;
            if (glow > 125) glow = 125;
        }
    }
}

void draw_menu() {
    // Centred on column 404: a half rounds to the even neighbour (19 characters give 318).
    const std::int64_t n = static_cast<std::int64_t>(state.menu_title.size());
    const int title_x = static_cast<int>(std::lrint(404.0 - 9.0 * static_cast<double>(n) / 2.0));
    draw_panel_text(state.menu_title, title_x, 42, 1, 25);

    if (state.current_menu == 1 || state.current_menu == 2) {
        draw_position_group(1, 5);
        draw_position_group(6, 10);
    }
    draw_rule(57, 144, 507, 8);
    draw_rule(122, 144, 507, 8);
}

void draw_ticker() {
    const int y = skin_layout(state.current_skin).ticker_y;
    const int x = menu_box_left - static_cast<int>(std::floor(state.ticker_shift));
    const bool known_song = state.ticker_song >= 0 &&
                            static_cast<std::size_t>(state.ticker_song) < state.ticker_lines.size();
    const std::string_view line =
        known_song ? std::string_view(state.ticker_lines[state.ticker_song]) : std::string_view();
    const std::size_t start = static_cast<std::size_t>(state.ticker_pos - 1);
    if (state.ticker_pos >= 1 && start < line.size()) {
        draw_panel_text(line.substr(start, 58), x, y, 2, 2);
    }
    state.ticker_shift += 1.0;
    if (state.ticker_shift > 9.0) {
        state.ticker_pos += 1;
        if (state.ticker_pos > static_cast<int>(line.size())) state.ticker_pos = 1;
        state.ticker_shift -= 9.0;
    }
}
