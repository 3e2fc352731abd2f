// scroll_bar.h - the scroll knob, dragging in the scroll bar, and the input poll with the page
// keys (Page Up, Page Down, End, Home). Main thread, once per viewer frame.
#pragma once

// Blends the knob at a height proportional to scroll_line; only on pages longer than
// visible_lines. Viewer frames of pages of visible_lines lines or more, after the ticker.
void draw_scroll_knob();

// Starts, continues and ends a drag of the scroll bar, sets scroll_line from the pointer row and
// fades the knob's hover layer. Viewer frames of pages of visible_lines lines or more, after the
// knob.
void handle_scroll_drag();

// Reads the display's mouse into mouse_x/mouse_y/mouse_button (clamped to 1..789, 1..589),
// releases click_latch once the button is up, then applies the four page keys in order.
// After each viewer frame is presented.
void poll_input();
