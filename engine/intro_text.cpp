// intro_text.cpp - big-font info lines and the sine scroller of the intro.
//
// The wave and colour arithmetic runs in long double (the 64-bit significand the effects were
// tuned with); constants and stored values are doubles. Glyph painting reads ink masks derived
// from the sheet once at load (per sheet column for the scroller, whose columns ride their own
// rows, and per sheet row for the info lines), walks them run by run and writes only ink pixels.
#include "engine/intro_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/intro_math.h"
#include "engine/pixel.h"
#include "engine/state.h"
#include "platform/platform.h"

namespace {

// ---- constants ----------------------------------------------------------------------------------

constexpr int sheet_width = 1888;  // 59 glyphs of glyph_size columns
constexpr int sheet_height = 32;
constexpr int glyph_size = 32;
constexpr int row_words = sheet_width / 32 + 1;  // ink bits of one sheet row, one spare word
constexpr int column_count = 801;                // path_y, mirror_y: screen columns 0..800
constexpr int row_count = 631;                   // rainbow tables: screen rows 0..630
constexpr double c1 = 0.00873055555555556;
constexpr double c2 = 0.104766666666667;
constexpr Pixel shadow_grey = 0x444444;
constexpr Pixel highlight_white = 0xFFFFFF;

// ---- internal functions -------------------------------------------------------------------------

// S(u) = sin(u x c2 x 0.25), multiplied in that order.
long double wave(long double u) { return extended_sine(u * c2 * 0.25); }

// The tables' channels are rounded in 64 bits and always lie within 0..255.
Pixel rgb(std::int64_t red, std::int64_t green, std::int64_t blue) {
    return make_pixel(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

// The glyph column of a character: (upper-cased byte - 32) x 32, or -1 when it is not drawable.
int glyph_column(char ch) {
    int value = static_cast<unsigned char>(ch);
    if (value >= 'a' && value <= 'z') value -= 'a' - 'A';
    const int g = (value - 32) * glyph_size;
    return g >= 0 && g < sheet_width ? g : -1;
}

// The ink mask of one sheet column, bit r for row r (0 when the font is not loaded).
std::uint32_t ink_mask(int sheet_column) {
    const auto& ink = state.big_font_ink;
    return static_cast<std::size_t>(sheet_column) < ink.size() ? ink[sheet_column] : 0u;
}

// The ink of sheet row `row` (0..sheet_height - 1), columns g .. g + 31, bit c for column g + c; g
// must lie within 0 .. sheet_width - 32. Nothing is ink while no font is loaded.
std::uint32_t ink_row(int row, int g) {
    const auto& rows = state.big_font_ink_rows;
    if (rows.empty()) return 0u;
    const std::size_t word = static_cast<std::size_t>(row) * row_words + g / 32;
    const std::uint64_t pair = rows[word] | static_cast<std::uint64_t>(rows[word + 1]) << 32;
    return static_cast<std::uint32_t>(pair >> (g % 32));
}

// Bits first..last set (an empty mask when first > last).
std::uint32_t bits_between(int first, int last) {
    if (first > last) return 0u;
    const std::uint32_t upto_last = last >= 31 ? ~0u : (1u << (last + 1)) - 1u;
    return upto_last & ~((1u << first) - 1u);
}

// Bit r of the result is bit 31 - r of m: the mask of the column turned upside down.
std::uint32_t flipped(std::uint32_t m) {
    m = ((m >> 1) & 0x55555555u) | ((m & 0x55555555u) << 1);
    m = ((m >> 2) & 0x33333333u) | ((m & 0x33333333u) << 2);
    m = ((m >> 4) & 0x0F0F0F0Fu) | ((m & 0x0F0F0F0Fu) << 4);
    m = ((m >> 8) & 0x00FF00FFu) | ((m & 0x00FF00FFu) << 8);
    return (m >> 16) | (m << 16);
}

// Calls paint(first, count) for every run of consecutive set bits of mask, lowest bit first.
// Glyph shapes are mostly solid strokes, so a column or row holds few runs.
template <class Mask, class Paint>
void for_each_run(Mask mask, Paint paint) {
    while (mask) {
        const int first = std::countr_zero(mask);
        const int count = std::countr_one(static_cast<Mask>(mask >> first));
        paint(first, count);
        mask = first + count >= std::numeric_limits<Mask>::digits
                   ? Mask{0}
                   : static_cast<Mask>(mask & (~Mask{0} << (first + count)));
    }
}

// Fills count pixels with one colour. On SSE2, four at a time, the last four overlapping the
// ones before (they take the same colour).
void fill_pixels(Pixel* to, int count, Pixel colour) {
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
        for (int n = 0; n + 4 < count; n += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n), four);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + count - 4), four);
        return;
    }
