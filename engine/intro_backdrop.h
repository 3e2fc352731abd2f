// intro_backdrop.h - the layers under the intro's large text: the blue backdrop, seven pairs of
// swinging copper bars and a three-layer starfield, plus the two stripe flashes that play before
// the intro and at the change to the viewer. Everything writes whole Pixels straight into
// state.frame_buffer; the flashes run frame loops of their own and present through the display.
#pragma once

// Overwrites the whole frame: row 0 black, rows 1..50 blue 150 down to 3, the rows below black.
// Called after each intro frame is presented, so it is the next frame's background.
void draw_intro_backdrop();

// Draws the fourteen copper bars (seven upper, seven lower) for the current intro_time.
// Called first in each intro frame.
void draw_copper_bars();

// Top rows of the upper and lower bar of pair 1..7 for the current intro_time.
// Used by draw_copper_bars.
void copper_bar_rows(int pair, int& upper, int& lower);

// Draws one 32-row bar from row top down: blue step, 2 step .. 16 step, back down to 0; rows from
// frame_height on are skipped. draw_copper_bars does not call it: it fills each covered row once
// with the blue this bar would leave there.
void draw_copper_bar(int step, int top);

// Presents frames of 60 random-coloured 10-row stripes until half a second has passed (at least
// one frame). Called by the intro preparation and the change to the viewer.
void flash_wide_stripes();

// The same with 300 stripes of 2 rows.
void flash_thin_stripes();

// Places stars 1..star_count at random (x in [0, 800), y in [22, 492)); star_x and star_y must be
// sized. Called once before the opening flashes.
void stars_init();

// Draws every star at its position before this frame's move, then moves it right by its layer's
// speed times intro_dt and wraps it past column 800. Called each intro frame after the tables.
void stars_draw();
