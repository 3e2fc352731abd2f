// ui_data_stream.h - the built-in layout numbers: the pointer image (one code a pixel) then the
// button table (skin 1: x, y, width, height, active, glow per button; then skin 2: x, y, width,
// height per button). Read once, in order, by read_pointer_images and read_button_layout; the
// skin pictures are drawn from the same numbers.
#pragma once

#include <array>

inline constexpr int ui_data_count = 221;

// The numbers in reading order.
extern const std::array<int, ui_data_count> ui_data_stream;

// Where the button table starts (after the pointer codes).
inline constexpr int ui_data_buttons_start = 121;

// Where button `button` (counted from 1) of skin `skin` starts: x, y, width, height. Skin 1 gives
// six numbers a button (then active and glow), skin 2 four, after all of skin 1's.
constexpr int ui_data_button_at(int skin, int button) {
    return skin == 1 ? ui_data_buttons_start + 6 * (button - 1)
                     : ui_data_buttons_start + 60 + 4 * (button - 1);
}
