// state.h - everything the magazine remembers while it runs.
//
// One plain aggregate owned by the main program and read and written directly by the engine's
// procedures. Every field starts at the value the run starts with; the big arrays are empty until
// the start-up step that sizes them. Tests begin from a fresh value (`reset_state()`), so no test
// depends on another. The display and the sound layer keep their own private state in their own
// files and are not part of this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- types --------------------------------------------------------------------------------------

// A frame pixel: 0x00RRGGBB, blue in the lowest byte, top byte always 0.
using Pixel = std::uint32_t;

// A built-in block of bytes (picture, palette, tune or module) and its size.
struct BuiltinBlock {
    const std::uint8_t* data = nullptr;  // first byte, or null when nothing is built in
    std::size_t size = 0;                // bytes
};

// Frame geometry.
inline constexpr int frame_width = 800;
inline constexpr int frame_height = 600;
inline constexpr int frame_pixels = frame_width * frame_height;

// Text colours 1..31 (31 is black) and font palette indices 0..255.
inline constexpr int colour_count = 31;

// Rectangles of the ten buttons for one skin, each array indexed 0..10 (element 0 unused).
struct ButtonRects {
    std::vector<int> x;       // first column
    std::vector<int> y;       // first row
    std::vector<int> width;   // inclusive: covers width + 1 columns
    std::vector<int> height;  // inclusive: covers height + 1 rows
};

// ---- state --------------------------------------------------------------------------------------

struct MagazineState {
    // ---- frame buffer ---------------------------------------------------------------------------
    std::vector<Pixel> frame_buffer = std::vector<Pixel>(frame_pixels);  // row-major

    // ---- built-in data, pointed at by the start of the run (tests point at fixtures) ------------
    BuiltinBlock font_sheet;             // font_width x font_height palette indices
    BuiltinBlock font_palette;           // 256 R, G, B triples
    BuiltinBlock skin_picture_data[3];   // per skin (1, 2): the frame in palette indices
    BuiltinBlock skin_palette_data[3];   // per skin (1, 2): 256 R, G, B triples
    BuiltinBlock big_font_sheet;         // palette indices (intro_text.cpp's sheet size)
    BuiltinBlock big_font_palette_data;  // 256 R, G, B triples
    BuiltinBlock sid_data[13];           // tunes 1..12 (PSID files)
    BuiltinBlock module_data[5];         // modules 1..4 (XM files)

    // ---- text renderer --------------------------------------------------------------------------
    int font_width = 2048;         // row length of the font sheet
    int font_height = 28;          // rows of the font sheet
    std::vector<int> font_pixels;  // integer copy of the font sheet, sized at start-up
    // [colour 1..colour_count][palette index]: the pixel of each index in each text colour; one
    // colour's 256 entries lie together so a glyph's lookups stay in a few cache lines.
    std::vector<std::array<Pixel, 256>> colour_table;
    // Glyph images made from the two tables as glyphs are first drawn, emptied when the tables
    // are built: [((font - 1) * 256 + code) * (colour_count + 1) + colour] is where a glyph's
    // finished Pixels (glyph_height rows of glyph_width) start in glyph_images, -1 while not made
    // yet.
    std::vector<std::int32_t> glyph_image_at;
    std::vector<Pixel> glyph_images;
    double anim_time = 0.0;  // viewer animation clock, anim_units_per_second

    // ---- page store and page view ---------------------------------------------------------------
    int max_line = 0;                        // last store and view line, store_last_line once set
    int max_page = 0;                        // last page of the store, store_last_page once set
    std::vector<std::string> page_text;      // [page * (max_line + 1) + line]
    std::vector<std::string> page_colours;   // same layout: 80 colour codes per written line
    std::vector<std::string> page_fonts;     // same layout: 80 font codes per written line
    std::vector<std::string> page_rules;     // same layout: one rule code per written line
    std::vector<std::int16_t> view_chars;    // [line * view_columns + column]: code, -1 empty
    std::vector<std::uint8_t> view_colours;  // [line * view_columns + column]: 1..colour_count
    std::vector<std::uint8_t> view_fonts;    // [line * view_columns + column]: font 0..9
    std::vector<std::string> view_rules;     // [line]: the line's rule code, copied whole
    int page_length = 1;                     // index of the open page's end-marker line
    int scroll_line = 0;                     // first visible line
    int scroll_pixel = 0;                    // smooth-scroll offset of the text rows

    // ---- input poll and scroll bar --------------------------------------------------------------
    int mouse_x = 0;          // pointer column polled at the end of the last frame
    int mouse_y = 0;          // pointer row polled at the end of the last frame
    int mouse_button = 0;     // 1 while the left button was down at the poll
    int click_latch = 0;      // 1 from a handled press until the button is up
    int knob_fade = 0;        // alpha of the knob's hover layer, 0..125
    int scroll_dragging = 0;  // 1 while the scroll bar is being dragged

