// glyphs.h - glyph images from the installed free fonts, through FreeType. Bitmap fonts come out
// exactly as drawn; outline fonts are rasterised by FreeType's fixed-point renderer, so the same
// font file gives the same pixels on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One rendered glyph: coverage 0..255 per pixel, placed relative to the pen and the baseline.
struct GlyphImage {
    int width = 0;
    int rows = 0;
    int left = 0;                        // pixels from the pen position to the first column
    int top = 0;                         // pixels from the baseline up to the first row
    int advance = 0;                     // pen advance in pixels
    std::vector<std::uint8_t> coverage;  // row-major, width * rows

    std::uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
        return coverage[static_cast<size_t>(y) * width + x];
    }
};

class FontFace {
public:
    // Opens the font file at the given pixel height (bitmap fonts: their own size).
    FontFace(const std::string& path, int pixel_height);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Changes the pixel height of an outline font.
    void set_pixel_height(int pixel_height);
    // Narrows (or widens) outline glyphs: `percent` of their natural width, 100 by default.
    void set_width_percent(int percent);
    bool has_glyph(std::uint32_t code_point) const;
    // Renders the glyph; an empty image when the font lacks it. `embolden` thickens an outline
    // by that many 1/64 pixels before it is rasterised.
    GlyphImage render(std::uint32_t code_point, int embolden = 0) const;
    int ascender() const;   // pixels above the baseline
    int descender() const;  // pixels below the baseline (positive)

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Pen advance for a string of ASCII text.
int text_width(const FontFace& face, const std::string& text);