#endif
    std::fill_n(to, count, colour);
}

// One stamp's ink in one screen column: bit r is written at row top + r.
struct ColumnStamp {
    std::uint64_t bits = 0;
    int top = 0;
    ColumnStamp moved(int rows) const { return {bits, top + rows}; }
};

// A stamp's colour by written row: table[row + offset], or `constant` without a table.
struct StampColour {
    const Pixel* table;
    int offset;
    Pixel constant;
};

// Paints three stamps into one screen column, later stamps winning where they meet: the same
// pixels as finishing each stamp over the whole glyph before the next, since no other stamp
// writes into this column. Where the three fit into one 64-row window each pixel is written once.
void paint_column(int column, ColumnStamp under, ColumnStamp middle, ColumnStamp over,
                  StampColour under_colour, StampColour middle_colour, StampColour over_colour) {
    Pixel* fb = state.frame_buffer.data();
    auto paint = [&](std::uint64_t bits, int top, const StampColour& colour) {
        for_each_run(bits, [&](int first, int count) {
            std::ptrdiff_t at = static_cast<std::ptrdiff_t>(top + first) * frame_width + column;
            if (colour.table) {
                const Pixel* from = colour.table + (top + first + colour.offset);
                for (int n = 0; n < count; ++n, at += frame_width) fb[at] = from[n];
            } else {
                for (int n = 0; n < count; ++n, at += frame_width) fb[at] = colour.constant;
            }
        });
    };
    int base = std::numeric_limits<int>::max();
    int end = std::numeric_limits<int>::min();
    for (const ColumnStamp* s : {&under, &middle, &over}) {
        if (s->bits) {
            base = std::min(base, s->top);
            end = std::max(end, s->top + glyph_size);
        }
    }
    if (base > end) return;  // no ink
    if (end - base > 64) {   // too far apart to share a window: paint them one after another
        paint(under.bits, under.top, under_colour);
        paint(middle.bits, middle.top, middle_colour);
        paint(over.bits, over.top, over_colour);
        return;
    }
    auto in_window = [base](const ColumnStamp& s) {
        return s.bits ? s.bits << (s.top - base) : std::uint64_t{0};
    };
    const std::uint64_t top_bits = in_window(over);
    const std::uint64_t middle_bits = in_window(middle) & ~top_bits;
    const std::uint64_t under_bits = in_window(under) & ~top_bits & ~middle_bits;
    paint(under_bits, base, under_colour);
    paint(middle_bits, base, middle_colour);
    paint(top_bits, base, over_colour);
}

// Writes `colour` at (left + c, row) for every set bit c of mask.
void stamp_row(std::uint64_t mask, int left, int row, Pixel colour) {
    Pixel* fb = state.frame_buffer.data();
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(row) * frame_width + left;
    for_each_run(mask,
                 [&](int first, int count) { fill_pixels(fb + (start + first), count, colour); });
}

// The per-row tables that do not depend on intro_time.
struct RowTables {
    std::array<Pixel, row_count> static_rainbow;
    std::array<Pixel, row_count> mirror_colour;
};

RowTables make_fixed_row_tables() {
    RowTables tables{};
    double fade = 1.0;
    for (int r = 0; r < row_count; ++r) {
        auto rounded = [](int u) { return round_to_nearest_even(wave(u) * 100.0 + 150.0); };
        tables.static_rainbow[r] = rgb(rounded(r), rounded(r + 50), rounded(r + 100));
        auto faded = [fade](int u) {
            return static_cast<std::int64_t>(std::floor((wave(u) * 50.0 + 100.0) * fade));
        };
        tables.mirror_colour[r] = rgb(faded(-10 - r), faded(-90 - r), faded(-170 - r));
        // The mirror fades out below row 520 and is black from row 588 on.
        if (r > 520) fade = static_cast<double>(static_cast<long double>(fade) + -0.015);
        if (fade < 0.0) fade = 0.0;
    }
    return tables;
}

const RowTables& fixed_row_tables() {
    static const RowTables tables = make_fixed_row_tables();
    return tables;
}

