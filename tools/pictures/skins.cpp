// skins.cpp - Grunge: rusted, scratched steel plates with riveted panels and stamped buttons, in
// the warm browns that the gold spectrum and the orange button highlight belong to. Carbon: a
// woven carbon-fibre board with glossy dark buttons, blue rims and a chrome title banner, for the
// blue highlights. Both are painted in floating point and reduced to 256 colours; the menu box,
// the text area and the scroll channel are given their exact colours in that reduction.
#include "tools/pictures/skins.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/screen_layout.h"
#include "engine/ui_data_stream.h"
#include "tools/pictures/canvas.h"

namespace {

// ---- shared layout ------------------------------------------------------------------------------

const char* const labels[button_total + 1] = {"",        "QUIT",    "CHARTS",       "ARTICLES",
                                              "RULES",   "HELP",    "MUSIC ON/OFF", "MUSIC 1",
                                              "MUSIC 2", "MUSIC 3", "MUSIC 4"};

// The scroll channel: the knob's columns, and two rows beyond its travel at either end.
constexpr int channel_top = knob_top - 2;
constexpr int channel_bottom = knob_top + knob_travel + knob_height + 2;

Box scroll_channel(int skin) {
    const SkinLayout& layout = skin_layout(skin);
    return {layout.knob_x, channel_top, layout.knob_x + layout.knob_width, channel_bottom};
}

struct SkinRegions {
    Box menu, text, channel;
};

const SkinRegions grunge_regions = {{144, 39, 651, 147}, {19, 192, 770, 570}, scroll_channel(1)};
const SkinRegions carbon_regions = {{145, 36, 652, 148}, {21, 193, 770, 571}, scroll_channel(2)};
constexpr int carbon_menu_corner = 10;

// The plain regions the engine draws into, in their exact colours.
std::vector<FixedRegion> skin_fixed_regions(int skin) {
    if (skin == 1) {
        return {{grunge_regions.menu, 0, 0, 0},
                {grunge_regions.text, 0, 0, 0},
                {grunge_regions.channel, 14, 11, 8}};
    }
    return {{carbon_regions.menu, 4, 2, 4, carbon_menu_corner},
            {carbon_regions.text, 4, 2, 4},
            {carbon_regions.channel, 6, 8, 14}};
}

// One button's rectangle (inclusive) for skin 1 or 2 and button 1..10.
Box skin_button_box(int skin, int button) {
    const int at = ui_data_button_at(skin, button);
    const int x = ui_data_stream[at], y = ui_data_stream[at + 1];
    return {x, y, x + ui_data_stream[at + 2], y + ui_data_stream[at + 3]};
}

// Text centred in a box: returns the pen x for `s`, and the baseline that centres capitals.
int centred_x(const FontFace& face, const std::string& s, const Box& box) {
    return box.x0 + (box.width() - text_width(face, s)) / 2;
}

int capital_height(const FontFace& face) { return face.render('H').top; }

int centred_baseline(const FontFace& face, const Box& box) {
    return box.y0 + (box.height() + capital_height(face)) / 2;
}

// The largest size (down to `smallest`) at which `s` fits `room` pixels across.
void fit_size(FontFace& face, const std::string& s, int room, int largest, int smallest) {
    for (int size = largest; size >= smallest; --size) {
        face.set_pixel_height(size);
        if (text_width(face, s) <= room) return;
    }
}

// ---- Grunge -------------------------------------------------------------------------------------

Rgb grunge_metal(int x, int y, std::uint32_t seed, float brightness) {
    const float fx = float(x), fy = float(y);
    const float broad = fractal_noise(fx / 70.f, fy / 70.f, 4, seed);
    Rgb c = mix(rgb(40, 37, 32), rgb(92, 84, 70), broad);
    // Fine grain and a faint horizontal brushing.
    const float grain = hash01(x, y, seed + 7) - 0.5f;
    const float brush = value_noise(fx / 9.f, fy * 1.3f, seed + 11) - 0.5f;
    c = mix(c, rgb(0, 0, 0), std::max(0.f, -grain) * 0.18f);
    c = mix(c, rgb(160, 150, 130), std::max(0.f, grain) * 0.10f + std::max(0.f, brush) * 0.10f);
    // Rust blotches and darker pits inside them.
    const float rust = fractal_noise(fx / 38.f + 13.f, fy / 38.f, 5, seed + 23);
    if (rust > 0.56f) {
        const float t = std::min(1.f, (rust - 0.56f) * 5.f);
        c = mix(c, rgb(112, 56, 22), t * 0.75f);
        if (hash01(x, y, seed + 29) > 0.93f) c = mix(c, rgb(50, 22, 10), t);
    }
    // Grime running down from the top of each plate.
    const float drip = value_noise(fx / 4.f, fy / 90.f, seed + 31);
    if (drip > 0.7f) c = mix(c, rgb(20, 16, 12), (drip - 0.7f) * 1.4f);
    return scale(c, brightness);
}

void grunge_texture(Canvas& canvas, const Box& box, std::uint32_t seed, float brightness) {
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            canvas.at(x, y) = grunge_metal(x, y, seed, brightness);
        }
    }
}

