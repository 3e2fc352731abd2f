// text_renderer.cpp - alpha-blended rectangles, rule lines and 9x12 glyphs from the font sheet.
//
// Every routine writes finished Pixels straight into state.frame_buffer. Colours come ready-made
// from colour_table, so drawing does no colour arithmetic. Writes are kept inside the 800x600
// frame as a last line of defence; callers already keep their drawing inside it, so for them
// this changes nothing.
#include "engine/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/state.h"

// ======================================================================= internal

namespace {

constexpr int glyph_width = 9;
constexpr int glyph_height = 12;
constexpr int font2_base_row = 14;
constexpr int cell_row_min = 193;  // rows of the page viewport that opaque page cells may paint
constexpr int cell_row_max = 569;

Pixel make_pixel(int r, int g, int b) {
    return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
}

// Fills columns x..x+n-1 of one frame row with one colour, skipping what lies off the frame.
void fill_row(int row, int x, int n, Pixel colour) {
    if (row < 0 || row >= frame_height) return;
    const int first = std::max(x, 0);
    const int last = std::min(x + n - 1, frame_width - 1);
    if (first > last) return;
    Pixel* dst = state.frame_buffer.data() + row * frame_width;
    std::fill(dst + first, dst + last + 1, colour);
}

// The animated rule's colours depend only on anim_time + k, so every style-8 rule of a frame
// (page rules and menu panel alike) shares one computation of the 3 sines per column.
struct WaveColumns {
    double time = 0.0;
    bool valid = false;
    std::vector<Pixel> bright;  // centre row colour for k = 0, 1, ...
    std::vector<Pixel> dark;    // edge row colour for k = 0, 1, ...
};
WaveColumns wave;

// Sine with a 64-bit significand. On x86 the FPU's own instruction gives it directly; it is
// several times faster than the library's software sinl and rounds to the same channel values.
long double extended_sin(long double a) {
#if defined(__x86_64__) || defined(__i386__)
    // The instruction reduces arguments below 2^63 only; the clock never gets near that.
    if (fabsl(a) >= 0x1p62L) return sinl(a);
    long double r;
    asm("fsin" : "=t"(r) : "0"(a));
    return r;
#else
    return sinl(a);
#endif
}

// Rounds to nearest, a half to the even neighbour (the default rounding mode). On x86 one FPU
// store does it; the library call costs more than the sine's share of the wave.
int round_even(long double v) {
#if defined(__x86_64__) || defined(__i386__)
    int r;
    asm("fistpl %0" : "=m"(r) : "t"(v) : "st");
    return r;
#else
    return static_cast<int>(std::lrint(v));
#endif
}

// Makes wave hold the columns 0..count for the current anim_time.
void prepare_wave(int count) {
    if (!wave.valid || wave.time != state.anim_time) {
        wave.bright.clear();
        wave.dark.clear();
        wave.time = state.anim_time;
        wave.valid = true;
    }
    for (int k = static_cast<int>(wave.bright.size()); k <= count; ++k) {
        // Extended-precision arithmetic on double constants, as the rest of the engine does.
        const long double t = static_cast<long double>(state.anim_time) + k;
        const long double sr = extended_sin(0.01 * t);
        const long double sg = extended_sin(0.012 * t + 0.96);
        const long double sb = extended_sin(0.013 * t + 2.47);
        wave.bright.push_back(make_pixel(round_even(sr * 124 + 125), round_even(sg * 124 + 125),
                                         round_even(sb * 124 + 125)));
        wave.dark.push_back(make_pixel(round_even(sr * 64 + 65), round_even(sg * 64 + 65),
                                       round_even(sb * 64 + 65)));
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

// The first sheet pixel of a glyph whose routine's own code test already passed, or null when
// the tables are not built or the font or colour is not drawable.
const int* glyph_pixels(int code, int font, int colour) {
    const int base = font_base_row(font);
    if (base < 0 || colour < 1 || colour > colour_count) return nullptr;
    const int col0 = (code - 32) * glyph_width + 1;
    const std::size_t last =
        static_cast<std::size_t>(base + glyph_height - 1) * state.font_width + col0 + glyph_width;
    if (state.font_pixels.size() < last || state.colour_table.size() <= colour_count) return nullptr;
    return state.font_pixels.data() + static_cast<std::ptrdiff_t>(base) * state.font_width + col0;
}

// The glyph of the clipped and the unlimited opaque routine, whose code test is on the first sheet
// column: 0 < col0 < font_width, that is codes 32..255.
const int* sheet_glyph(std::string_view character, int font, int colour) {
    if (character.empty()) return nullptr;
    const int code = static_cast<unsigned char>(character[0]);
    const int col0 = (code - 32) * glyph_width + 1;
    if (!(0 < col0 && col0 < state.font_width)) return nullptr;
    return glyph_pixels(code, font, colour);
}

// The 256 pixels of one text colour in colour_table.
struct ColourColumn {
    const Pixel* colours;
    Pixel operator()(int v) const { return colours[static_cast<std::size_t>(v) & 0xFF]; }
};

ColourColumn colour_column(int colour) { return {state.colour_table[colour].data()}; }

// Opaque cell: every pixel of the glyph rows row_min..row_max (frame rows), index 0 included.
void draw_opaque_rows(const int* src, int x, int y, int row_min, int row_max, int colour) {
    const int first_i = std::max({0, row_min - y, -y});
    const int last_i = std::min({glyph_height - 1, row_max - y, frame_height - 1 - y});
    const int first_j = std::max(0, -x);
    const int last_j = std::min(glyph_width - 1, frame_width - 1 - x);
    // Locals, so that the pixel stores cannot make the compiler reload them.
    const ColourColumn lut = colour_column(colour);
    const std::ptrdiff_t sheet_stride = state.font_width;
    Pixel* const frame = state.frame_buffer.data();
    for (int i = first_i; i <= last_i; ++i) {
        const int* row = src + i * sheet_stride;
        Pixel* dst = frame + (y + i) * frame_width;
        if (first_j == 0 && last_j == glyph_width - 1) {
            for (int j = 0; j < glyph_width; ++j) dst[x + j] = lut(row[j]);
        } else {
            for (int j = first_j; j <= last_j; ++j) dst[x + j] = lut(row[j]);
        }
    }
}

}  // namespace

// ======================================================================= drawing

void blend_rect(int x, int y, int w, int h, int alpha, int r, int g, int b) {
    const int first_x = std::max(x, 0);
    const int last_x = std::min(x + w, frame_width - 1);
    const int first_y = std::max(y, 0);
    const int last_y = std::min(y + h, frame_height - 1);
    const int keep = 256 - alpha;
    for (int row = first_y; row <= last_y; ++row) {
        Pixel* dst = state.frame_buffer.data() + row * frame_width;
        for (int col = first_x; col <= last_x; ++col) {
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
    const int* src = sheet_glyph(character, font, colour);
    if (src == nullptr) return;
    const int first_i = std::max({0, y_min - y, -y});
    const int last_i = std::min({glyph_height - 1, y_max - y, frame_height - 1 - y});
    const int first_j = std::max({0, x_min - x, -x});
    const int last_j = std::min({glyph_width - 1, x_max - x, frame_width - 1 - x});
    const ColourColumn lut = colour_column(colour);
    const std::ptrdiff_t sheet_stride = state.font_width;
    Pixel* const frame = state.frame_buffer.data();
    for (int i = first_i; i <= last_i; ++i) {
        const int* row = src + i * sheet_stride;
        Pixel* dst = frame + (y + i) * frame_width;
        for (int j = first_j; j <= last_j; ++j) {
            // A mask instead of a branch: ink and background alternate too irregularly for
            // the branch predictor.
            const Pixel ink = 0u - static_cast<Pixel>(row[j] != 0);
            dst[x + j] = (lut(row[j]) & ink) | (dst[x + j] & ~ink);
        }
    }
}

void draw_glyph_cell(std::string_view character, int x, int y, int font, int colour) {
    if (character.empty()) return;
    const int code = static_cast<unsigned char>(character[0]);
    // Unlike the other two routines the blank fails this test, so a blank cell paints nothing.
    if (!(0 < code - 32 && code - 32 < state.font_width)) return;
    const int* src = glyph_pixels(code, font, colour);
    if (src == nullptr) return;
    draw_opaque_rows(src, x, y, cell_row_min, cell_row_max, colour);
}

void draw_glyph_opaque(std::string_view character, int x, int y, int font, int colour) {
    const int* src = sheet_glyph(character, font, colour);
    if (src == nullptr) return;
    draw_opaque_rows(src, x, y, y, y + glyph_height - 1, colour);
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

// ======================================================================= tables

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

    auto palette = [](int v, int channel) -> int {
        const std::size_t at = static_cast<std::size_t>(v) * 3 + channel;
        if (state.font_palette.data == nullptr || at >= state.font_palette.size) return 0;
        return state.font_palette.data[at];
    };
    // 0.7 n and 0.3 n rounded to nearest with an exact half going down.
    auto seven_tenths = [](int n) { return (7 * n + 4) / 10; };
    auto three_tenths = [](int n) { return (3 * n + 4) / 10; };

    state.colour_table.assign(colour_count + 1, {});
    for (int v = 0; v < 256; ++v) {
        for (int family = 0; family < 10; ++family) {
            for (int brightness = 0; brightness < 3; ++brightness) {
                // floor(n / d) for d = 1.0, 1.5, 2.0, done exactly in integers.
                auto dim = [brightness](int n) {
                    return brightness == 0 ? n : brightness == 1 ? 2 * n / 3 : n / 2;
                };
                const int r = dim(palette(v, 0));
                const int g = dim(palette(v, 1));
                const int bl = dim(palette(v, 2));
                int red = 0, green = 0, blue = 0;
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
                state.colour_table[3 * family + brightness + 1][v] = make_pixel(red, green, blue);
            }
        }
        state.colour_table[31][v] = 0;  // black, never computed
    }
}