// Characters from 1-based position `first`, at most `count`; empty past either end.
std::string_view part_of(std::string_view text, int first, int count) {
    if (first < 1 || static_cast<std::size_t>(first) > text.size()) return {};
    return text.substr(static_cast<std::size_t>(first) - 1, static_cast<std::size_t>(count));
}

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

void load_big_font() {
    const BuiltinBlock& sheet = state.big_font_sheet;
    const BuiltinBlock& palette = state.big_font_palette_data;
    // A missing or short block leaves the rest transparent and black rather than reading past it.
    state.big_font_pixels.assign(static_cast<std::size_t>(sheet_width) * sheet_height, 0);
    const std::size_t pixels = sheet.data ? std::min(sheet.size, state.big_font_pixels.size()) : 0;
    for (std::size_t i = 0; i < pixels; ++i) state.big_font_pixels[i] = sheet.data[i];
    for (int i = 0; i < 256; ++i) state.big_font_palette[i] = palette_entry(palette, i);
    // Ink is any pixel whose palette entry is not black; kept both per column and per row.
    state.big_font_ink.assign(sheet_width, 0u);
    state.big_font_ink_rows.assign(sheet_height * row_words, 0u);
    for (int row = 0; row < sheet_height; ++row) {
        for (int column = 0; column < sheet_width; ++column) {
            const int index = state.big_font_pixels[row * sheet_width + column];
            if (state.big_font_palette[index & 0xFF] == 0) continue;
            state.big_font_ink[column] |= 1u << row;
            state.big_font_ink_rows[row * row_words + column / 32] |= 1u << (column % 32);
        }
    }
}

void build_intro_tables() {
    const long double t = state.intro_time;

    // The path moves in steps of two columns: column i uses k = (i + 1) div 2, so each pair of
    // columns shares its two sines.
    for (int k = 0; 2 * k - 1 < column_count; ++k) {
        const long double a = extended_sine((k - 2.5 * t) * c1 * 1.5);
        const long double b = extended_sine((k - 4.0 * t) * c1);
        const int path = static_cast<int>(round_to_nearest_even(a * 100.0 + b * 73.0 + 310.0));
        const int mirror = static_cast<int>(round_to_nearest_even(592.0 - (a * 30.0 + b * 48.0)));
        for (int i = std::max(0, 2 * k - 1); i <= std::min(2 * k, column_count - 1); ++i) {
            state.path_y[i] = path;
            state.mirror_y[i] = mirror;
        }
    }

    // Row r's channels read S at r, r + 20 and r + 40 (plus T): one sine per distinct sum,
    // formed exactly as the channel formulas form it (the integer sum first, then T).
    std::array<long double, row_count + 40> moving;
    for (int j = 0; j < row_count + 40; ++j) moving[j] = wave(j + t);
    auto channel = [&moving](int j) { return round_to_nearest_even(moving[j] * 90.0 + 125.0); };
    for (int r = 0; r < row_count; ++r) {
        state.rainbow[r] = rgb(channel(r), channel(r + 20), channel(r + 40));
    }

    // The other two tables do not depend on the time: the same in every frame.
    const RowTables& fixed = fixed_row_tables();
    std::copy(fixed.static_rainbow.begin(), fixed.static_rainbow.end(),
              state.static_rainbow.begin());
    std::copy(fixed.mirror_colour.begin(), fixed.mirror_colour.end(), state.mirror_colour.begin());
}

void draw_intro_info() {
    for (int i = 1; i <= 9 && static_cast<std::size_t>(i) < state.intro_lines.size(); ++i) {
        draw_intro_line(state.intro_lines[i], 60 + 33 * i);
    }
}

void draw_intro_line(std::string_view text, int y) {
    if (text.empty()) return;
    int x = 400 - 16 * static_cast<int>(text.size());
    for (const char ch : text) {
        const int g = glyph_column(ch);
        if (g < 0) continue;  // takes no room
        intro_draw_glyph(g, x, y);
        x += glyph_size;
    }
}

