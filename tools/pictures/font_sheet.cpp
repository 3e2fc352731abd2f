// font_sheet.cpp - the text fonts. Letters, digits and symbols come from the misc-fixed 8x13
// faces (regular for font 1, bold for font 2) with a soft top-to-bottom sheen; the line-drawing,
// block and shade characters are drawn here so that they reach the cell edges and tile without
// seams, identically in both fonts (a box may mix the fonts from one line to the next).
#include "tools/pictures/font_sheet.h"

#include <cstdio>
#include <cstdlib>

#include "tools/pictures/cp437.h"
#include "tools/pictures/glyphs.h"

namespace {

using Cell = std::uint8_t[font_cell_height][font_cell_width];

// Shade per glyph row: bright at the top, a little darker towards the baseline.
const std::uint8_t regular_sheen[font_cell_height] = {11, 11, 11, 11, 11, 10, 10, 10, 9, 9, 9, 9};
const std::uint8_t bold_sheen[font_cell_height] = {11, 11, 11, 11, 10, 10, 9, 9, 8, 8, 8, 8};

// Arms of the box-drawing characters 179..218: up, down, left, right; 0 none, 1 single, 2 double.
const char* const box_arms[40] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",  // 179..188
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",  // 189..198
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",  // 199..208
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // 209..218
};

// Line positions in the cell: single lines on the centre column and row, double lines one pixel
// either side of them.
constexpr int centre_x = 4, centre_y = 5;

void draw_box(Cell& cell, const char* arms) {
    const int up = arms[0] - '0', down = arms[1] - '0', left = arms[2] - '0', right = arms[3] - '0';
    // Double lines are the outline of a band three pixels wide; the band of every double arm runs
    // from one pixel beyond its edge to the centre, and the union's outline is the glyph.
    const bool vertical_single = (up | down) == 1;  // vertical arms exist, all single
    const bool horizontal_single = (left | right) == 1;
    bool band[font_cell_height + 2][font_cell_width + 2] = {};
    auto fill = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) band[y + 1][x + 1] = true;
        }
    };
    const int last_x = font_cell_width - 1, last_y = font_cell_height - 1;
    if (left == 2) fill(-1, vertical_single ? centre_x : centre_x + 1, centre_y - 1, centre_y + 1);
    if (right == 2) {
        fill(vertical_single ? centre_x : centre_x - 1, last_x + 1, centre_y - 1, centre_y + 1);
    }
    if (up == 2) fill(centre_x - 1, centre_x + 1, -1, horizontal_single ? centre_y : centre_y + 1);
    if (down == 2) {
        fill(centre_x - 1, centre_x + 1, horizontal_single ? centre_y : centre_y - 1, last_y + 1);
    }
    for (int y = 0; y < font_cell_height; ++y) {
        for (int x = 0; x < font_cell_width; ++x) {
            if (!band[y + 1][x + 1]) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) edge = edge || !band[y + 1 + dy][x + 1 + dx];
            }
            if (edge) cell[y][x] = font_ink_index;
        }
    }
    // Single arms end at the centre, or at a double line they meet: at its near line when it runs
    // on both sides, at its far line when it ends there (so it caps the pair), straight through
    // when the single line itself crosses.
    const bool vertical_double_both = up == 2 && down == 2;
    const bool horizontal_double_both = left == 2 && right == 2;
    auto reach = [](bool double_there, bool double_both, bool crossing, int centre, int toward) {
        if (!double_there || crossing) return centre;
        return double_both ? centre - toward : centre + toward;
    };
    const bool vertical_double = up == 2 || down == 2;
    const bool horizontal_double = left == 2 || right == 2;
    if (left == 1) {
        for (int x = 0; x <= reach(vertical_double, vertical_double_both, right == 1, centre_x, 1);
             ++x) {
            cell[centre_y][x] = font_ink_index;
        }
    }
    if (right == 1) {
        for (int x = reach(vertical_double, vertical_double_both, left == 1, centre_x, -1);
             x <= last_x; ++x) {
            cell[centre_y][x] = font_ink_index;
        }
    }
    if (up == 1) {
        for (int y = 0;
             y <= reach(horizontal_double, horizontal_double_both, down == 1, centre_y, 1); ++y) {
            cell[y][centre_x] = font_ink_index;
        }
    }
    if (down == 1) {
        for (int y = reach(horizontal_double, horizontal_double_both, up == 1, centre_y, -1);
             y <= last_y; ++y) {
            cell[y][centre_x] = font_ink_index;
        }
    }
}

void fill_rect(Cell& cell, int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) cell[y][x] = font_ink_index;
    }
}

