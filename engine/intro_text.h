// intro_text.h - the intro's large text: nine centred rainbow info lines and a sine scroller with
// a fading upside-down mirror image, all painted from the big font's square glyphs in three stamps
// per image (shadow, highlight, face). The rows and colours come from five tables rebuilt every
// intro frame from intro_time. Everything writes whole Pixels straight into state.frame_buffer.
#pragma once

#include <string_view>

// Once at start-up: copies big_font_sheet into big_font_pixels, converts big_font_palette_data
// into big_font_palette and derives the ink masks (per sheet column and per sheet row) that
// the glyph painters read.
void load_big_font();

// Rebuilds path_y, mirror_y (per screen column, column_count of them) and rainbow, static_rainbow,
// mirror_colour (per screen row, row_count of them) for the current intro_time. Called every intro
// frame before any text is drawn.
void build_intro_tables();

// Draws intro_lines 1..9 centred, the faces' top rows at 60 + 33 i. Called each intro frame
// after the stars.
void draw_intro_info();

// Draws one info line centred on column 400 (every byte counts for the centring, also a skipped
// one) with its faces' top row at y. Called by draw_intro_info.
void draw_intro_line(std::string_view text, int y);

// Paints one info glyph (sheet column g) with its face's top-left at (x, y): grey shadow, white
// highlight, rainbow face; only screen columns 1..799 are painted. Called by draw_intro_line.
void intro_draw_glyph(int g, int x, int y);

// Moves the scroller by intro_dt (at most 5 pixels, not while paused), steps to the next character
// when one has left the screen (pausing 4 seconds on an "a"), then draws up to 28 characters.
// Called each intro frame as the last drawing before the present.
void scroller_update();

// Draws the scroller's characters from column x on, a glyph's width apart; an "a" draws the blank
// glyph and skipped characters take no room. Called by scroller_update.
void scroller_draw_text(std::string_view text, int x);

// Paints one scroller glyph (sheet column g) with its left column at x: three mirror stamps on
// mirror_y, then shadow, highlight and face on path_y; only screen columns 1..798 are painted.
// Called by scroller_draw_text.
void scroller_draw_glyph(int g, int x);