// Long thin scratches, light on one side and dark on the other.
void grunge_scratches(Canvas& canvas, const Box& box, int count, std::uint32_t seed) {
    for (int k = 0; k < count; ++k) {
        const float x0 = float(box.x0) + hash01(k, 1, seed) * float(box.width());
        const float y0 = float(box.y0) + hash01(k, 2, seed) * float(box.height());
        const float angle =
            (hash01(k, 3, seed) - 0.5f) * 1.2f + (hash01(k, 6, seed) > 0.5f ? 0.f : 1.5708f);
        const float length = 8.f + hash01(k, 4, seed) * 50.f;
        const float strength = 0.15f + hash01(k, 5, seed) * 0.25f;
        for (float t = 0; t < length; t += 0.5f) {
            const int x = int(x0 + std::cos(angle) * t), y = int(y0 + std::sin(angle) * t);
            if (!box.contains(x, y) || !box.contains(x + 1, y + 1)) continue;
            const float fade = std::sin(3.14159f * t / length);
            canvas.blend(x, y, rgb(190, 180, 160), strength * fade);
            canvas.blend(x + 1, y + 1, rgb(10, 8, 6), strength * fade * 0.7f);
        }
    }
}

// A rust stain running down from (x, y): widest and strongest at the top, ragged at its edges.
void rust_streak(Canvas& canvas, int x, int y, int length, std::uint32_t seed) {
    for (int dy = 0; dy < length; ++dy) {
        const float fade = 1.f - float(dy) / float(length);
        const float half_width = 1.f + 1.5f * fade;
        for (int dx = -3; dx <= 3; ++dx) {
            const float edge = std::clamp(half_width - std::abs(float(dx)) + 0.5f, 0.f, 1.f);
            const float ragged =
                0.5f + 0.5f * value_noise(float(x + dx) / 1.5f, float(y + dy) / 3.f, seed);
            canvas.blend(x + dx, y + dy, rgb(104, 50, 20), 0.55f * fade * edge * ragged);
        }
    }
}

// A raised steel plate with a drop shadow, bevelled edges and a rivet in each corner.
// `rivet_inset`: how far in from the corners the rivets sit; 0 for none.
void grunge_plate(Canvas& canvas, const Box& box, std::uint32_t seed, int rivet_inset) {
    for (int d = 1; d <= 4; ++d) {
        canvas.outline({box.x0 + d, box.y0 + d, box.x1 + d, box.y1 + d}, rgb(0, 0, 0), 0.22f);
    }
    grunge_texture(canvas, box, seed, 1.18f);
    grunge_scratches(canvas, box, box.width() * box.height() / 900, seed + 3);
    canvas.bevel(box, rgb(200, 188, 165), rgb(18, 15, 12), 1, 0.85f);
    canvas.bevel(box.grown(-1), rgb(150, 140, 120), rgb(35, 30, 25), 1, 0.5f);
    if (rivet_inset == 0) return;
    const int inset = rivet_inset;
    for (int cx : {box.x0 + inset, box.x1 - inset}) {
        for (int cy : {box.y0 + inset, box.y1 - inset}) {
            // Rust has run down from the upper rivets.
            if (cy == box.y0 + inset) {
                rust_streak(canvas, cx, cy + 2, std::min(40, box.height() / 3), seed + cx);
            }
            canvas.rivet(cx, cy, 2.6f, rgb(150, 138, 118));
        }
    }
}

