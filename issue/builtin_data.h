// builtin_data.h - where the built-in pictures, fonts, tunes and modules are for the engine.
#pragma once

// Points the state's built-in blocks (font sheet, skins, big font, tunes, modules) at the
// embedded bytes. First thing of the run; tests that use the real assets call it too.
void point_at_builtin_data();
