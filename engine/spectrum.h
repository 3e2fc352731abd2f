// spectrum.h - the viewer's spectrum bars (spectrum_bar_count): they leap up when the background
// module's channels strike notes and sink back two rows a frame. Bar tops live in
// state.spectrum_bars (screen rows, smaller is taller); the bars paint into state.frame_buffer.
// Main thread only.
#pragma once

// Feeds the notes now heard, then draws. Called once per viewer and wipe frame, after the page
// text and before the ticker, while the music is on.
void update_spectrum();

// Lifts the bars of the notes heard on channels 0..module_channels-1: a note above
// lowest_bar_note lifts bar note - lowest_bar_note by 4 rows and its neighbours by 3, where both
// neighbours are bars; anything else lifts nothing.
void spectrum_feed_notes();

// Clamps every top to bar_reach rows above spectrum_baseline at most, lets it fall 2 rows while at
// or above the baseline and paints the bar from its top down to the baseline (the skin's
// spectrum_drop rows lower) in the skin's gradient.
void spectrum_draw();

// Puts every bar at rest (on spectrum_baseline). Called once at start-up after spectrum_bars is
// sized.
void spectrum_reset();