// A black well in a plate: a sunken rim around `inner` (which keeps whatever is painted there),
// ending in a thin worn edge so the well's border stays crisp against the black.
void grunge_well(Canvas& canvas, const Box& inner, int rim) {
    const Box outer = inner.grown(rim);
    for (int y = outer.y0; y <= outer.y1; ++y) {
        for (int x = outer.x0; x <= outer.x1; ++x) {
            if (inner.contains(x, y)) continue;
            const int d = std::min({x - outer.x0, outer.x1 - x, y - outer.y0, outer.y1 - y});
            canvas.at(x, y) =
                mix(canvas.at(x, y), rgb(8, 7, 6), 0.35f + 0.5f * float(d) / float(rim));
        }
    }
    canvas.bevel(outer, rgb(20, 17, 14), rgb(170, 158, 135), 1, 0.8f);  // sunken: dark top-left
    canvas.bevel(inner.grown(1), rgb(58, 52, 44), rgb(96, 88, 74), 1);
}

void grunge_button(Canvas& canvas, const Box& face, const FontFace& font, const std::string& label,
                   std::uint32_t seed) {
    // The socket the button sits in, then the face: light steel, lit from above.
    canvas.fill(face.grown(2), rgb(10, 8, 7));
    canvas.bevel(face.grown(2), rgb(14, 12, 10), rgb(120, 110, 92), 1, 0.7f);
    for (int y = face.y0; y <= face.y1; ++y) {
        for (int x = face.x0; x <= face.x1; ++x) {
            const float t = float(y - face.y0) / float(face.height() - 1);
            Rgb c = mix(rgb(132, 124, 106), rgb(78, 72, 60), t);
            c = mix(c, grunge_metal(x, y, seed, 1.5f), 0.35f);
            canvas.at(x, y) = c;
        }
    }
    canvas.bevel(face, rgb(205, 195, 172), rgb(62, 56, 46), 1);
    canvas.bevel(face.grown(-1), rgb(160, 150, 130), rgb(90, 82, 68), 1, 0.5f);
    const int x = centred_x(font, label, face), baseline = centred_baseline(font, face);
    canvas.text(font, label, x + 1, baseline + 1, rgb(30, 24, 18), 0.9f);
    canvas.text(font, label, x, baseline, rgb(246, 236, 210));
}

}  // namespace