    // ---- skins, layout numbers and pointer ------------------------------------------------------
    int picture_width = 0;                     // frame_width once set: the pictures' row pitch
    int picture_height = 0;                    // frame_height once set
    std::array<Pixel, 256> skin_palette[3]{};  // per skin (1, 2)
    std::vector<int> skin_picture[3];          // per skin (1, 2): palette indices
    std::vector<Pixel> skin_background[3];     // per skin (1, 2): ready-made frame pixels
    int current_skin = 1;                      // 1 Grunge, 2 (any other value) Carbon
    std::size_t ui_data_pos = 0;               // next number of the layout stream to read
    int pointer_width = 11;
    int pointer_height = 11;
    std::vector<Pixel> pointer_normal;  // pointer_width x pointer_height arrow, 0 transparent
    std::vector<Pixel> pointer_hover;   // the same for the hover arrow
    std::uint8_t pointer_kind = 1;      // 1 normal, 2 hover: the image ending the frame
    int button_count = 10;
    ButtonRects button_rects[3];     // per skin (1, 2)
    std::vector<int> button_active;  // [1..button_count]
    std::vector<int> button_glow;    // [1..button_count]: hover glow alpha 0..125

    // ---- menu panel, button glow and ticker -----------------------------------------------------
    std::string menu_title;
    std::vector<std::string> menu_labels = std::vector<std::string>(21);  // [page 1..20]
    std::vector<int> menu_enabled = std::vector<int>(21);                 // [page 1..20]
    std::vector<int> menu_selected = std::vector<int>(22);                // [1..21], 21 the switch
    int current_menu = 2;                                                 // 1 charts, 2 articles
    std::vector<std::string> ticker_lines = std::vector<std::string>(6);  // [1..5]
    int ticker_song = 1;        // which ticker line shows, 1..4
    int ticker_pos = 1;         // 1-based first character shown
    double ticker_shift = 0.0;  // pixels moved within that character

    // ---- background music, intro tunes and spectrum bars ----------------------------------------
    std::array<std::size_t, 13> sid_size{};    // [1..12] bytes of each built-in tune
    std::array<std::size_t, 5> module_size{};  // [1..4] bytes of each built-in module
    std::int32_t module_channels = 0;          // channels of the module started last
    std::vector<double> spectrum_bars;         // bar tops (screen rows), one a bar
    std::int32_t spectrum_bar_count = 0;       // spectrum_bar_total once set
    std::int32_t spectrum_bar_pitch = 0;       // spectrum_bar_step once set
    std::int32_t spectrum_baseline = 147;
    std::vector<Pixel> spectrum_gradient[3] = {std::vector<Pixel>(601), std::vector<Pixel>(601),
                                               std::vector<Pixel>(601)};  // per skin, per row

    // ---- viewer composition, wipes, clicks and buttons ------------------------------------------
    double frame_start = 0.0;  // clock at the start of the current viewer frame
    int quit_requested = 0;    // set by the quit button

    // ---- intro backdrop, copper bars, stripe flashes and starfield ------------------------------
    double intro_time = 0.0;  // intro clock, intro_units_per_second
    double intro_dt = 0.0;    // last intro frame's duration in anim units
    int star_count = 300;
    std::vector<double> star_x;  // [1..star_count]
    std::vector<double> star_y;  // [1..star_count]

    // ---- intro big-font text, scroller and info lines -------------------------------------------
    std::vector<int> big_font_pixels;           // big_font_sheet as integers
    std::array<Pixel, 256> big_font_palette{};  // palette as Pixels
    std::vector<std::uint32_t> big_font_ink;    // per sheet column: bit r set where row r is ink
    std::vector<std::uint32_t>
        big_font_ink_rows;  // [row * row_words + w]: bit b where column 32w+b is ink
    std::vector<int> path_y = std::vector<int>(801);       // per screen column 0..800
    std::vector<int> mirror_y = std::vector<int>(801);     // per screen column 0..800
    std::vector<Pixel> rainbow = std::vector<Pixel>(631);  // per screen row 0..630
    std::vector<Pixel> static_rainbow = std::vector<Pixel>(631);
    std::vector<Pixel> mirror_colour = std::vector<Pixel>(631);
    std::string scroller_text;
    std::vector<std::string> intro_lines = std::vector<std::string>(10);  // [1..9]
    int scroller_index = 1;             // 1-based first character on screen
    double scroller_x = 0.0;            // offset of that character, -glyph_size..0
    double scroller_pause_until = 0.0;  // clock reading the scroller waits for

    // ---- frame loops ----------------------------------------------------------------------------
    int sid_tune = 1;                // intro tune playing, 1..12
    double intro_frame_start = 0.0;  // clock at the start of the intro frame
    double wheel_now = 0.0;          // wheel counter read this viewer frame
    double wheel_prev = 0.0;         // wheel counter read the frame before
};

// The one instance, owned by the main program.
extern MagazineState state;

// Puts every field back to its start value (tests begin here).
void reset_state();
