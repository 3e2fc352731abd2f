// page_view.cpp - unpacking a page of the store into the view, and drawing the visible rows.
//
// The view holds every cell decoded (character code, colour number, font number) so that a frame
// decodes nothing; load_page pays for it once per page change, through lookup tables.
#include "engine/page_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/screen_layout.h"
#include "engine/state.h"
#include "engine/text_renderer.h"

// ---- internal -----------------------------------------------------------------------------------

namespace {

constexpr int visible_columns = view_columns - 1;
constexpr int last_scanned_line = 4999;  // the store's last line is never read
constexpr int text_top = 175;
constexpr int row_height = 12;
constexpr int rule_x = 20;
constexpr int rule_count = 750;

struct CodeTables {
    std::array<std::uint8_t, 256> colour{};
    std::array<std::uint8_t, 256> font{};
};

constexpr CodeTables make_code_tables() {
    CodeTables t;
    for (int c = 0; c < 256; ++c) {
        t.colour[c] = 1;
        t.font[c] = 0;
    }
    for (int c = '1'; c <= '9'; ++c) t.colour[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'V'; ++c) t.colour[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    for (int c = '0'; c <= '9'; ++c) t.font[c] = static_cast<std::uint8_t>(c - '0');
    return t;
}

constexpr CodeTables code_tables = make_code_tables();

// Every byte value once, so a view cell can be handed on as a one-character string.
constexpr std::array<char, 256> make_bytes() {
    std::array<char, 256> b{};
    for (int c = 0; c < 256; ++c) b[c] = static_cast<char>(c);
    return b;
}
constexpr std::array<char, 256> all_bytes = make_bytes();

std::string_view cell_character(std::int16_t code) {
    if (code < 0) return {};
    return std::string_view(&all_bytes[static_cast<std::size_t>(code)], 1);
}

bool is_end_marker(const std::string& text) { return text.starts_with("<END>"); }

bool line_in_view(int line) {
    return line >= 0 && static_cast<std::size_t>(line) < state.view_rules.size();
}

}  // namespace

// ---- code alphabets -----------------------------------------------------------------------------

int colour_number(unsigned char code) { return code_tables.colour[code]; }

int font_number(unsigned char code) { return code_tables.font[code]; }

int rule_style(std::string_view code) {
    // Sign, digits, an optional fraction; nothing else counts as part of the number.
    std::size_t p = 0;
    bool negative = false;
    if (p < code.size() && (code[p] == '+' || code[p] == '-')) negative = code[p++] == '-';
    long double value = 0;
    bool digits = false;
    for (; p < code.size() && code[p] >= '0' && code[p] <= '9'; ++p) {
        value = value * 10 + (code[p] - '0');
        digits = true;
    }
    if (p < code.size() && code[p] == '.') {
        long double scale = 0.1L;
        for (++p; p < code.size() && code[p] >= '0' && code[p] <= '9'; ++p, scale /= 10) {
            value += (code[p] - '0') * scale;
            digits = true;
        }
    }
    if (!digits) return 0;
    const long double rounded = nearbyintl(negative ? -value : value);
    // Far outside the styles anyway; keep it an int.
    if (rounded > 1e9L) return 1000000000;
    if (rounded < -1e9L) return -1000000000;
    return static_cast<int>(rounded);
}

// ---- load and draw ------------------------------------------------------------------------------

void load_page(int page) {
    const std::size_t lines = static_cast<std::size_t>(state.max_line) + 1;
    // A page outside the store, or a store or view not yet created, leaves everything as it is.
    if (page < 0 || page > state.max_page) return;
    if (state.page_text.size() < (static_cast<std::size_t>(page) + 1) * lines ||
        state.view_rules.size() < lines || state.view_chars.size() < lines * view_columns) {
        return;
    }
    const std::size_t first = static_cast<std::size_t>(page) * lines;
    state.page_length = last_scanned_line;
    const int last = std::min(last_scanned_line, state.max_line);
    for (int line = 0; line <= last; ++line) {
        const std::string& text = state.page_text[first + line];
        if (is_end_marker(text)) {
            // The marker's own row keeps what it held; the scan goes on to the last line.
            state.page_length = line;
            continue;
        }
        const std::string& colours = state.page_colours[first + line];
        const std::string& fonts = state.page_fonts[first + line];
        const std::size_t cell = static_cast<std::size_t>(line) * view_columns;
        std::int16_t* chars = state.view_chars.data() + cell;
        std::uint8_t* colour = state.view_colours.data() + cell;
        std::uint8_t* font = state.view_fonts.data() + cell;

        // Column 0 is character position 0, which is always the empty string.
        chars[0] = -1;
        colour[0] = 1;
        font[0] = 0;
        const int n_text = static_cast<int>(std::min<std::size_t>(text.size(), visible_columns));
        for (int c = 1; c <= n_text; ++c) chars[c] = static_cast<unsigned char>(text[c - 1]);
        for (int c = n_text + 1; c <= visible_columns; ++c) chars[c] = -1;
        const int n_colour =
            static_cast<int>(std::min<std::size_t>(colours.size(), visible_columns));
        for (int c = 1; c <= n_colour; ++c) {
            colour[c] = code_tables.colour[static_cast<unsigned char>(colours[c - 1])];
        }
        for (int c = n_colour + 1; c <= visible_columns; ++c) colour[c] = 1;
        const int n_font = static_cast<int>(std::min<std::size_t>(fonts.size(), visible_columns));
        for (int c = 1; c <= n_font; ++c) {
            font[c] = code_tables.font[static_cast<unsigned char>(fonts[c - 1])];
        }
        for (int c = n_font + 1; c <= visible_columns; ++c) font[c] = 0;
        state.view_rules[line] = state.page_rules[first + line];
    }
    state.scroll_pixel = 0;
    state.scroll_line = 0;
}

void draw_page_rules(int first_line) {
    for (int i = 0; i < visible_lines; ++i) {
        const int line = first_line + i;
        const int y = text_top + state.scroll_pixel + row_height * i;
        if (!line_in_view(line) || line >= state.page_length) continue;
        if (text_area_top <= y + 6 && y + 6 < opaque_cell_bottom) {
            draw_rule(y + 6, rule_x, rule_count, rule_style(state.view_rules[line]));
        }
    }
}

void draw_page_text(int first_line) {
    const int y_max = skin_layout(state.current_skin).text_bottom;
    for (int i = 0; i < visible_lines; ++i) {
        const int line = first_line + i;
        const int y = text_top + state.scroll_pixel + row_height * i;
        if (!line_in_view(line) || line >= state.page_length) continue;
        // Rows 0, 31 and 32 slide partly out of the viewport, so they stay transparent.
        const bool opaque = i >= 1 && i <= 30 && state.view_rules[line] == "0";
        const std::size_t cell = static_cast<std::size_t>(line) * view_columns;
        for (int c = 0; c < view_columns; ++c) {
            const std::string_view ch = cell_character(state.view_chars[cell + c]);
            const int font = state.view_fonts[cell + c];
            const int colour = state.view_colours[cell + c];
            const int x = 23 + 9 * c;
            if (opaque) {
                draw_cell_opaque(ch, x, y, font, colour);
            } else {
                draw_cell_clipped(ch, x, y, 0, 800, text_area_top, y_max, font, colour);
            }
        }
    }
}
