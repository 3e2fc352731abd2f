// Page loader and page view: the code alphabets, unpacking, page length and the drawn rows.
#include "engine/page_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/state.h"
#include "engine/text_renderer.h"
#include "tests/engine/support/fixture_font.h"
#include "tests/engine/support/fixture_store.h"

namespace {

// Neither black nor any rule colour used here, so a pixel that an opaque cell paints black still
// counts as written.
constexpr Pixel untouched = 0xFF123456;

Pixel& at(int x, int y) { return state.frame_buffer[y * 800 + x]; }
int view_char(int line, int column) { return state.view_chars[line * 81 + column]; }
int view_colour(int line, int column) { return state.view_colours[line * 81 + column]; }
int view_font(int line, int column) { return state.view_fonts[line * 81 + column]; }

// Rows of the frame where anything was written.
std::vector<int> written_rows() {
    std::vector<int> rows;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (at(x, y) != untouched) {
                rows.push_back(y);
                // One written pixel is enough, so a row is listed once and the result ascends,
                // which lets it be compared directly with range().
                break;
            }
        }
    }
    return rows;
}

// Both ends are included; the result is empty when first is greater than last.
std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

class PageView : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        fixture_font::install();
        fixture_store::create();
        clear_frame();
    }
    static void clear_frame() {
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), untouched);
    }
    // A page of n lines of 80 solid blocks with the given rule, then its end marker.
    static void put_solid_page(int page, int n, const std::string& rule) {
        for (int line = 0; line < n; ++line) {
            fixture_store::put_text(page, line, std::string(80, '\xdb'), rule);
        }
        fixture_store::put_text(page, n, "<END>");
    }
};

// ---- code alphabets -----------------------------------------------------------------------------

