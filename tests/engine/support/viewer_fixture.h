// viewer_fixture.h - the viewer as it stands when the reader first sees it, built from fixture
// skins, font and pages, and one viewer frame driven through the scripted display.
#pragma once

#include "engine/state.h"

namespace viewer_fixture {

// Length of fixture page p (1..20): 40 + p lines, so every page has a scroll knob.
int page_length(int page);

// The character that fills line 0 of fixture page p.
char first_line_char(int page);

// Fresh state, fake display and sound, a test clock that only sleeps advance, fixture font,
// skins (rendered), layout, 20 pages, menus as at start (articles open, entry 11 selected and its
// page loaded; entries 18..20 disabled), ticker lines and spectrum bars at rest.
void install();

// Removes the test clock again (after each test).
void uninstall();

// The clock the fixture installed (seconds); tests may move it.
double& clock();

// One viewer frame, the one the viewer loop runs (run_viewer_frame).
void run_frame();

// The skin background pixel at (x, y) of the current skin.
Pixel background(int x, int y);

// The blend of (r, g, b) with weight alpha/256 over `under`.
Pixel blended(Pixel under, int alpha, int r, int g, int b);

}  // namespace viewer_fixture