void intro_draw_glyph(int g, int x, int y) {
    // The stamps reach rows y - 1 .. y + 32 and the rainbow rows y .. y + 31; a glyph that would
    // leave the frame or the table is not drawn at all.
    if (g < 0 || g + glyph_size > sheet_width || y < 1 || y + glyph_size >= frame_height) return;
    // Glyph columns painted: screen columns 1..799; the shadow's column 800 is outside the frame.
    const int first = std::max(0, 1 - x);
    const int last = std::min(glyph_size - 1, 799 - x);
    const std::uint32_t painted = bits_between(first, last);
    const std::uint32_t shadowed = bits_between(first, std::min(last, 798 - x));
    // Shadow, highlight and face, each finished before the next, leave the face where it has
    // ink, else the highlight, else the shadow: compose the three per screen row and write each
    // pixel once. Bit p of a row mask is screen column x - 1 + p.
    auto ink = [g](int r, std::uint32_t keep) -> std::uint64_t {
        return r >= 0 && r < glyph_size ? ink_row(r, g) & keep : 0u;
    };
    for (int j = 0; j < glyph_size + 2; ++j) {  // screen row y - 1 + j
        const int row = y - 1 + j;
        const std::uint64_t face = ink(j - 1, painted) << 1;
        const std::uint64_t highlight = ink(j, painted) & ~face;
        const std::uint64_t shadow = ink(j - 2, shadowed) << 2 & ~face & ~highlight;
        stamp_row(shadow, x - 1, row, shadow_grey);
        stamp_row(highlight, x - 1, row, highlight_white);
        stamp_row(face, x - 1, row, state.rainbow[row]);
    }
}

void scroller_update() {
    const double step = state.intro_dt > 5.0 ? 5.0 : state.intro_dt;
    if (platform_clock() > state.scroller_pause_until) state.scroller_x = state.scroller_x - step;
    const std::string_view text = state.scroller_text;
    if (state.scroller_x < -32.0) {
        state.scroller_index = state.scroller_index + 1;
        // The marker test comes before the wrap, so reaching position 1 never pauses.
        if (part_of(text, state.scroller_index, 1) == "a") {
            state.scroller_pause_until = platform_clock() + 4.0;
        }
        if (state.scroller_index > static_cast<int>(text.size())) state.scroller_index = 1;
        state.scroller_x = state.scroller_x + 32.0;
    }
    scroller_draw_text(part_of(text, state.scroller_index, 28),
                       static_cast<int>(std::floor(state.scroller_x)));
}

void scroller_draw_text(std::string_view text, int x) {
    for (const char ch : text) {
        const int g = ch == 'a' ? 0 : glyph_column(ch);  // the pause marker draws blank
        if (g < 0) continue;                             // takes no room
        scroller_draw_glyph(g, x);
        x += glyph_size;
    }
}

void scroller_draw_glyph(int g, int x) {
    if (g < 0 || g + glyph_size > sheet_width) return;
    const int first = std::max(0, 1 - x);  // glyph columns painted: screen columns 1..798
    const int last = std::min(glyph_size - 1, 798 - x);
    if (first > last) return;
    const Pixel* mirror_colour = state.mirror_colour.data();
    const Pixel* static_rainbow = state.static_rainbow.data();

    // Glyph column c's ink for the mirror stamps (upside down, only glyph rows with Y + r < 598)
    // and for the upright stamps. The tables keep the mirror's Y within 514..670 and the path's
    // within 137..483; a column whose stamps would leave the frame or a table is not painted.
    auto mirror_ink = [&](int c) -> ColumnStamp {
        if (c < first || c > last) return {};
        const int y = state.mirror_y[x + c];
        if (y < 20 || y >= 598) return {};
        const std::uint32_t m = flipped(ink_mask(g + c));
        return {598 - y >= 32 ? m : m & ((1u << (598 - y)) - 1u), y};
    };
    auto upright_ink = [&](int c) -> ColumnStamp {
        if (c < first || c > last) return {};
        const int y = state.path_y[x + c];
        if (y < 1 || y + glyph_size >= frame_height) return {};
        return {ink_mask(g + c), y};
    };
    // Screen column x + c receives the lower-right stamp of glyph column c - 1, the upper-left
    // stamp of c + 1 and the face of c. The colour tables are indexed by the glyph row's own
    // screen row: 20 rows below the written row less one for the lower-right stamp, 20 above
    // plus one for the upper-left stamp.
    for (int c = first - 1; c <= last + 1; ++c) {
        paint_column(x + c, mirror_ink(c - 1).moved(1), mirror_ink(c + 1).moved(-1), mirror_ink(c),
                     {mirror_colour, 19, 0}, {mirror_colour, -19, 0}, {mirror_colour, 0, 0});
    }
    for (int c = first - 1; c <= last + 1; ++c) {
        paint_column(x + c, upright_ink(c - 1).moved(1), upright_ink(c + 1).moved(-1),
                     upright_ink(c), {nullptr, 0, shadow_grey}, {nullptr, 0, highlight_white},
                     {static_rainbow, 0, 0});
    }
}
