// spectrum.h - the viewer's 40 spectrum bars: they leap up when the background module's channels
// strike notes and sink back two rows a frame. Bar tops live in state.spectrum_bars (screen rows,
// smaller is taller); the bars paint into state.frame_buffer. Main thread only.
#pragma once

// Feeds the notes now heard, then draws. Called once per viewer and wipe frame, after the page
// text and before the ticker, while the music is on.
void update_spectrum();

// Lifts the bars of the notes heard on channels 0..module_channels-1: note 46..83 lifts bar
// note-45 by 4 rows and its neighbours by 3; anything else lifts nothing.
void spectrum_feed_notes();

// Clamps every top to row 131 at most, lets it fall 2 rows while at or above row 147 and paints
// the bar from its top down to row 147 (2 rows lower on skin 2) in the skin's gradient.
void spectrum_draw();

// Puts every bar at rest (row 147). Called once at start-up after spectrum_bars is sized.
void spectrum_reset();
