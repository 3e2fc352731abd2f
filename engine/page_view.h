// page_view.h - the page on screen: unpacking a page of the store into the view and drawing
// the visible_lines rows (rules first, then the cells).
#pragma once

#include <string_view>

// Unpacks page 1..max_page of the page store into the view, sets page_length from its "<END>" line
// and puts scroll_line and scroll_pixel to 0. Called at start-up (the first page shown) and on page
// changes.
void load_page(int page);

// Draws the rules of the visible_lines rows from first_line, offset by scroll_pixel. Each
// viewer and wipe frame.
void draw_page_rules(int first_line);

// Draws the cells of the visible_lines rows from first_line, offset by scroll_pixel. Each
// viewer and wipe frame, after draw_page_rules.
void draw_page_text(int first_line);

// The code alphabets of the page store, as load_page and the drawing decode them.

// Colour number 1..colour_count of a colour code: "1".."9" give 1..9, "A".."V" 10..31, anything
// else 1.
int colour_number(unsigned char code);

// Font number 0..9 of a font code: a digit gives its value, anything else 0.
int font_number(unsigned char code);

// Rule style of a line's rule code: the decimal number it begins with, rounded half to even;
// 0 when it does not begin with a number.
int rule_style(std::string_view code);
