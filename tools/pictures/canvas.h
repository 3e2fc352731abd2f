// canvas.h - a floating-point RGB painting surface for the skins, its brushes (fills, bevels,
// noise, antialiased text) and the reduction of a finished painting to 256 palette entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/glyphs.h"
#include "tools/pictures/picture.h"

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb rgb(float r, float g, float b) { return {r, g, b}; }
inline Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline float luminance(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// An inclusive rectangle: columns x0..x1, rows y0..y1.
struct Box {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    Box grown(int d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgb& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Rgb at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Mixes `colour` into one pixel with weight `alpha` (0..1); outside the canvas nothing happens.
    void blend(int x, int y, Rgb colour, float alpha) {
        if (inside(x, y) && alpha > 0) at(x, y) = mix(at(x, y), colour, alpha > 1 ? 1 : alpha);
    }
    void fill(const Box& box, Rgb colour, float alpha = 1);
    // Raised (light top-left, dark bottom-right) or, with the colours swapped, sunken edges.
    void bevel(const Box& box, Rgb light, Rgb dark, int thickness, float alpha = 1);
    void outline(const Box& box, Rgb colour, float alpha = 1);
    // Vertical gradient from `top` to `bottom` over the box.
    void gradient(const Box& box, Rgb top, Rgb bottom, float alpha = 1);
    // A shaded round head of a screw or rivet.
    void rivet(int cx, int cy, float radius, Rgb base);
    // Text from an antialiased face; `x`, `baseline` is the pen position. Returns the advance.
    int text(const FontFace& face, const std::string& s, int x, int baseline, Rgb colour,
             float alpha = 1);
    // Text with a one-pixel dark shadow below right and a light edge above left.
    void embossed_text(const FontFace& face, const std::string& s, int x, int baseline,
                       Rgb face_colour, Rgb light, Rgb dark);

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

// Smooth value noise in 0..1, the same for the same arguments on every run; `seed` picks a field.
float value_noise(float x, float y, std::uint32_t seed);
// Several octaves of value noise, 0..1.
float fractal_noise(float x, float y, int octaves, std::uint32_t seed);
// A hash of two integers into 0..1.
float hash01(int x, int y, std::uint32_t seed);

// A colour that must come out exactly: the pixels of its region are given its palette entry.
struct FixedRegion {
    Box box;
    std::uint8_t r, g, b;
    int corner_radius = 0;  // rounds the two lower corners by this many pixels
    bool covers(int x, int y) const;
};

// Reduces the painting to an indexed picture: palette entry 0 black, then one entry per distinct
// fixed colour, the rest chosen by median cut over the other pixels, each mapped to its nearest
// entry among those.
IndexedPicture reduce_to_palette(const Canvas& canvas, const std::vector<FixedRegion>& fixed);
