// page_view.h - the page on screen: unpacking a page of the store into the view and drawing
// the 33 visible rows (rules first, then the cells).
#pragma once

// Unpacks page 1..20 of the page store into the view, sets page_length from its "<END>" line and
// puts scroll_line and scroll_pixel to 0. Called at start-up (page 11) and on page changes.
void load_page(int page);

// Draws the rules of the 33 rows from first_line, offset by scroll_pixel. Each viewer and wipe frame.
void draw_page_rules(int first_line);

// Draws the cells of the 33 rows from first_line, offset by scroll_pixel. Each viewer and wipe
// frame, after draw_page_rules.
void draw_page_text(int first_line);
