// canvas.cpp - the skin painter's brushes and its palette reduction.
#include "tools/pictures/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Box edges are inclusive here and in the other brushes: x1 and y1 are painted too.
void Canvas::fill(const Box& box, Rgb colour, float alpha) {
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) blend(x, y, colour, alpha);
    }
}

void Canvas::bevel(const Box& box, Rgb light, Rgb dark, int thickness, float alpha) {
    for (int t = 0; t < thickness; ++t) {
        // Each pass draws a ring one pixel further in than the last.
        const Box b = box.grown(-t);
        for (int x = b.x0; x <= b.x1; ++x) {
            blend(x, b.y0, light, alpha);
            blend(x, b.y1, dark, alpha);
        }
        // The columns skip the first and last row, which the loop above has painted. Otherwise a
        // corner would be blended twice and show too strongly when alpha is below 1.
        for (int y = b.y0 + 1; y < b.y1; ++y) {
            blend(b.x0, y, light, alpha);
            blend(b.x1, y, dark, alpha);
        }
    }
}

void Canvas::outline(const Box& box, Rgb colour, float alpha) {
    bevel(box, colour, colour, 1, alpha);
}

void Canvas::gradient(const Box& box, Rgb top, Rgb bottom, float alpha) {
    for (int y = box.y0; y <= box.y1; ++y) {
        // The last row reaches exactly t = 1, so rows 10 to 14 give 0, 0.25, 0.5, 0.75 and 1. A
        // box of one row takes the top colour, which avoids dividing by zero.
        const float t = box.y1 > box.y0 ? float(y - box.y0) / float(box.y1 - box.y0) : 0.f;
        const Rgb c = mix(top, bottom, t);
        for (int x = box.x0; x <= box.x1; ++x) blend(x, y, c, alpha);
    }
}

// Scans a square around the centre and sorts pixels by their distance d from it: up to radius is
// dome, a little beyond is shadow.
void Canvas::rivet(int cx, int cy, float radius, Rgb base) {
    const int r = static_cast<int>(std::ceil(radius)) + 1;
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            const float dx = float(x - cx), dy = float(y - cy);
            const float d = std::sqrt(dx * dx + dy * dy);
            // Dark ring of shadow, then the dome lit from the upper left.
            if (d <= radius + 1.2f && d > radius) {
                // The shadow lands one pixel right and down, a spot the scan reaches later. Dome
                // pixels therefore paint over it, and it remains mainly at the lower right.
                blend(x + 1, y + 1, rgb(0, 0, 0), 0.5f * (radius + 1.2f - d));
            }
            if (d > radius) continue;
            // The centre gets 0.55. Towards the upper left dx + dy is negative and the light rises
            // to 1; at the lower right rim it falls to 0.
            const float light = std::clamp(0.55f - (dx + dy) / (2.4f * radius), 0.f, 1.f);
            const Rgb c = mix(scale(base, 0.45f), mix(base, rgb(255, 250, 240), 0.6f), light);
            // Opacity drops to one half at the rim, which softens the edge.
            blend(x, y, c, std::clamp(radius - d + 0.5f, 0.f, 1.f));
        }
    }
}

// Draws one glyph per byte, with the glyph's coverage scaling alpha, and returns the total advance
// in pixels so a caller can place what follows. The unsigned loop variable keeps bytes above 127
// from turning negative.
int Canvas::text(const FontFace& face, const std::string& s, int x, int baseline, Rgb colour,
                 float alpha) {
    const int start = x;
    for (unsigned char ch : s) {
        const GlyphImage g = face.render(ch);
        for (int y = 0; y < g.rows; ++y) {
            for (int i = 0; i < g.width; ++i) {
                blend(x + g.left + i, baseline - g.top + y, colour,
                      alpha * float(g.at(i, y)) / 255.f);
            }
        }
        x += g.advance;
    }
    return x - start;
}

