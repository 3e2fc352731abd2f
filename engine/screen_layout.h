// screen_layout.h - where things stand on the viewer screen, the button roles and the clocks'
// rates: one name for each number. The engine draws and hit-tests by them; tools/pictures paints
// the skins around the same places (it includes this header, as it compiles ui_data_stream.cpp).
// Rectangles count inclusively: a width w covers w + 1 columns.
#pragma once

// ---- clocks -------------------------------------------------------------------------------------

// Units per second of frame time of anim_time (the viewer and the wipes) and intro_dt.
inline constexpr double anim_units_per_second = 250.0;
// Units per second of frame time of intro_time.
inline constexpr double intro_units_per_second = 50.0;

// ---- the text area ------------------------------------------------------------------------------

inline constexpr int visible_lines = 33;   // page lines the text area shows whole
inline constexpr int view_columns = 81;    // columns 0..80 of a view line; 0 is always empty
inline constexpr int text_area_top = 193;  // first row the page cells may paint
inline constexpr int curtain_top = 192;    // the wipe curtain: rows curtain_top..text_bottom,
inline constexpr int curtain_left = 20;    // columns curtain_left..curtain_right
inline constexpr int curtain_right = 767;

// ---- the menu box -------------------------------------------------------------------------------

// Every text of the menu panel is clipped to these columns and rows (inclusive).
inline constexpr int menu_box_left = 146;
inline constexpr int menu_box_right = 649;
inline constexpr int menu_box_top = 40;
inline constexpr int menu_box_bottom = 145;

// ---- the scroll bar -----------------------------------------------------------------------------

inline constexpr int knob_top = 195;     // the knob's first row at the top of a page
inline constexpr int knob_travel = 361;  // rows it moves over page_length - visible_lines lines
inline constexpr int knob_height = 19;   // height argument: the knob covers 20 rows
inline constexpr int drag_travel = 352;  // rows the drag maps onto one line more
inline constexpr int drag_left = 775;    // the drag zone, strictly inside these columns
inline constexpr int drag_right = 791;   // (plus the skin's drag_x_offset)
inline constexpr int drag_top = 200;     // and rows
inline constexpr int drag_bottom = 561;

// ---- buttons ------------------------------------------------------------------------------------

// The buttons' roles, by their number in the layout numbers.
inline constexpr int button_quit = 1;
inline constexpr int button_charts = 2;    // charts menu
inline constexpr int button_articles = 3;  // articles menu
inline constexpr int button_rules = 4;     // rules page
inline constexpr int button_help = 5;      // help page
inline constexpr int button_music = 6;     // music off and on; active means off
inline constexpr int button_module_1 = 7;  // background modules 1..4, in order
inline constexpr int button_module_4 = 10;
inline constexpr int button_total = 10;

// ---- the spectrum bars --------------------------------------------------------------------------

inline constexpr int spectrum_bar_total = 40;  // bars across the viewer
inline constexpr int spectrum_bar_step = 12;   // columns from one bar's gap to the next

// ---- per skin -----------------------------------------------------------------------------------

struct LayoutTint {
    int r, g, b;
};

// What differs between the two skins.
struct SkinLayout {
    int text_bottom;  // last row of the text area and of the wipe curtain
    int knob_x;       // the scroll knob's columns: knob_x..knob_x + knob_width
    int knob_width;
    LayoutTint knob;        // the knob, at alpha 80
    LayoutTint knob_hover;  // its hover layer, at alpha knob_fade
    int drag_x_offset;      // added to the drag zone's columns
    int ticker_y;           // the ticker's text row
    int spectrum_drop;      // rows the spectrum bars are drawn lower
    int active_alpha;       // an active button's highlight
    LayoutTint active;
    LayoutTint glow;  // a glowing button, at alpha glow
};

// Index 1 and 2: skins 1 and 2 (index 0 unused, as skin numbers count from 1).
inline constexpr SkinLayout skin_layouts[3] = {
    {},
    {569, 779, 8, {100, 150, 250}, {100, 125, 200}, 0, 123, 0, 125, {125, 70, 20}, {30, 50, 125}},
    {570, 783, 9, {50, 150, 250}, {100, 150, 250}, 5, 124, 2, 95, {100, 150, 250}, {50, 100, 250}},
};

// Opaque page cells stop at skin 1's last text row on both skins.
inline constexpr int opaque_cell_bottom = skin_layouts[1].text_bottom;

// The table index of skin `skin`: 1 for skin 1, 2 for any other value.
constexpr int skin_index(int skin) { return skin == 1 ? 1 : 2; }

// The layout of skin `skin`.
constexpr const SkinLayout& skin_layout(int skin) { return skin_layouts[skin_index(skin)]; }