IndexedPicture build_grunge_skin(const std::string& label_font) {
    const SkinRegions& r = grunge_regions;
    Canvas canvas(skin_width, skin_height);
    grunge_texture(canvas, {0, 0, skin_width - 1, skin_height - 1}, 101, 0.8f);
    grunge_scratches(canvas, {0, 0, skin_width - 1, skin_height - 1}, 160, 102);
    for (int k = 0; k < 30; ++k) {
        rust_streak(canvas, int(hash01(k, 1, 103) * skin_width),
                    int(hash01(k, 2, 103) * skin_height), 20 + int(hash01(k, 3, 103) * 60),
                    104 + static_cast<std::uint32_t>(k));
    }

    // Plates: the two button columns, the menu frame, the text-area frame, the name plate.
    const Box left_plate = {3, 29, 134, 158}, right_plate = {661, 29, 796, 158};
    const Box menu_plate = r.menu.grown(9);
    const Box text_plate = {8, 183, 795, 588};
    grunge_plate(canvas, left_plate, 201, 6);
    grunge_plate(canvas, right_plate, 202, 6);
    grunge_plate(canvas, menu_plate, 203, 0);
    grunge_plate(canvas, text_plate, 204, 0);
    grunge_well(canvas, r.menu, 4);
    grunge_well(canvas, r.text, 4);
    grunge_well(canvas, r.channel, 2);

    // Stamped name plate between the menu and the page.
    FontFace font(label_font, 13);
    const Box name_plate = {296, 161, 503, 179};
    grunge_plate(canvas, name_plate, 205, 0);
    {
        FontFace title(label_font, 14);
        const std::string name = "MERIDOX  -  ISSUE 45";
        const int x = centred_x(title, name, name_plate),
                  baseline = centred_baseline(title, name_plate);
        canvas.embossed_text(title, name, x, baseline, rgb(200, 182, 140), rgb(240, 230, 205),
                             rgb(12, 10, 8));
    }
    // Hazard stripes either side of the name plate.
    for (const Box& band : {Box{150, 164, 286, 176}, Box{513, 164, 649, 176}}) {
        for (int y = band.y0; y <= band.y1; ++y) {
            for (int x = band.x0; x <= band.x1; ++x) {
                const bool stripe = ((x + y) / 7) % 2 == 0;
                const Rgb paint = stripe ? rgb(196, 150, 40) : rgb(24, 20, 16);
                const float wear = fractal_noise(float(x) / 6.f, float(y) / 6.f, 3, 301);
                canvas.at(x, y) = mix(canvas.at(x, y), paint, wear > 0.42f ? 0.85f : 0.25f);
            }
        }
        canvas.bevel(band, rgb(15, 12, 9), rgb(150, 140, 120), 1, 0.8f);
    }

    for (int button = 1; button <= button_total; ++button) {
        FontFace& f = font;
        const Box face = skin_button_box(1, button);
        fit_size(f, labels[button], face.width() - 8, 13, 9);
        grunge_button(canvas, face, f, labels[button], 400 + static_cast<std::uint32_t>(button));
    }
    return reduce_to_palette(canvas, skin_fixed_regions(1));
}

namespace {

// ---- Carbon -------------------------------------------------------------------------------------

// Twill-woven carbon fibre: 4-pixel tows crossing over and under, each lit across its width.
Rgb carbon_weave(int x, int y, float brightness) {
    const int tow = 4;
    const int u = x / tow, v = y / tow;
    const bool horizontal = ((u + v) / 2) % 2 == 0;  // twill: the over/under shifts diagonally
    const float across = float(horizontal ? y % tow : x % tow) + 0.5f;
    const float along = float(horizontal ? x % (2 * tow) : y % (2 * tow)) / float(2 * tow);
    const float profile = std::sin(3.14159f * across / float(tow));
    const float sheen = horizontal ? 0.9f : 0.6f;
    const float level =
        0.18f + 0.55f * profile * sheen * (0.85f + 0.15f * std::sin(6.2832f * along));
    Rgb c = mix(rgb(8, 9, 11), rgb(70, 74, 84), level);
    // A broad diagonal gloss across the board.
    const float gloss = 0.5f + 0.5f * std::sin((float(x) * 0.6f + float(y)) / 260.f);
    return scale(mix(c, rgb(96, 104, 122), 0.12f * gloss), brightness);
}

void carbon_board(Canvas& canvas, const Box& box, float brightness) {
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) canvas.at(x, y) = carbon_weave(x, y, brightness);
    }
}

// Distance-based rounded rectangle test (all four corners).
bool in_rounded(const Box& b, int x, int y, int radius) {
    if (!b.contains(x, y)) return false;
    const int cx = std::clamp(x, b.x0 + radius, b.x1 - radius);
    const int cy = std::clamp(y, b.y0 + radius, b.y1 - radius);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// A dark glossy panel with rounded corners and a thin blue rim.
void carbon_panel(Canvas& canvas, const Box& box, int radius) {
    for (int d = 1; d <= 5; ++d) {
        for (int y = box.y0; y <= box.y1 + d; ++y) {
            for (int x = box.x0; x <= box.x1 + d; ++x) {
                if (in_rounded(box.grown(0), x - d, y - d, radius) &&
                    !in_rounded(box, x, y, radius)) {
                    canvas.blend(x, y, rgb(0, 0, 0), 0.16f);
                }
            }
        }
    }
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            if (!in_rounded(box, x, y, radius)) continue;
            const float t = float(y - box.y0) / float(box.height());
            Rgb c = mix(carbon_weave(x, y, 0.55f), rgb(10, 12, 18), 0.35f + 0.25f * t);
            const bool rim = !in_rounded(box.grown(-1), x, y, std::max(0, radius - 1));
            const bool rim2 = !rim && !in_rounded(box.grown(-2), x, y, std::max(0, radius - 2));
            if (rim) c = mix(rgb(70, 110, 170), rgb(30, 50, 90), t);
            if (rim2) c = mix(c, rgb(0, 0, 0), 0.6f);
            canvas.at(x, y) = c;
        }
    }
}

