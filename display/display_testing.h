// display_testing.h - test seams of the SDL display, for its own tests only. Headless video
// drivers offer one screen format; these let a test take the other paths.
#pragma once

#include <cstdint>

// The texture format the next display_open uses instead of the window's own (an SDL pixel
// format value; 0 goes back to the window's).
void display_testing_use_format(std::uint32_t sdl_pixel_format);

// While non-zero, every lock of the screen texture fails.
void display_testing_fail_locks(int fail);

// While non-null, 256 flags (one per virtual key, non-zero down) stand in for the keyboard that
// the display reads at the open and at a focus gain; null goes back to the real keyboard.
void display_testing_keyboard(const std::uint8_t* down);
