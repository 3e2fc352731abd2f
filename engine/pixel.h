// pixel.h - how the engine packs a frame pixel and reads one entry of an R, G, B palette.
#pragma once

#include <cstddef>

#include "engine/state.h"

// The frame pixel of channels r, g, b (each 0..255): 0x00RRGGBB.
constexpr Pixel make_pixel(int r, int g, int b) {
    return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
}

// Entry `index` of a palette of R, G, B byte triples; black where the block is missing or ends
// before the entry's last byte, so a short palette never reads past its block.
inline Pixel palette_entry(const BuiltinBlock& palette, int index) {
    const std::size_t at = 3 * static_cast<std::size_t>(index);
    if (palette.data == nullptr || at + 2 >= palette.size) return 0;
    return make_pixel(palette.data[at], palette.data[at + 1], palette.data[at + 2]);
}
