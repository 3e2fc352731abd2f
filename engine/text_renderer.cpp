// text_renderer.cpp - alpha-blended rectangles, rule lines and glyphs from the font sheet.
//
// Every routine writes finished Pixels straight into state.frame_buffer. Colours come ready-made
// from colour_table, so drawing does no colour arithmetic; each glyph's pixels in a colour are
// looked up once and kept, so a frame's text is row copies. Writes are kept inside the frame
// as a last line of defence; callers already keep their drawing inside it, so for them
// this changes nothing.
#include "engine/text_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/intro_math.h"
#include "engine/pixel.h"
#include "engine/screen_layout.h"
#include "engine/state.h"

// ---- internal -----------------------------------------------------------------------------------

namespace {

constexpr int glyph_width = 9;
constexpr int glyph_height = 12;
constexpr int font2_base_row = 14;

// The animated rule's colours depend only on anim_time + k, so every style-8 rule of a frame
// (page rules and menu panel alike) shares one computation of the 3 sines per column.
struct WaveColumns {
    double time = 0.0;
    bool valid = false;
    std::vector<Pixel> bright;  // centre row colour for k = 0, 1, ...
    std::vector<Pixel> dark;    // edge row colour for k = 0, 1, ...
};
WaveColumns wave;

// A channel value of the wave: v rounded to nearest, a half to the even neighbour.
int round_even(long double v) { return static_cast<int>(round_to_nearest_even(v)); }

// The three channel angles of column k, in extended precision on double constants as the rest
// of the engine computes.
std::array<long double, 3> wave_angles(double time, int k) {
    const long double t = static_cast<long double>(time) + k;
    return {0.01 * t, 0.012 * t + 0.96, 0.013 * t + 2.47};
}

// How far each channel's angle moves from one column to the next.
constexpr double wave_steps[3] = {0.01, 0.012, 0.013};

// One column computed directly from its three sines: the definition of the wave's colours.
void exact_wave_column(double time, int k, Pixel& bright, Pixel& dark) {
    const std::array<long double, 3> a = wave_angles(time, k);
    const long double sr = extended_sine(a[0]);
    const long double sg = extended_sine(a[1]);
    const long double sb = extended_sine(a[2]);
    bright = make_pixel(round_even(sr * 124 + 125), round_even(sg * 124 + 125),
                        round_even(sb * 124 + 125));
    dark = make_pixel(round_even(sr * 64 + 65), round_even(sg * 64 + 65), round_even(sb * 64 + 65));
}

// The fast way walks the sines along the columns by rotation (angle addition) in doubles and
// takes its rounded channels only where they cannot differ from the direct ones: the walk
// strays from the exact sines by far less than 1e-9 of a channel step, so any value further
// than wave_margin from a half rounds the same; nearer ones get the direct column. Restarting
// from the exact sine and cosine every wave_restart columns keeps the stray small, and clocks
// beyond wave_fast_limit (about 99 days of viewing) take the direct way throughout.
constexpr double wave_margin = 1e-6;
constexpr int wave_restart = 128;
constexpr double wave_fast_limit = 0x1p31;
constexpr long double half_pi = 1.570796326794896619231321691639751442L;

// v (at least 0) rounded to nearest, or false when it lies too near a half to decide here.
bool round_clear(double v, int& rounded) {
    const double fraction = v - static_cast<double>(static_cast<int>(v));
    if (std::fabs(fraction - 0.5) < wave_margin) return false;
    rounded = static_cast<int>(v + 0.5);
    return true;
}

// Rounded channels of one sine, or false when either is too near a half.
bool wave_channels(double s, int& bright, int& dark) {
    return round_clear(s * 124 + 125, bright) && round_clear(s * 64 + 65, dark);
}

// Appends the columns first..last of the wave at time to the table.
void extend_wave_fast(double time, int first, int last) {
    struct Rotation {
        double sin_step, cos_step;
    };
    static const std::array<Rotation, 3> rotations = [] {
        std::array<Rotation, 3> r{};
        for (int c = 0; c < 3; ++c) {
            const long double step = wave_steps[c];
            r[c] = {static_cast<double>(sinl(step)), static_cast<double>(cosl(step))};
        }
        return r;
    }();
    double s[3] = {}, co[3] = {};
    for (int k = first; k <= last; ++k) {
        if ((k - first) % wave_restart == 0) {
            const std::array<long double, 3> a = wave_angles(time, k);
            for (int c = 0; c < 3; ++c) {
                s[c] = static_cast<double>(extended_sine(a[c]));
                // cos a = sin(a + pi/2); rounding the sum is far inside the walk's margin.
                co[c] = static_cast<double>(extended_sine(a[c] + half_pi));
            }
        } else {
            for (int c = 0; c < 3; ++c) {
                const double next_s = s[c] * rotations[c].cos_step + co[c] * rotations[c].sin_step;
                co[c] = co[c] * rotations[c].cos_step - s[c] * rotations[c].sin_step;
                s[c] = next_s;
            }
        }
        int br = 0, bg = 0, bb = 0, dr = 0, dg = 0, db = 0;
        if (wave_channels(s[0], br, dr) && wave_channels(s[1], bg, dg) &&
            wave_channels(s[2], bb, db)) {
            wave.bright.push_back(make_pixel(br, bg, bb));
            wave.dark.push_back(make_pixel(dr, dg, db));
        } else {
            Pixel bright = 0, dark = 0;
            exact_wave_column(time, k, bright, dark);
            wave.bright.push_back(bright);
            wave.dark.push_back(dark);
        }
    }
}

// Makes wave hold the columns 0..count for the current anim_time.
void prepare_wave(int count) {
    const double time = state.anim_time;
    if (!wave.valid || wave.time != time) {
        wave.bright.clear();
        wave.dark.clear();
        wave.time = time;
        wave.valid = true;
    }
    const int first = static_cast<int>(wave.bright.size());
    if (first > count) return;
    if (std::fabs(time) <= wave_fast_limit) {
        extend_wave_fast(time, first, count);
        return;
    }
    for (int k = first; k <= count; ++k) {
        Pixel bright = 0, dark = 0;
        exact_wave_column(time, k, bright, dark);
        wave.bright.push_back(bright);
        wave.dark.push_back(dark);
    }
}

void draw_wave_rule(int row, int x, int count) {
    // Columns past the frame's right edge are not drawn, so they are not computed either.
    count = static_cast<int>(std::min<long long>(count, frame_width - 1LL - x));
    if (count < 0) return;
    prepare_wave(count);
    for (int dy = -1; dy <= 1; ++dy) {
        const int y = row + dy;
        if (y < 0 || y >= frame_height) continue;
        const std::vector<Pixel>& colours = dy == 0 ? wave.bright : wave.dark;
        Pixel* dst = state.frame_buffer.data() + y * frame_width;
        for (int k = std::max(0, -x); k <= count && x + k < frame_width; ++k) {
            dst[x + k] = colours[k];
        }
    }
}

// The sheet row of glyph row 0 for a font, or -1 for a font that does not exist.
int font_base_row(int font) {
    if (font == 1) return 0;
    if (font == 2) return font2_base_row;
    return -1;
}

// Four pixels, or four sheet indices, handled as one value; the compiler maps them onto the
// machine's vector registers where it has them.
typedef Pixel PixelQuad __attribute__((vector_size(16)));
typedef std::int32_t IndexQuad __attribute__((vector_size(16)));

template <typename Quad>
Quad load_quad(const void* from) {
    Quad q;
    std::memcpy(&q, from, sizeof q);
    return q;
}

void store_quad(Pixel* to, PixelQuad q) { std::memcpy(to, &q, sizeof q); }

// A drawable glyph: its sheet indices (row i at sheet + i * font_width), which tell ink from
// background, and its finished pixels in the colour asked for (row i at image + i * glyph_width).
struct Glyph {
    const int* sheet = nullptr;
    const Pixel* image = nullptr;
};

// The 256 pixels of one text colour in colour_table.
struct ColourColumn {
    const Pixel* colours;
    Pixel operator()(int v) const { return colours[static_cast<std::size_t>(v) & 0xFF]; }
};

ColourColumn colour_column(int colour) { return {state.colour_table[colour].data()}; }

// The glyph's pixels in the colour, looked up in colour_table the first time that glyph is
// drawn in that colour and kept in glyph_images from then on, so a frame copies finished rows.
const Pixel* glyph_image(const int* sheet, int font, int code, int colour) {
    constexpr std::size_t slots = 2 * 256 * (colour_count + 1);
    if (state.glyph_image_at.size() != slots) state.glyph_image_at.assign(slots, -1);
    const std::size_t slot =
        (static_cast<std::size_t>(font - 1) * 256 + code) * (colour_count + 1) + colour;
    std::int32_t& at = state.glyph_image_at[slot];
    if (at < 0) {
        at = static_cast<std::int32_t>(state.glyph_images.size());
        const ColourColumn lut = colour_column(colour);
        for (int i = 0; i < glyph_height; ++i) {
            for (int j = 0; j < glyph_width; ++j) {
                state.glyph_images.push_back(lut(sheet[i * state.font_width + j]));
            }
        }
    }
    return state.glyph_images.data() + at;
}

// The glyph of a routine whose own code test already passed, or no glyph when the tables are
// not built or the font or colour is not drawable.
Glyph find_glyph(int code, int font, int colour) {
    const int base = font_base_row(font);
    if (base < 0 || colour < 1 || colour > colour_count) return {};
    const int col0 = (code - 32) * glyph_width + 1;
    const std::size_t last =
        static_cast<std::size_t>(base + glyph_height - 1) * state.font_width + col0 + glyph_width;
    if (state.font_pixels.size() < last || state.colour_table.size() <= colour_count) return {};
    const int* sheet =
        state.font_pixels.data() + static_cast<std::ptrdiff_t>(base) * state.font_width + col0;
    return {sheet, glyph_image(sheet, font, code, colour)};
}

// The glyph of the clipped and the unlimited opaque routine, whose code test is on the first sheet
// column: 0 < col0 < font_width, that is codes 32..255.
Glyph sheet_glyph(std::string_view character, int font, int colour) {
    if (character.empty()) return {};
    const int code = static_cast<unsigned char>(character[0]);
    const int col0 = (code - 32) * glyph_width + 1;
    if (!(0 < col0 && col0 < state.font_width)) return {};
    return find_glyph(code, font, colour);
}

// Opaque cell: every pixel of the glyph rows row_min..row_max (frame rows), index 0 included.
void draw_opaque_rows(const Glyph& glyph, int x, int y, int row_min, int row_max) {
    const int first_i = std::max({0, row_min - y, -y});
    const int last_i = std::min({glyph_height - 1, row_max - y, frame_height - 1 - y});
    const int first_j = std::max(0, -x);
    const int last_j = std::min(glyph_width - 1, frame_width - 1 - x);
    Pixel* const frame = state.frame_buffer.data();
    for (int i = first_i; i <= last_i; ++i) {
        const Pixel* from = glyph.image + i * glyph_width;
        Pixel* dst = frame + (y + i) * frame_width + x;
        if (first_j == 0 && last_j == glyph_width - 1) {
            std::memcpy(dst, from, glyph_width * sizeof(Pixel));
        } else {
            for (int j = first_j; j <= last_j; ++j) dst[j] = from[j];
        }
    }
}

// One glyph row of all nine columns drawn transparently: where the sheet index is not 0 the
// glyph's pixel, elsewhere the frame's own.
void draw_ink_row(const int* sheet, const Pixel* image, Pixel* dst) {
    for (int j = 0; j < 8; j += 4) {
        const PixelQuad ink = reinterpret_cast<PixelQuad>(load_quad<IndexQuad>(sheet + j) != 0);
        store_quad(dst + j, (load_quad<PixelQuad>(image + j) & ink) |
                                (load_quad<PixelQuad>(dst + j) & ~ink));
    }
    if (sheet[8] != 0) dst[8] = image[8];
}

}  // namespace

