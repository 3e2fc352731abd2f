// big_font.cpp - the intro font: DejaVu Sans Condensed Bold, thickened, rasterised by FreeType and
// cut at half coverage into solid ink (the intro paints its own shadow, highlight and face over
// the shape, so only the shape matters). Capitals fill most of the cell on a shared baseline; the
// few signs that would not fit (brackets, the at sign) are drawn a little smaller.
#include "tools/pictures/big_font.h"

#include <cstdio>
#include <cstdlib>

#include "tools/pictures/glyphs.h"

namespace {

constexpr int pixel_height = 36;  // capitals about 26 pixels tall
constexpr int baseline_row = 28;  // first row below the capitals
constexpr int embolden = 96;      // 1/64 pixels: a heavy stroke reads well through the stamps

// A glyph fits when it leaves a free column on both sides (the intro's highlight and shadow
// stamps spread one pixel each way) and is no taller than the cell; one that reaches below the
// cell from the baseline (J, Q, the brackets) is lifted just enough.
bool fits(const GlyphImage& g) { return g.width <= big_font_cell - 2 && g.rows <= big_font_cell; }

int top_row(const GlyphImage& g) {
    const int from_baseline = baseline_row - g.top;
    return from_baseline + g.rows > big_font_cell ? big_font_cell - g.rows : from_baseline;
}

}  // namespace

IndexedPicture build_big_font(const std::string& font_path) {
    const int count = big_font_last - big_font_first + 1;
    IndexedPicture sheet(count * big_font_cell, big_font_cell);
    sheet.set_colour(big_font_ink_index, 255, 255, 255);
    FontFace face(font_path, pixel_height);
    for (int value = big_font_first + 1; value <= big_font_last; ++value) {
        // Too tall (the dollar): a smaller size; too wide (the W): narrowed, keeping its height
        // and stroke.
        GlyphImage g;
        bool placed = false;
        for (int size = pixel_height; size >= 16 && !placed; --size) {
            face.set_pixel_height(size);
            for (int percent = 100; percent >= 60 && !placed; percent -= 5) {
                face.set_width_percent(percent);
                g = face.render(static_cast<std::uint32_t>(value), embolden);
                placed = fits(g);
                if (g.rows > big_font_cell) break;
            }
        }
        if (!placed || g.width == 0) {
            std::fprintf(stderr, "big font glyph %d does not fit its cell\n", value);
            std::exit(1);
        }
        const int x0 = (value - big_font_first) * big_font_cell + (big_font_cell - g.width) / 2;
        const int y0 = top_row(g);
        for (int y = 0; y < g.rows; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (g.at(x, y) >= 128) sheet.at(x0 + x, y0 + y) = big_font_ink_index;
            }
        }
    }
    return sheet;
}