void carbon_button(Canvas& canvas, const Box& face, const FontFace& font,
                   const std::string& label) {
    canvas.fill(face.grown(1), rgb(4, 5, 8));
    canvas.outline(face.grown(2), rgb(40, 60, 95), 0.6f);
    for (int y = face.y0; y <= face.y1; ++y) {
        const float t = float(y - face.y0) / float(std::max(1, face.height() - 1));
        Rgb c = mix(rgb(92, 100, 118), rgb(30, 34, 44), t);
        if (t < 0.45f) c = mix(c, rgb(220, 230, 250), 0.16f * (1 - t / 0.45f));  // gloss
        for (int x = face.x0; x <= face.x1; ++x) canvas.at(x, y) = c;
    }
    canvas.bevel(face, rgb(150, 190, 240), rgb(60, 90, 140), 1);
    const int x = centred_x(font, label, face), baseline = centred_baseline(font, face);
    canvas.text(font, label, x + 1, baseline + 1, rgb(5, 8, 14), 0.8f);
    canvas.text(font, label, x, baseline, rgb(236, 242, 255));
}

// Chrome lettering: a vertical ramp from sky to horizon, mirrored, as on polished metal.
void chrome_text(Canvas& canvas, const FontFace& face, const std::string& s, int x, int baseline) {
    const int top = baseline - capital_height(face);
    for (int d = 3; d >= 1; --d) canvas.text(face, s, x + d, baseline + d, rgb(0, 0, 0), 0.25f);
    canvas.text(face, s, x - 1, baseline, rgb(40, 90, 200), 0.9f);
    canvas.text(face, s, x + 1, baseline, rgb(40, 90, 200), 0.9f);
    canvas.text(face, s, x, baseline - 1, rgb(120, 180, 255), 0.9f);
    canvas.text(face, s, x, baseline + 1, rgb(20, 50, 120), 0.9f);
    Canvas mask(canvas.width(), canvas.height());
    mask.text(face, s, x, baseline, rgb(255, 255, 255));
    const int h = capital_height(face);
    for (int y = std::max(0, top - 4); y <= baseline + 6 && y < canvas.height(); ++y) {
        for (int px = 0; px < canvas.width(); ++px) {
            const float a = mask.at(px, y).r / 255.f;
            if (a <= 0) continue;
            const float t = float(y - top) / float(h);
            Rgb c = t < 0.5f ? mix(rgb(255, 255, 255), rgb(150, 175, 210), t * 2)
                             : mix(rgb(60, 70, 95), rgb(215, 225, 240), (t - 0.5f) * 2);
            canvas.blend(px, y, c, a);
        }
    }
}

}  // namespace