// ---- drawing ------------------------------------------------------------------------------------

void blend_rect(int x, int y, int w, int h, int alpha, int r, int g, int b) {
    const int first_x = std::max(x, 0);
    const int last_x = std::min(x + w, frame_width - 1);
    const int first_y = std::max(y, 0);
    const int last_y = std::min(y + h, frame_height - 1);
    const int keep = 256 - alpha;
    // Every caller's alpha and colour: each channel's sum is at most 255 * 256, so it fits 16
    // bits, and the division of a sum that cannot be negative is a plain shift. Sixteen bytes
    // (four pixels) go at a time; the top byte is blended too and then cleared.
    const bool in_range =
        alpha >= 0 && alpha <= 256 && std::min({r, g, b}) >= 0 && std::max({r, g, b}) <= 255;
    typedef std::uint8_t Bytes __attribute__((vector_size(16)));
    typedef std::uint16_t Words __attribute__((vector_size(32)));
    const auto weight = static_cast<std::uint16_t>(keep);
    const auto ba = static_cast<std::uint16_t>(b * alpha);
    const auto ga = static_cast<std::uint16_t>(g * alpha);
    const auto ra = static_cast<std::uint16_t>(r * alpha);
    const Words added = {ba, ga, ra, 0, ba, ga, ra, 0, ba, ga, ra, 0, ba, ga, ra, 0};
    const Bytes colour_bytes = {255, 255, 255, 0, 255, 255, 255, 0,
                                255, 255, 255, 0, 255, 255, 255, 0};
    for (int row = first_y; row <= last_y; ++row) {
        Pixel* dst = state.frame_buffer.data() + row * frame_width;
        int col = first_x;
        if (in_range) {
            for (; col + 3 <= last_x; col += 4) {
                const Words old = __builtin_convertvector(load_quad<Bytes>(dst + col), Words);
                const Words sum = (old * weight + added) >> 8;
                const Bytes blended = __builtin_convertvector(sum, Bytes) & colour_bytes;
                std::memcpy(dst + col, &blended, sizeof blended);
            }
        }
        for (; col <= last_x; ++col) {
            const Pixel old = dst[col];
            const int red = (r * alpha + static_cast<int>((old >> 16) & 0xFF) * keep) / 256;
            const int green = (g * alpha + static_cast<int>((old >> 8) & 0xFF) * keep) / 256;
            const int blue = (b * alpha + static_cast<int>(old & 0xFF) * keep) / 256;
            dst[col] = make_pixel(red, green, blue);
        }
    }
}