TEST_F(PageView, ColourCodesDecodeCaseSensitivelyWithOneForEverythingElse) {
    const std::string codes = "123456789ABCDEFGHIJKLMNOPQRSTUV";
    for (int byte = 0; byte < 256; ++byte) {
        const std::size_t pos = codes.find(static_cast<char>(byte));
        // A code's number is its place in the list counted from 1: 'A' is at index 9 and gives 10,
        // 'V' is at index 30 and gives 31.
        const int expected = byte != 0 && pos != std::string::npos ? static_cast<int>(pos) + 1 : 1;
        EXPECT_EQ(colour_number(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
    }
    EXPECT_EQ(colour_number('v'), 1);
    EXPECT_EQ(colour_number('0'), 1);
    EXPECT_EQ(colour_number('W'), 1);
}

TEST_F(PageView, FontCodesDecodeAsDigitsAndEverythingElseAsZero) {
    for (int byte = 0; byte < 256; ++byte) {
        const int expected = byte >= '0' && byte <= '9' ? byte - '0' : 0;
        EXPECT_EQ(font_number(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
    }
}

TEST_F(PageView, RuleCodesReadAsRoundedDecimalNumbers) {
    struct Case {
        const char* code;
        int style;
    };
    // The leading number is read and the rest ignored, so "8x" gives 8 but "a8" gives 0. Halves
    // round to the even neighbour: 2.5 goes down to 2 and 3.5 up to 4. Huge values stop at
    // 1000000000.
    const Case cases[] = {
        // clang-format off
        {"0", 0},   {"1", 1},   {"4", 4},   {"8", 8},     {"9", 9},   {"", 0},
        {"x", 0},   {"a8", 0},  {"8x", 8},  {"12", 12},   {"2.5", 2}, {"3.5", 4},
        {"1.5", 2}, {"0.5", 0}, {"7.6", 8}, {"-1", -1},   {"+3", 3},  {".", 0},
        {"-", 0},   {"08", 8},  {".6", 1},  {"99999999999999", 1000000000},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(rule_style(c.code), c.style) << '"' << c.code << '"';
}

// ---- load_page ----------------------------------------------------------------------------------

TEST_F(PageView, UnpacksEveryColumnOfALine) {
    // The first 31 characters are valid codes and the next nine are not, which fills columns 1 to
    // 40. The padding with 'G', code 16, then reaches column 60.
    std::string colours = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabc0 ";
    colours.resize(60, 'G');  // 20 codes missing
    std::string fonts = "0123456789x 2";
    fonts.resize(70, '1');  // 10 codes missing
    // The literal is split because a hex escape takes in every hex digit that follows: 'A' and 'b'
    // would otherwise become part of \x04.
    std::string text =
        "\x04"
        "Ab\xc4\xdb";
    text.resize(50, 'z');
    fixture_store::put(3, 0, text, colours, fonts, "8");
    fixture_store::put_text(3, 1, "<END>");
    load_page(3);

    EXPECT_EQ(view_char(0, 0), -1);
    EXPECT_EQ(view_colour(0, 0), 1);
    EXPECT_EQ(view_font(0, 0), 0);
    // Characters are stored as byte values from 0 to 255, so 0xc4 must come back as 196 and not as
    // a negative number; -1 is kept for a column without a character.
    const int first_chars[] = {4, 'A', 'b', 0xc4, 0xdb, 'z'};
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(view_char(0, c), first_chars[c - 1]) << c;
    EXPECT_EQ(view_char(0, 50), 'z');
    for (int c = 51; c <= 80; ++c) EXPECT_EQ(view_char(0, c), -1) << c;

    for (int c = 1; c <= 31; ++c) EXPECT_EQ(view_colour(0, c), c) << c;
    for (int c = 32; c <= 40; ++c) EXPECT_EQ(view_colour(0, c), 1) << c;  // W..Z, a..c, 0, blank
    EXPECT_EQ(view_colour(0, 60), 16);
    for (int c = 61; c <= 80; ++c) EXPECT_EQ(view_colour(0, c), 1) << c;

    for (int c = 1; c <= 10; ++c) EXPECT_EQ(view_font(0, c), c - 1) << c;
    EXPECT_EQ(view_font(0, 11), 0);
    EXPECT_EQ(view_font(0, 12), 0);
    EXPECT_EQ(view_font(0, 13), 2);
    EXPECT_EQ(view_font(0, 70), 1);
    for (int c = 71; c <= 80; ++c) EXPECT_EQ(view_font(0, c), 0) << c;
    EXPECT_EQ(state.view_rules[0], "8");
}

TEST_F(PageView, OnlyTheFirstEightyCharactersReachTheView) {
    // The box line is 1 + 78 + 1 = 80 characters, so its right corner lands exactly in column 80.
    // The 39 blanks after it make 119, which the stored text keeps in full while the view drops
    // them.
    std::string box = "\xc0" + std::string(78, '\xc4') + "\xd9";
    fixture_store::put_text(1, 0, box + std::string(39, ' '));
    fixture_store::put_text(1, 1, "<END>");
    load_page(1);
    EXPECT_EQ(state.page_text[1 * 5001].size(), 119u);
    EXPECT_EQ(view_char(0, 1), 0xc0);
    EXPECT_EQ(view_char(0, 79), 0xc4);
    EXPECT_EQ(view_char(0, 80), 0xd9);
}

TEST_F(PageView, PageLengthIsTheLastMarkerLine) {
    struct Case {
        std::vector<std::pair<int, std::string>> lines;  // line, text
        int length;
    };
    const Case cases[] = {
        {{{7, "<END>"}}, 7},
        {{}, 4999},
        {{{3, "<END> and more"}}, 3},
        {{{3, "<end>"}}, 4999},
        {{{3, " <END>"}}, 4999},
        {{{3, "<END"}}, 4999},
        {{{0, "<END>"}}, 0},
        {{{5, "<END>"}, {12, "<END>"}}, 12},  // the scan does not stop at the first
        {{{4999, "<END>"}}, 4999},
        {{{5000, "<END>"}}, 4999},  // the store's line 5000 is never read
    };
    for (const Case& c : cases) {
        fixture_store::create();
        for (const auto& [line, text] : c.lines) fixture_store::put_text(6, line, text);
        load_page(6);
        EXPECT_EQ(state.page_length, c.length)
            << (c.lines.empty() ? "no marker" : c.lines.front().second);
    }
}

TEST_F(PageView, MarkerRowKeepsTheOldViewRowAndLaterLinesAreCopied) {
    for (int line = 0; line < 10; ++line) fixture_store::put_text(2, line, "old line", "8");
    fixture_store::put_text(2, 10, "<END>");
    fixture_store::put_text(5, 0, "");
    fixture_store::put_text(5, 1, "new");
    fixture_store::put(5, 4, "<END>", std::string(80, 'V'), std::string(80, '2'), "8");
    load_page(2);
    load_page(5);
    EXPECT_EQ(state.page_length, 4);
    EXPECT_EQ(view_char(1, 1), 'n');
    // "new" ends at column 3. Column 4 held the blank of "old line" and has to become -1, so a
    // shorter line leaves nothing of the longer one behind.
    EXPECT_EQ(view_char(1, 4), -1);
    // Line 4 is the marker: its row still holds page 2's line, rule code included.
    EXPECT_EQ(view_char(4, 1), 'o');
    EXPECT_EQ(view_colour(4, 1), 1);
    EXPECT_EQ(view_font(4, 1), 1);
    EXPECT_EQ(state.view_rules[4], "8");
    // Lines after the marker are unpacked too: empty on page 5.
    EXPECT_EQ(view_char(5, 1), -1);
    EXPECT_EQ(view_font(5, 1), 0);
    EXPECT_EQ(state.view_rules[5], "");
}

TEST_F(PageView, LoadResetsTheScrollPosition) {
    put_solid_page(4, 100, "0");
    // The second pass loads the page that is already open, which must reset the scroll position
    // just like a first load.
    for (int again = 0; again < 2; ++again) {
        state.scroll_line = 40;
        state.scroll_pixel = -7;
        load_page(4);
        EXPECT_EQ(state.scroll_line, 0);
        EXPECT_EQ(state.scroll_pixel, 0);
        EXPECT_EQ(state.page_length, 100);
    }
}

TEST_F(PageView, PageOutsideTheStoreChangesNothing) {
    put_solid_page(4, 20, "0");
    load_page(4);
    // Set after the load, because load_page zeroes it; a refused page number has to leave the 3 in
    // place.
    state.scroll_line = 3;
    for (int page : {-1, 21, 1000}) {
        load_page(page);
        EXPECT_EQ(state.page_length, 20);
        EXPECT_EQ(state.scroll_line, 3);
    }
}

// ---- drawing ------------------------------------------------------------------------------------

TEST_F(PageView, RulesAreDrawnWhereTheirCentreRowFallsInsideTheViewport) {
    struct Case {
        int scroll_pixel, first_row, last_row;  // rows i that get a rule
    };
    // A rule is drawn when its centre, 181 + scroll_pixel + 12 * i, lies in 193 to 568. At 3 the
    // centre of row 32 is 568 and counts; at 4 it is 569 and does not. At -11 row 33 would be
    // centred on 566, yet it gets no rule, since the rows end at 32 however long the page is.
    const Case cases[] = {{0, 1, 32}, {3, 1, 32}, {4, 1, 31}, {-1, 2, 32}, {-11, 2, 32}};
    put_solid_page(1, 200, "1");
    load_page(1);
    for (const Case& c : cases) {
        clear_frame();
        state.scroll_pixel = c.scroll_pixel;
        draw_page_rules(0);
        std::vector<int> expected;
        for (int i = c.first_row; i <= c.last_row; ++i) {
            const int centre = 181 + c.scroll_pixel + 12 * i;
            // Only the centre is tested against the viewport, not the outer rows: with
            // scroll_pixel 0 the rule of row 1 covers 192 to 194 and so starts above it.
            expected.insert(expected.end(), {centre - 1, centre, centre + 1});
            EXPECT_EQ(at(20, centre), 0xFFFFFFu);
            EXPECT_EQ(at(769, centre), 0xFFFFFFu);
            EXPECT_EQ(at(770, centre), untouched);
            EXPECT_EQ(at(19, centre), untouched);
        }
        EXPECT_EQ(written_rows(), expected) << "scroll_pixel " << c.scroll_pixel;
    }
}

TEST_F(PageView, EachLineGetsTheRuleOfItsCode) {
    const std::pair<std::string, Pixel> cases[] = {
        {"0", untouched}, {"1", 0xFFFFFF}, {"4", 0x0000FF},  {"7", 0xFF00FF},
        {"9", untouched}, {"", untouched}, {"x", untouched},
    };
    int line = 0;
    for (const auto& [code, colour] : cases) fixture_store::put_text(1, line++, "", code);
    fixture_store::put_text(1, line, "<END>");
    load_page(1);
    draw_page_rules(0);
    // Case i sits on line i, so its rule is centred on 181 + 12 * i. Row 0 is left out because its
    // centre, 181, is above the viewport and no code would show there.
    for (int i = 1; i < line; ++i) {
        EXPECT_EQ(at(400, 181 + 12 * i), cases[i].second) << '"' << cases[i].first << '"';
    }
}

TEST_F(PageView, ShortPageDrawsNothingBelowItsEnd) {
    put_solid_page(1, 200, "1");
    fixture_store::put_text(2, 0, "");
    for (int line = 1; line < 7; ++line) fixture_store::put_text(2, line, "\xdb\xdb", "1");
    fixture_store::put_text(2, 7, "<END>");
    // Page 1 goes first to fill the view with ruled solid lines. Row 7 still holds one after page
    // 2 is loaded, because a marker line is not unpacked, so drawing has to stop at page_length to
    // keep it off the screen.
    load_page(1);
    load_page(2);
    draw_page_rules(0);
    draw_page_text(0);
    const std::vector<int> rows = written_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 192);              // the rule of row 1, one row above the viewport
    // This is row 258. The rule of row 6 ends at 254, so the text sets the limit; a rule on row 7
    // would be centred on 265.
    EXPECT_EQ(rows.back(), 175 + 12 * 7 - 1);  // the last row of line 6
}

TEST_F(PageView, UnruledInnerRowsAreOpaqueAndEverythingElseTransparent) {
    // 'g' has background pixels: opaque cells paint them black, transparent ones leave them.
    struct Case {
        int row;  // view row i
        std::string rule;
        bool opaque;
    };
    // Opaque cells need a row from 1 to 30 and a rule code that is exactly "0". The code is
    // matched as text, not by its style: rule_style reads "" as 0, yet the cell is transparent.
    const Case cases[] = {
        {1, "0", true},   {15, "0", true},  {30, "0", true}, {0, "0", false},
        {31, "0", false}, {32, "0", false}, {5, "8", false}, {5, "9", false},
        {5, "", false},   {5, "00", false}, {5, "1", false},
    };
    for (const Case& c : cases) {
        fixture_store::create();
        for (int line = 0; line < 33; ++line) {
            fixture_store::put_text(1, line, line == c.row ? " g" : "",
                                    line == c.row ? c.rule : "0");
        }
        fixture_store::put_text(1, 33, "<END>");
        load_page(1);
        // Unscrolled, row 0 covers 175 to 186, wholly above the viewport. Moved by 12 it covers
        // 187 to 198, which leaves its last six pixel rows to look at.
        state.scroll_pixel = c.row == 0 ? 12 : 0;  // bring row 0 into the viewport
        clear_frame();
        draw_page_text(0);
        const int y = 175 + state.scroll_pixel + 12 * c.row;
        int painted_background = 0, glyph = 0;
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 9; ++j) {
                const int fy = y + i;
                // Rows 0 and 32 are cut by the viewport, so only the visible part of the glyph is
                // counted: row 32 covers 559 to 570 and loses its last pixel row.
                if (fy < 193 || fy > 569) continue;
                // Index 0 is a background pixel; other values pick the shade from colour_table[1],
                // as put_text lines use colour 1.
                const int v = fixture_font::glyph_index('g', 1, i, j);
                const Pixel p = at(23 + 9 * 2 + j, fy);  // column 2
                if (v == 0) painted_background += p == 0;
                if (v != 0) glyph += p == state.colour_table[1][v];
            }
        }
        EXPECT_GT(glyph, 0) << "row " << c.row << " rule " << c.rule;
        EXPECT_EQ(painted_background > 0, c.opaque)
            << "row " << c.row << " rule \"" << c.rule << '"';
        // The blank of column 1 paints nothing in either kind of cell.
        for (int j = 0; j < 9; ++j) EXPECT_EQ(at(32 + j, std::max(y + 5, 193)), untouched);
    }
}

TEST_F(PageView, TextIsClippedToTheViewportOfTheSkin) {
    struct Case {
        int skin, scroll_pixel;
        int first_row, last_row;
    };
    // View row i starts at 175 + scroll_pixel + 12 * i, and the last one drawn is 32. Unscrolled
    // it ends at 570, which skin 2 shows and skin 1 cuts at 569. At -6 it ends at 564 and no row
    // 33 follows, so the bottom of the viewport stays empty.
    const Case cases[] = {
        {1, 0, 193, 569},
        {2, 0, 193, 570},
        {1, 6, 193, 569},
        {2, -6, 193, 564},
    };
    put_solid_page(1, 200, "0");
    load_page(1);
    for (const Case& c : cases) {
        state.current_skin = c.skin;
        state.scroll_pixel = c.scroll_pixel;
        clear_frame();
        draw_page_text(0);
        EXPECT_EQ(written_rows(), range(c.first_row, c.last_row))
            << "skin " << c.skin << " scroll_pixel " << c.scroll_pixel;
        // Column 1 starts at x 32, column 80 ends at x 751; column 0 draws nothing.
        EXPECT_EQ(at(31, 300), untouched);
        EXPECT_NE(at(32, 300), untouched);
        EXPECT_NE(at(751, 300), untouched);
        EXPECT_EQ(at(752, 300), untouched);
    }
}

TEST_F(PageView, CellsOfFontZeroOrThreeAndControlCodesDrawNothing) {
    std::string fonts(80, '1');
    fonts[0] = '0';
    fonts[1] = '3';
    fixture_store::put(1, 0, "", std::string(80, '1'), std::string(80, '1'), "0");
    // Columns 1 to 3 each have one reason to stay empty: font 0, font 3, and code 4 in the
    // drawable font 1. Column 4 is a plain block in font 1 and proves that the line is drawn at
    // all.
    fixture_store::put(1, 1, "\xdb\xdb\x04\xdb", std::string(80, '1'), fonts, "0");
    fixture_store::put_text(1, 2, "<END>");
    load_page(1);
    draw_page_text(0);
    // The sample is the middle of each cell, x 36, 45 and 54. Pixel row 195 belongs to view row 1,
    // which covers 187 to 198; row 0 would lie above the viewport.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(at(23 + 9 * c + 4, 195), untouched) << c;
    EXPECT_NE(at(23 + 9 * 4 + 4, 195), untouched);
}

}  // namespace