void Canvas::embossed_text(const FontFace& face, const std::string& s, int x, int baseline,
                           Rgb face_colour, Rgb light, Rgb dark) {
    // The order matters: the face goes last and covers the two offset copies, leaving dark at the
    // lower right and light at the upper left.
    text(face, s, x + 1, baseline + 1, dark, 0.85f);
    text(face, s, x - 1, baseline - 1, light, 0.5f);
    text(face, s, x, baseline, face_colour);
}

// The same x, y and seed give the same value, so painting is repeatable. The arithmetic is
// unsigned because it is meant to wrap. The 24 bits kept fit a float exactly, and the result runs
// from 0 to 1 inclusive.
float hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float value_noise(float x, float y, std::uint32_t seed) {
    // floor, not a plain cast, keeps the cells even below zero: x = -0.25 lies in cell -1 with
    // fraction 0.75.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    // This curve is flat at both ends, so no creases show along cell borders; a fraction of 0.25
    // becomes about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hash01(xi, yi, seed), b = hash01(xi + 1, yi, seed);
    const float c = hash01(xi, yi + 1, seed), d = hash01(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Each octave has about twice the detail and half the weight of the one before, with its own seed.
// At least one octave is needed, since the sum is divided by the total weight.
float fractal_noise(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * value_noise(x, y, seed + static_cast<std::uint32_t>(o) * 101u);
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that brings the result back to
    // 0..1.
    return sum / total;
}

bool FixedRegion::covers(int x, int y) const {
    if (!box.contains(x, y)) return false;
    const int r = corner_radius;
    // Only the lower corners are rounded, so rows above the last r need no further test.
    if (r <= 0 || y <= box.y1 - r) return true;
    // Lower corners: inside the quarter circle of radius r centred r pixels in from both edges.
    int cx = x;
    if (x < box.x0 + r) cx = box.x0 + r;
    if (x > box.x1 - r) cx = box.x1 - r;
    const int dx = x - cx, dy = y - (box.y1 - r);
    // Between the corners dx is 0 and the test passes. With r = 4, x0 = 0 and y1 = 20, pixel (0,
    // 20) gives 16 + 16 > 16 and is outside, while (1, 18) gives 9 + 4 and is inside.
    return dx * dx + dy * dy <= r * r;
}

namespace {

using Colour = std::array<int, 3>;

Colour to_bytes(Rgb c) {
    auto channel = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Median cut: split the box with the widest channel range at its median until `count` boxes.
std::vector<Colour> median_cut(std::vector<Colour> colours, int count) {
    // A box is a half-open range of the colours array, which is this function's own copy because
    // splitting reorders it. Repeated colours stay in, so common ones weigh more.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> boxes = {{0, colours.size()}};
    // Returns the widest channel range and stores which channel has it; on a tie the earlier
    // channel wins.
    auto spread = [&](const Range& r, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = r.begin; i < r.end; ++i) {
                lo = std::min(lo, colours[i][c]), hi = std::max(hi, colours[i][c]);
            }
            if (hi - lo > best) best = hi - lo, channel = c;
        }
        return best;
    };
    while (static_cast<int>(boxes.size()) < count) {
        // Split the box whose spread weighted by its size is largest.
        size_t pick = 0;
        std::int64_t best = -1;
        int pick_channel = 0;
        for (size_t k = 0; k < boxes.size(); ++k) {
            int channel = 0;
            const int s = spread(boxes[k], channel);
            // The square root tempers the pixel count: spread 40 over 100 pixels scores 400,
            // spread 10 over 10,000 scores 1000. A box of a single colour gets -1 and is never
            // picked.
            const std::int64_t score =
                s == 0 ? -1
                       : std::int64_t(s) *
                             std::int64_t(std::sqrt(double(boxes[k].end - boxes[k].begin)));
            if (score > best) best = score, pick = k, pick_channel = channel;
        }
        if (best < 0) break;  // every box holds one colour
        Range r = boxes[pick];
        // A picked box holds at least two pixels, so neither half is empty: five split into two
        // and three.
        const size_t mid = r.begin + (r.end - r.begin) / 2;
        // Only the median has to be in place, with smaller or equal values before it, so a full
        // sort is not needed.
        std::nth_element(
            colours.begin() + std::int64_t(r.begin), colours.begin() + std::int64_t(mid),
            colours.begin() + std::int64_t(r.end),
            [&](const Colour& a, const Colour& b) { return a[pick_channel] < b[pick_channel]; });
        boxes[pick] = {r.begin, mid};
        boxes.push_back({mid, r.end});
    }
    std::vector<Colour> palette;
    for (const Range& r : boxes) {
        std::int64_t sum[3] = {0, 0, 0};
        for (size_t i = r.begin; i < r.end; ++i) {
            for (int c = 0; c < 3; ++c) sum[c] += colours[i][c];
        }
        const std::int64_t n = std::int64_t(r.end - r.begin);
        // Adding n / 2 rounds the mean to nearest: 10 and 11 give 11.
        palette.push_back(
            {int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n)});
    }
    return palette;
}

}  // namespace