void draw_rule(int row, int x, int count, int style) {
    // Centre and edge colours of the solid styles 1..7.
    static constexpr Pixel centre[8] = {0,        0xFFFFFF, 0xFF0000, 0x00FF00,
                                        0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    static constexpr Pixel edge[8] = {0,        0x888888, 0x880000, 0x008800,
                                      0x000088, 0x888800, 0x008888, 0x880088};
    if (style == 8) {
        if (count >= 0) draw_wave_rule(row, x, count);
        return;
    }
    if (style < 1 || style > 7) return;
    fill_row(row - 1, x, count, edge[style]);
    fill_row(row, x, count, centre[style]);
    fill_row(row + 1, x, count, edge[style]);
}

void draw_glyph_clipped(std::string_view character, int x, int y, int x_min, int x_max, int y_min,
                        int y_max, int font, int colour) {
    const Glyph glyph = sheet_glyph(character, font, colour);
    if (glyph.sheet == nullptr) return;
    const int first_i = std::max({0, y_min - y, -y});
    const int last_i = std::min({glyph_height - 1, y_max - y, frame_height - 1 - y});
    const int first_j = std::max({0, x_min - x, -x});
    const int last_j = std::min({glyph_width - 1, x_max - x, frame_width - 1 - x});
    const bool whole_rows = first_j == 0 && last_j == glyph_width - 1;
    const std::ptrdiff_t sheet_stride = state.font_width;
    Pixel* const frame = state.frame_buffer.data();
    for (int i = first_i; i <= last_i; ++i) {
        const int* row = glyph.sheet + i * sheet_stride;
        const Pixel* image = glyph.image + i * glyph_width;
        Pixel* dst = frame + (y + i) * frame_width + x;
        if (whole_rows) {
            draw_ink_row(row, image, dst);
            continue;
        }
        for (int j = first_j; j <= last_j; ++j) {
            if (row[j] != 0) dst[j] = image[j];
        }
    }
}

void draw_glyph_cell(std::string_view character, int x, int y, int font, int colour) {
    if (character.empty()) return;
    const int code = static_cast<unsigned char>(character[0]);
    // Unlike the other two routines the blank fails this test, so a blank cell paints nothing.
    if (!(0 < code - 32 && code - 32 < state.font_width)) return;
    const Glyph glyph = find_glyph(code, font, colour);
    if (glyph.sheet == nullptr) return;
    draw_opaque_rows(glyph, x, y, text_area_top, opaque_cell_bottom);
}

void draw_glyph_opaque(std::string_view character, int x, int y, int font, int colour) {
    const Glyph glyph = sheet_glyph(character, font, colour);
    if (glyph.sheet == nullptr) return;
    draw_opaque_rows(glyph, x, y, y, y + glyph_height - 1);
}

void draw_cell_clipped(std::string_view character, int x, int y, int x_min, int x_max, int y_min,
                       int y_max, int font, int colour) {
    draw_glyph_clipped(character, x, y, x_min, x_max, y_min, y_max, font, colour);
}

void draw_cell_opaque(std::string_view character, int x, int y, int font, int colour) {
    draw_glyph_cell(character, x, y, font, colour);
}

void draw_string_clipped(std::string_view text, int x, int y, int x_min, int x_max, int y_min,
                         int y_max, int font, int colour) {
    for (std::size_t p = 0; p < text.size(); ++p) {
        draw_glyph_clipped(text.substr(p, 1), x + glyph_width * static_cast<int>(p), y, x_min,
                           x_max, y_min, y_max, font, colour);
    }
}

void draw_string_opaque(std::string_view text, int x, int y, int font, int colour) {
    for (std::size_t p = 0; p < text.size(); ++p) {
        draw_glyph_opaque(text.substr(p, 1), x + glyph_width * static_cast<int>(p), y, font,
                          colour);
    }
}

// ---- tables -------------------------------------------------------------------------------------

void build_font_tables() {
    // A missing or short block leaves the rest of the sheet blank and the palette black, so
    // text simply does not show instead of reading past the block.
    const std::size_t sheet_size =
        static_cast<std::size_t>(state.font_width) * static_cast<std::size_t>(state.font_height);
    state.font_pixels.assign(sheet_size, 0);
    const std::size_t sheet_bytes = std::min(sheet_size, state.font_sheet.size);
    for (std::size_t i = 0; i < sheet_bytes && state.font_sheet.data != nullptr; ++i) {
        state.font_pixels[i] = state.font_sheet.data[i];
    }

    // 0.7 n and 0.3 n rounded to nearest with an exact half going down.
    auto seven_tenths = [](int n) { return (7 * n + 4) / 10; };
    auto three_tenths = [](int n) { return (3 * n + 4) / 10; };

    state.colour_table.assign(colour_count + 1, {});
    state.glyph_image_at.clear();  // the glyph images follow the tables
    state.glyph_images.clear();
    for (int v = 0; v < 256; ++v) {
        const Pixel entry = palette_entry(state.font_palette, v);
        for (int family = 0; family < 10; ++family) {
            for (int brightness = 0; brightness < 3; ++brightness) {
                // floor(n / d) for d = 1.0, 1.5, 2.0, done exactly in integers.
                auto dim = [brightness](int n) {
                    return brightness == 0 ? n : brightness == 1 ? 2 * n / 3 : n / 2;
                };
                const int r = dim(static_cast<int>((entry >> 16) & 0xFF));
                const int g = dim(static_cast<int>((entry >> 8) & 0xFF));
                const int bl = dim(static_cast<int>(entry & 0xFF));
                int red = 0, green = 0, blue = 0;
                // clang-format off
                switch (family) {
                    case 0: red = r; green = g; blue = bl; break;
                    case 1: red = r; break;
                    case 2: green = g; break;
                    case 3: blue = bl; break;
                    case 4: red = r; green = g; break;
                    case 5: green = g; blue = bl; break;
                    case 6: red = r; blue = bl; break;
                    case 7: red = r; green = seven_tenths(g); blue = three_tenths(bl); break;
                    case 8: red = three_tenths(r); green = seven_tenths(g); blue = bl; break;
                    default: red = seven_tenths(r); green = g; blue = seven_tenths(bl); break;
                }
                // clang-format on
                state.colour_table[3 * family + brightness + 1][v] = make_pixel(red, green, blue);
            }
        }
        state.colour_table[31][v] = 0;  // black, never computed
    }
}
