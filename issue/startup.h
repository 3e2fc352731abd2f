// startup.h - the set-up between filling the page store and the frame loops: every text and
// table of the engine gets its value, the arrays are sized, the engine's preparations run, and
// the display opens.
#pragma once

// The window title the display opens with.
inline constexpr const char* window_title = "CODED BY NIGHTLOOM :-)";

// Gives the texts their values: ticker lines with the song texts, scroller text, intro lines,
// menu title, menu labels with their enabled and selected flags.
void set_up_texts();

// Sizes the picture, font, pointer, button, spectrum and star arrays and runs the preparations
// (skins, font tables, pointer, button layout, spectrum, big font) around opening the display.
// Returns false when the display cannot be opened; nothing is prepared after that point then.
bool set_up_and_open_display();