IndexedPicture build_carbon_skin(const std::string& label_font, const std::string& tiny_font) {
    const SkinRegions& r = carbon_regions;
    Canvas canvas(skin_width, skin_height);
    carbon_board(canvas, {0, 0, skin_width - 1, skin_height - 1}, 1.0f);

    // Title banner across the top.
    const Box banner = {0, 0, skin_width - 1, 31};
    for (int y = banner.y0; y <= banner.y1; ++y) {
        const float t = float(y) / float(banner.y1);
        Rgb c = mix(rgb(34, 48, 80), rgb(6, 9, 18), t);
        if (y < 14) c = mix(c, rgb(180, 200, 240), 0.10f * (1 - float(y) / 14.f));
        for (int x = 0; x < skin_width; ++x) {
            canvas.at(x, y) = mix(carbon_weave(x, y, 0.6f), c, 0.82f);
        }
    }
    for (int x = 0; x < skin_width; ++x) {
        const float glow = 0.55f + 0.45f * std::exp(-std::pow((float(x) - 400.f) / 260.f, 2.f));
        canvas.at(x, 31) = mix(canvas.at(x, 31), rgb(70, 150, 255), glow);
        canvas.blend(x, 32, rgb(40, 110, 230), 0.5f * glow);
        canvas.blend(x, 33, rgb(30, 80, 200), 0.22f * glow);
        canvas.at(x, 0) = mix(canvas.at(x, 0), rgb(120, 140, 180), 0.4f);
    }
    {
        FontFace title(label_font, 27);
        const std::string name = "MERIDOX";
        const int x = 400 - text_width(title, name) / 2;
        chrome_text(canvas, title, name, x, 26);
        FontFace small(label_font, 11);
        canvas.text(small, "ISSUE 45", 470 + 8, 25, rgb(120, 170, 240));
        const std::string left = "THE MONTHLY CHART";
        canvas.text(small, left, 330 - 8 - text_width(small, left), 25, rgb(120, 170, 240));
    }

    // Panels for the two button columns, the menu, the page.
    carbon_panel(canvas, {8, 40, 132, 155}, 8);
    carbon_panel(canvas, {664, 40, 790, 155}, 8);
    carbon_panel(canvas, {r.menu.x0 - 6, r.menu.y0 - 2, r.menu.x1 + 6, r.menu.y1 + 6}, 14);
    carbon_panel(canvas, {10, 185, 798, 590}, 10);
    // Sunken edges: a dark rim and a faint blue line around the menu box and the page.
    for (const Box& well : {r.text.grown(2), r.channel.grown(2)}) {
        canvas.bevel(well, rgb(0, 0, 0), rgb(60, 100, 160), 2, 0.8f);
        canvas.outline(well.grown(-1), rgb(26, 40, 70));
    }
    for (int y = r.menu.y0 - 1; y <= r.menu.y1 + 2; ++y) {
        for (int x = r.menu.x0 - 2; x <= r.menu.x1 + 2; ++x) {
            FixedRegion wide = {{r.menu.x0 - 2, r.menu.y0 - 2, r.menu.x1 + 2, r.menu.y1 + 2},
                                0,
                                0,
                                0,
                                carbon_menu_corner + 2};
            if (wide.covers(x, y)) {
                canvas.at(x, y) = mix(rgb(2, 2, 4), rgb(60, 100, 170),
                                      y > r.menu.y1 - carbon_menu_corner ? 0.7f : 0.45f);
            }
        }
    }

    // A strip of small print between the menu and the page.
    {
        FontFace small(label_font, 11);
        const std::string ascii = "THE CHART OF RELEASE GROUPS  -  ISSUE 45";
        const Box strip = {150, 162, 650, 178};
        canvas.fill({strip.x0, 169, strip.x1, 170}, rgb(40, 90, 180), 0.35f);
        const int w = text_width(small, ascii);
        canvas.fill({400 - w / 2 - 10, strip.y0, 400 + w / 2 + 10, strip.y1}, rgb(6, 8, 14), 0.9f);
        canvas.outline({400 - w / 2 - 10, strip.y0, 400 + w / 2 + 10, strip.y1}, rgb(60, 100, 170),
                       0.7f);
        canvas.text(small, ascii, 400 - w / 2, 174, rgb(140, 180, 235));
    }

    FontFace font(label_font, 12);
    FontFace tiny(tiny_font, 7);
    for (int button = 1; button <= button_total; ++button) {
        const Box face = skin_button_box(2, button);
        if (face.height() < 12) {
            carbon_button(canvas, face, tiny, labels[button]);
        } else {
            fit_size(font, labels[button], face.width() - 8, 12, 9);
            carbon_button(canvas, face, font, labels[button]);
        }
    }
    return reduce_to_palette(canvas, skin_fixed_regions(2));
}