IndexedPicture reduce_to_palette(const Canvas& canvas, const std::vector<FixedRegion>& fixed) {
    IndexedPicture picture(canvas.width(), canvas.height());
    // Entry 0 is black whether or not a region asks for it.
    std::vector<Colour> entries = {{0, 0, 0}};
    std::vector<int> fixed_index;
    for (const FixedRegion& f : fixed) {
        const Colour c = {f.r, f.g, f.b};
        auto it = std::find(entries.begin(), entries.end(), c);
        // When the colour is new, this is the index the push below will give it. Regions of equal
        // colour share one entry.
        fixed_index.push_back(int(it - entries.begin()));
        if (it == entries.end()) entries.push_back(c);
    }
    std::vector<int> owner(static_cast<size_t>(canvas.width()) * canvas.height(), -1);
    std::vector<Colour> free_colours;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const size_t n = static_cast<size_t>(y) * canvas.width() + x;
            // Where regions overlap, the first in the list wins.
            for (size_t k = 0; k < fixed.size() && owner[n] < 0; ++k) {
                if (fixed[k].covers(x, y)) owner[n] = fixed_index[k];
            }
            if (owner[n] < 0) free_colours.push_back(to_bytes(canvas.at(x, y)));
        }
    }
    const size_t first_free = entries.size();
    // The free colours share what the fixed ones leave of the 256 entries.
    for (const Colour& c : median_cut(free_colours, 256 - int(entries.size()))) {
        entries.push_back(c);
    }
    // With 256 entries already fixed, median_cut still returns one box, which makes 257. Indexes
    // must fit a byte, so the run stops.
    if (entries.size() > 256) {
        std::fprintf(stderr, "palette overflow\n");
        std::exit(1);
    }
    for (size_t k = 0; k < entries.size(); ++k) {
        picture.set_colour(int(k), entries[k][0], entries[k][1], entries[k][2]);
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const size_t n = static_cast<size_t>(y) * canvas.width() + x;
            if (owner[n] >= 0) {
                picture.at(x, y) = static_cast<std::uint8_t>(owner[n]);
                continue;
            }
            // Free pixels never take a fixed entry, so the fixed regions stay exactly where
            // they are even where the painting around them is nearly black.
            const Colour c = to_bytes(canvas.at(x, y));
            int best = int(first_free), best_d = 1 << 30;
            for (size_t k = first_free; k < entries.size(); ++k) {
                const int dr = c[0] - entries[k][0], dg = c[1] - entries[k][1],
                          db = c[2] - entries[k][2];
                // Green differences count most and blue least: 10 steps cost 400 in green, 300 in
                // red and 200 in blue. The largest possible sum, 9 * 255 * 255, stays far below
                // the starting 1 << 30.
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < best_d) best_d = d, best = int(k);
            }
            picture.at(x, y) = static_cast<std::uint8_t>(best);
        }
    }
    return picture;
}
