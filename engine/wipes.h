// wipes.h - the viewer picture without input, and the comb curtain that closes over the text
// area before a page change and opens after it. Each wipe presents 75 frames of its own.
#pragma once

// Draws one viewer picture: skin, button highlights, menu, page rules and text at scroll_line,
// spectrum bars while the music is on, ticker. No pointer, no scroll knob, no input.
// The wipes and each viewer frame (run_viewer_frame) call it.
void compose_view();

// Closes the curtain over the text area in 75 presented frames (reach 0, 10, ..., 740).
// Before a page load.
void wipe_out();

// Opens the curtain again in 75 presented frames (reach 747, 737, ..., 7). After a page load.
void wipe_in();
