// menu_panel.h - the menu panel above the text area (title, ten positions with hover and
// selected bands, two animated rules), the highlight over the ten skin buttons, and the status
// ticker. Drawn once per viewer frame and once per wipe frame, in the order draw_button_glow,
// draw_menu, ..., draw_ticker.
#pragma once

#include <array>

// One position of the menu grid. Rectangles are x, y, width, height, counted inclusively.
struct MenuPosition {
    int label_x, label_y;        // where the entry's label is drawn
    int id_charts, id_articles;  // entry (and page) shown in menu 1 and in menu 2; 21 the switch
    int hover_x, hover_y;        // hover band origin (a menu_band_width x menu_band_height band)
    int selected_x, selected_y;  // selected band origin (the same size)
    int click_x, click_y, click_w, click_h;  // click box
};

// Positions 1..10 (element 0 unused); position 10 switches to the other menu.
inline constexpr std::array<MenuPosition, 11> menu_layout = {{
    {},
    {148, 60, 1, 11, 148, 61, 148, 60, 146, 60, 245, 12},
    {148, 72, 2, 13, 148, 73, 148, 72, 146, 72, 245, 12},
    {148, 84, 3, 14, 148, 85, 148, 84, 146, 84, 245, 12},
    {148, 96, 4, 15, 148, 97, 148, 96, 146, 96, 245, 12},
    {148, 108, 5, 16, 148, 109, 148, 108, 146, 108, 245, 12},
    {402, 60, 6, 17, 402, 61, 402, 60, 400, 60, 245, 12},
    {402, 72, 7, 18, 402, 73, 402, 72, 400, 72, 245, 12},
    {402, 84, 8, 19, 402, 85, 402, 84, 400, 84, 245, 12},
    {402, 96, 9, 20, 402, 97, 402, 96, 400, 96, 245, 12},
    {402, 108, 21, 21, 402, 109, 402, 108, 400, 104, 245, 16},
}};

// Width and height arguments of the hover and selected bands.
inline constexpr int menu_band_width = 245;
inline constexpr int menu_band_height = 10;

// The entry id that a position shows in the open menu (1 charts, otherwise articles).
int menu_position_id(int position);

// True when the polled pointer lies strictly inside the rectangle (x < mouse_x < x + w,
// y < mouse_y < y + h). Used by the hover tests here and the click tests of the input handlers.
bool pointer_inside(int x, int y, int w, int h);

// Fades every button's glow by 3, blends each button's highlight (fixed while active, the glow
// otherwise), raises the glow of the hovered button and resets pointer_kind to 1 first (2 on a
// hovered inactive button). Before draw_menu in every viewer and wipe frame.
void draw_button_glow();

// Draws the title, the open menu's labels, hover bands (pointer_kind 2 on a lit one) and selected
// bands, and the two animated rules. After draw_button_glow.
void draw_menu();

// Draws the ticker line from ticker_pos at the panel's foot and moves it one pixel left; one
// character every 9 frames, starting again from character 1 after the last. Last panel step.
void draw_ticker();