// Shades: dither patterns whose periods (3 across, 6 down) divide the cell, so a field of them
// has no seams. Light is one pixel in six, medium one in two, dark five in six.
void draw_shade(Cell& cell, int level) {
    for (int y = 0; y < font_cell_height; ++y) {
        for (int x = 0; x < font_cell_width; ++x) {
            const int phase = (x + y / 2) % 3;
            const bool even = y % 2 == 0;
            bool on = false;
            if (level == 0) on = even && phase == 0;
            if (level == 1) on = even ? phase != 0 : phase == 2;
            if (level == 2) on = !(even && phase == 0);
            if (on) cell[y][x] = font_ink_index;
        }
    }
}

// Draws the characters that must meet the cell edges; false for every other code.
bool draw_own(Cell& cell, int code) {
    if (code >= 176 && code <= 178) {
        draw_shade(cell, code - 176);
        return true;
    }
    if (code >= 179 && code <= 218) {
        draw_box(cell, box_arms[code - 179]);
        return true;
    }
    switch (code) {
        case 219: fill_rect(cell, 0, 8, 0, 11); return true;  // full block
        case 220: fill_rect(cell, 0, 8, 6, 11); return true;  // lower half
        case 221: fill_rect(cell, 0, 4, 0, 11); return true;  // left half
        case 222: fill_rect(cell, 5, 8, 0, 11); return true;  // right half
        case 223: fill_rect(cell, 0, 8, 0, 5); return true;   // upper half
        case 250: fill_rect(cell, 4, 4, 5, 6); return true;   // middle dot
        case 254: fill_rect(cell, 2, 6, 3, 8); return true;   // small square
        default: return false;
    }
}

// Copies a 13-row misc-fixed glyph into the 12-row cell: the top row (above every capital) is
// dropped, unless the glyph uses it and leaves its bottom row free, then the bottom row goes.
void place_text_glyph(Cell& cell, const GlyphImage& glyph, int ascender,
                      const std::uint8_t* sheen) {
    bool uses_top = false, uses_bottom = false;
    for (int y = 0; y < glyph.rows; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (!glyph.at(x, y)) continue;
            const int row = ascender - glyph.top + y;
            uses_top = uses_top || row == 0;
            uses_bottom = uses_bottom || row == 12;
        }
    }
    const int shift = (uses_top && !uses_bottom) ? 0 : 1;
    for (int y = 0; y < glyph.rows; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (!glyph.at(x, y)) continue;
            const int row = ascender - glyph.top + y - shift;
            const int col = glyph.left + x;
            if (row < 0 || row >= font_cell_height || col < 0 || col >= font_cell_width) continue;
            cell[row][col] = sheen[row];
        }
    }
}

// A bold stand-in for a glyph the bold face lacks: the regular one thickened to the right.
GlyphImage thicken(const GlyphImage& glyph) {
    GlyphImage bold = glyph;
    bold.width = glyph.width + 1;
    bold.coverage.assign(static_cast<size_t>(bold.width) * bold.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        for (int x = 0; x < bold.width; ++x) {
            bold.coverage[static_cast<size_t>(y) * bold.width + x] =
                (glyph.at(x, y) || glyph.at(x - 1, y)) ? 255 : 0;
        }
    }
    return bold;
}

void draw_font(IndexedPicture& sheet, int base_row, const FontFace& face, const FontFace* fallback,
               const std::uint8_t* sheen) {
    for (int code = 33; code <= 254; ++code) {
        Cell cell = {};
        if (!draw_own(cell, code)) {
            const std::uint32_t cp = cp437_to_unicode(code);
            if (face.has_glyph(cp)) {
                place_text_glyph(cell, face.render(cp), face.ascender(), sheen);
            } else if (fallback && fallback->has_glyph(cp)) {
                place_text_glyph(cell, thicken(fallback->render(cp)), fallback->ascender(), sheen);
            } else {
                std::fprintf(stderr, "no glyph for code %d\n", code);
                std::exit(1);
            }
        }
        const int col0 = (code - 32) * font_cell_width + 1;
        for (int y = 0; y < font_cell_height; ++y) {
            for (int x = 0; x < font_cell_width; ++x) sheet.at(col0 + x, base_row + y) = cell[y][x];
        }
    }
}

}  // namespace

IndexedPicture build_font_sheet(const std::string& regular_path, const std::string& bold_path) {
    IndexedPicture sheet(font_sheet_width, font_sheet_height);
    // Entry 0 black (the cell background), 1..11 a grey ramp ending in near-white ink; the rest
    // stays black.
    const int greys[12] = {0, 36, 56, 80, 104, 128, 152, 176, 196, 216, 236, 252};
    for (int k = 0; k < 12; ++k) sheet.set_colour(k, greys[k], greys[k], greys[k]);
    FontFace regular(regular_path, 13);
    FontFace bold(bold_path, 13);
    draw_font(sheet, 0, regular, nullptr, regular_sheen);
    draw_font(sheet, 14, bold, &regular, bold_sheen);
    return sheet;
}
