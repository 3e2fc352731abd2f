// input_handlers.cpp - menu clicks, skin buttons and skin keys.
//
// A press is available while the polled button is down and no handler has taken it yet
// (click_latch); it hits a rectangle strictly inside its inclusive bounds.
#include "engine/input_handlers.h"

#include <cstddef>

#include "display/keys.h"
#include "engine/menu_panel.h"
#include "engine/music.h"
#include "engine/page_view.h"
#include "engine/screen_layout.h"
#include "engine/state.h"
#include "engine/wipes.h"
#include "sound/xm.h"

namespace {

// ---- internal functions -------------------------------------------------------------------------

// F2 follows F1 among the function keys.
constexpr int vk_f2 = vk_f1 + 1;

bool press_available() { return state.mouse_button != 0 && state.click_latch != 1; }

// Whether the press lies on button i of the current skin.
bool hits_button(int i) {
    const ButtonRects& r = state.button_rects[skin_index(state.current_skin)];
    return pointer_inside(r.x[i], r.y[i], r.width[i], r.height[i]);
}

// The page change of the menu and the rules and help buttons.
void open_page(int page) {
    wipe_out();
    load_page(page);
    wipe_in();
}

void start_background_module(int n) {
    switch (n) {
        case 1: start_module_1(); break;
        case 2: start_module_2(); break;
        case 3: start_module_3(); break;
        case 4: start_module_4(); break;
        default: break;
    }
}

// A group of buttons of which one is active: each inactive button of first..last that the press
// hits takes the press and becomes the only active one of the group, then `pressed` acts on it.
void press_one_of(int first, int last, void (*pressed)(int button)) {
    if (!press_available()) return;
    for (int i = first; i <= last; ++i) {
        if (state.button_active[i] != 0 || !hits_button(i)) continue;
        state.click_latch = 1;
        for (int k = first; k <= last; ++k) state.button_active[k] = 0;
        state.button_active[i] = 1;
        pressed(i);
    }
}

// Quit, the two menus, rules and help.
void page_button_pressed(int i) {
    if (i == button_quit) state.quit_requested = 1;
    if (i == button_charts) state.current_menu = 1;
    if (i == button_articles) state.current_menu = 2;
    if (i == button_rules || i == button_help) {
        open_page(i == button_rules ? 12 : 10);
        clear_menu_selection();
    }
}

// The music button: music off while inactive, on again while active; one of the two per press.
void handle_music_button() {
    if (press_available() && state.button_active[button_music] == 0 && hits_button(button_music)) {
        state.click_latch = 1;
        xm_stop();
        state.button_active[button_music] = 1;
    }
    if (press_available() && state.button_active[button_music] == 1 && hits_button(button_music)) {
        state.click_latch = 1;
        xm_play();  // the loaded module again from its start
        state.button_active[button_music] = 0;
    }
}

// The module buttons: switch to module n, music on, ticker from the new line's start.
void module_button_pressed(int i) {
    state.button_active[button_music] = 0;
    const int module = i - button_module_1 + 1;
    state.ticker_pos = 1;
    state.ticker_song = module;
    start_background_module(module);
}

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

void handle_buttons() {
    // Both keys are queried every frame; with both newly pressed, F2 wins.
    if (key_state(vk_f1) == key_newly_pressed) state.current_skin = 1;
    if (key_state(vk_f2) == key_newly_pressed) state.current_skin = 2;

    const std::size_t needed = button_total + 1;
    const ButtonRects& rects = state.button_rects[skin_index(state.current_skin)];
    if (state.button_active.size() < needed || rects.height.size() < needed) return;

    press_one_of(button_quit, button_help, page_button_pressed);
    handle_music_button();
    press_one_of(button_module_1, button_module_4, module_button_pressed);

    if (state.current_menu == 1) state.button_active[button_charts] = 1;
    if (state.current_menu == 2) state.button_active[button_articles] = 1;
}

void handle_menu_click() {
    int ids[10];
    for (int p = 1; p <= 9; ++p) ids[p] = menu_position_id(p);
    if (!press_available()) return;
    state.click_latch = 1;  // every press no button took ends here, wherever it was

    for (int p = 1; p <= 9; ++p) {
        const MenuPosition& pos = menu_layout[p];
        const int id = ids[p];
        if (!pointer_inside(pos.click_x, pos.click_y, pos.click_w, pos.click_h)) continue;
        if (state.menu_enabled[id] != 1 || state.menu_selected[id] != 0) continue;
        clear_menu_selection();
        state.menu_selected[id] = 1;
        if (state.button_active.size() > button_help) {
            state.button_active[button_rules] = 0;
            state.button_active[button_help] = 0;
        }
        open_page(id);
    }

    const MenuPosition& sw = menu_layout[10];
    if (pointer_inside(sw.click_x, sw.click_y, sw.click_w, sw.click_h)) {
        if (state.button_active.size() > button_articles) {
            state.button_active[button_charts] = 0;
            state.button_active[button_articles] = 0;
        }
        state.current_menu += 1;
        if (state.current_menu > 2) state.current_menu = 1;
    }
}

void clear_menu_selection() {
    for (std::size_t k = 1; k <= 21 && k < state.menu_selected.size(); ++k) {
        state.menu_selected[k] = 0;
    }
}
