// text_renderer.h - drawing primitives: alpha-blended rectangles, rule lines and text from the
// two-font sheet in colours 1..colour_count (the last is black). Everything draws straight into
// state.frame_buffer; only the glyph routines clip, and only to what they are given.
// Text is bytes in code page 437; a character argument draws its first byte (empty draws nothing).
#pragma once

#include <algorithm>
#include <string_view>

#include "engine/state.h"

// Fills columns x..x+n-1 of one frame row with one colour, skipping what lies off the frame.
// The rules and the intro's backdrop, copper bars and stripes are rows of one colour. Inline, so
// a whole-row fill compiles to the plain fill of frame_width pixels it is.
inline void fill_row(int row, int x, int n, Pixel colour) {
    if (row < 0 || row >= frame_height) return;
    const int first = std::max(x, 0);
    const int last = std::min(x + n - 1, frame_width - 1);
    if (first > last) return;
    Pixel* dst = state.frame_buffer.data() + row * frame_width;
    std::fill(dst + first, dst + last + 1, colour);
}

// Blends (r, g, b) with weight alpha/256 into columns x..x+w and rows y..y+h (both inclusive).
// Called by the scroll knob, the menu panel and the button glow.
void blend_rect(int x, int y, int w, int h, int alpha, int r, int g, int b);

// Draws a three-row rule (rows row-1..row+1) from column x in style 1..8; 8 is the animated
// wave read from anim_time and covers count + 1 columns, the others count. Other styles: nothing.
void draw_rule(int row, int x, int count, int style);

// Draws every character of text transparently, character p at x + glyph_width * (p - 1), clipped to
// the box.
void draw_string_clipped(std::string_view text, int x, int y, int x_min, int x_max, int y_min,
                         int y_max, int font, int colour);

// Draws every character of text as opaque cells without any limit.
void draw_string_opaque(std::string_view text, int x, int y, int font, int colour);

// One transparent page cell, clipped to the box (passes through to draw_glyph_clipped).
void draw_cell_clipped(std::string_view character, int x, int y, int x_min, int x_max, int y_min,
                       int y_max, int font, int colour);

// One opaque page cell, limited to the text rows text_area_top..opaque_cell_bottom
// (engine/screen_layout.h; passes through to draw_glyph_cell).
void draw_cell_opaque(std::string_view character, int x, int y, int font, int colour);

// One transparent glyph, clipped pixel by pixel to the inclusive box.
void draw_glyph_clipped(std::string_view character, int x, int y, int x_min, int x_max, int y_min,
                        int y_max, int font, int colour);

// One opaque glyph cell, limited to the rows text_area_top..opaque_cell_bottom.
void draw_glyph_cell(std::string_view character, int x, int y, int font, int colour);

// One opaque glyph cell without any limit.
void draw_glyph_opaque(std::string_view character, int x, int y, int font, int colour);

// Once at start-up: copies the font sheet into font_pixels and builds colour_table from the
// font palette.
void build_font_tables();
