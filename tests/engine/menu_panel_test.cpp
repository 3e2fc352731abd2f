// Menu panel, button highlights and ticker: title placement, labels per menu column, hover and
// selected bands, the glow sequence, active buttons, and the ticker's step, clip and wrap.
#include "engine/menu_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/skins.h"
#include "engine/state.h"
#include "engine/text_renderer.h"
#include "tests/engine/support/fixture_font.h"

namespace {

// The blend of colour (r, g, b) with weight alpha/256 over a black pixel.
Pixel over_black(int alpha, int r, int g, int b) {
    return (Pixel(r * alpha / 256) << 16) | (Pixel(g * alpha / 256) << 8) | Pixel(b * alpha / 256);
}

const std::string block = "\xDB";  // the full block: a solid 9x12 cell in the fixture font

std::string blocks(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += block;
    return s;
}

class MenuPanel : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        fixture_font::install();
        read_pointer_images();
        read_button_layout();
    }
    Pixel at(int x, int y) const { return state.frame_buffer[y * frame_width + x]; }
    void clear_frame() { std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0u); }
    // Columns of row y within [x0, x1] whose pixel is not `background`.
    int marked(int y, int x0, int x1, Pixel background) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x) n += at(x, y) != background;
        return n;
    }
};

TEST_F(MenuPanel, TitleCentredRoundingHalfToEven) {
    struct Case {
        int length, x;
    };
    for (const Case c : {Case{19, 318}, Case{20, 314}, Case{21, 310}, Case{1, 400}}) {
        SCOPED_TRACE(c.length);
        state.current_menu = 0;  // title and rules only
        state.menu_title = blocks(c.length);
        clear_frame();
        draw_menu();
        EXPECT_EQ(at(c.x - 1, 47), 0u);
        EXPECT_NE(at(c.x, 47), 0u);
        EXPECT_NE(at(c.x + 9 * c.length - 1, 47), 0u);
        EXPECT_EQ(at(c.x + 9 * c.length, 47), 0u);
        EXPECT_EQ(at(c.x, 41), 0u);  // the title's rows are 42..53
        EXPECT_NE(at(c.x, 42), 0u);
        EXPECT_NE(at(c.x, 53), 0u);
        EXPECT_EQ(at(c.x, 54), 0u);
    }
}

TEST_F(MenuPanel, TitleIsClippedToTheMenuBox) {
    state.current_menu = 0;
    state.menu_title = blocks(70);  // wider than the box
    clear_frame();
    draw_menu();
    EXPECT_EQ(at(145, 47), 0u);
    EXPECT_NE(at(146, 47), 0u);
    EXPECT_NE(at(649, 47), 0u);
    EXPECT_EQ(at(650, 47), 0u);
}

TEST_F(MenuPanel, AnimatedRulesOnTheirRows) {
    state.current_menu = 0;
    clear_frame();
    draw_menu();
    for (int row : {56, 58, 121, 123}) EXPECT_GT(marked(row, 144, 651, 0), 400) << row;
    for (int row : {55, 59, 120, 124}) EXPECT_EQ(marked(row, 0, 799, 0), 0) << row;
}

TEST_F(MenuPanel, PositionsShowTheOpenMenusEntries) {
    // Entry k's label is k full blocks, so the width of the label tells which entry is shown.
    for (int k = 1; k <= 20; ++k) {
        state.menu_labels[k] = blocks(k);
        state.menu_enabled[k] = 1;
    }
    state.menu_enabled[18] = 0;  // disabled: band but no label
    const Pixel band = over_black(60, 100, 100, 100);
    struct Case {
        int menu, position, label_x, label_y, width;
    };
    const Case cases[] = {
        {1, 1, 148, 60, 9 * 1},   {1, 5, 148, 108, 9 * 5}, {1, 6, 402, 60, 9 * 6},
        {1, 9, 402, 96, 9 * 9},   {2, 1, 148, 60, 9 * 11}, {2, 2, 148, 72, 9 * 13},
        {2, 5, 148, 108, 9 * 16}, {2, 6, 402, 60, 9 * 17}, {2, 7, 402, 72, 0},
        {2, 9, 402, 96, 9 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << " position " << c.position);
        state.current_menu = c.menu;
        clear_frame();
        draw_menu();
        // Row label_y + 5 lies in the hover band; the label shows through it.
        EXPECT_EQ(marked(c.label_y + 5, c.label_x, c.label_x + 245, band), c.width);
        EXPECT_EQ(at(c.label_x + 240, c.label_y + 5), band);
    }
}

TEST_F(MenuPanel, SwitchLabelNamesTheOtherMenuUnderItsBand) {
    // Rows 108..120 right of column 400 hold only the switch: its label, then its dim band.
    const auto switch_area = [this] {
        std::vector<Pixel> area;
        for (int y = 108; y <= 120; ++y) {
            for (int x = 400; x <= 660; ++x) area.push_back(at(x, y));
        }
        return area;
    };
    for (const auto& [menu, text] :
         {std::pair{1, "> Articles Menu"}, std::pair{2, "> Charts Menu"}}) {
        SCOPED_TRACE(menu);
        state.current_menu = menu;
        clear_frame();
        draw_menu();
        const std::vector<Pixel> shown = switch_area();
        clear_frame();
        draw_string_clipped(text, 402, 108, 146, 649, 40, 145, 1, 1);
        blend_rect(402, 109, 245, 10, 60, 100, 100, 100);
        EXPECT_EQ(shown, switch_area());
    }
}

TEST_F(MenuPanel, HoverBandLightsOnlyStrictlyInsideAndWithoutLatch) {
    const Pixel lit = over_black(125, 100, 100, 132);
    const Pixel dim = over_black(60, 100, 100, 100);
    struct Case {
        int x, y, latch;
        bool lit;
    };
    const Case cases[] = {
        {149, 62, 0, true},  {392, 70, 0, true},  {148, 62, 0, false}, {393, 62, 0, false},
        {149, 61, 0, false}, {149, 71, 0, false}, {149, 62, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " latch " << c.latch);
        state.mouse_x = c.x;
        state.mouse_y = c.y;
        state.click_latch = c.latch;
        state.pointer_kind = 1;
        clear_frame();
        draw_menu();
        EXPECT_EQ(at(390, 66), c.lit ? lit : dim);  // position 1's band, right of its label
        EXPECT_EQ(state.pointer_kind, c.lit ? 2 : 1);
    }
}

TEST_F(MenuPanel, SwitchAndDisabledEntriesHaveBandsToo) {
    state.menu_enabled[18] = 0;  // position 7 of the articles menu
    const Pixel lit = over_black(125, 100, 100, 132);
    for (const auto& [x, y, band_x, band_y] : {std::array{500, 75, 640, 78},       // disabled entry
                                               std::array{500, 112, 640, 115}}) {  // switch
        state.mouse_x = x;
        state.mouse_y = y;
        clear_frame();
        draw_menu();
        EXPECT_EQ(at(band_x, band_y), lit);
        EXPECT_EQ(state.pointer_kind, 2);
    }
}

TEST_F(MenuPanel, SelectedBandIsRedAndOneRowHigher) {
    state.current_menu = 2;
    state.menu_selected[13] = 1;  // position 2 of the articles menu
    state.menu_selected[21] = 1;  // the switch has a selected band as well
    clear_frame();
    draw_menu();
    const Pixel red = over_black(90, 200, 100, 100);
    EXPECT_EQ(at(390, 72), red);  // row 72 is above the hover band
    EXPECT_EQ(at(390, 84), 0u);   // position 3 is not selected
    EXPECT_EQ(at(645, 108), red);
    EXPECT_EQ(at(390, 60), 0u);
    // Over the dim hover band the red one is blended on top.
    EXPECT_NE(at(390, 76), red);
    EXPECT_NE(at(390, 76), over_black(60, 100, 100, 100));
}

class ButtonGlow : public MenuPanel {
protected:
    // Drawn alphas over a black frame, read from one pixel of button 1 per frame.
    std::vector<int> alphas_drawn(int frames, int skin) {
        std::vector<int> out;
        for (int f = 0; f < frames; ++f) {
            clear_frame();
            draw_button_glow();
            const Pixel p = skin == 1 ? at(60, 50) : at(60, 60);
            int alpha = -1;
            for (int a = 0; a <= 125; ++a) {
                const Pixel want =
                    skin == 1 ? over_black(a, 30, 50, 125) : over_black(a, 50, 100, 250);
                if (want == p) {
                    alpha = a;
                    break;
                }
            }
            out.push_back(alpha);
        }
        return out;
    }
};

TEST_F(ButtonGlow, RisesWhileRestingAndFadesAfterLeaving) {
    state.mouse_x = 60;
    state.mouse_y = 50;  // inside skin 1's quit button
    std::vector<int> want;
    for (int a = 0; a <= 119; a += 7) want.push_back(a);
    want.insert(want.end(), {122, 122, 122});
    const std::vector<int> rising = alphas_drawn(static_cast<int>(want.size()), 1);
    // Alphas that differ by less than 3 can blend to the same pixel: compare with tolerance 2.
    ASSERT_EQ(rising.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(rising[k], want[k], 2) << "frame " << k + 1;
    }
    EXPECT_EQ(state.button_glow[1], 125);
    EXPECT_EQ(state.pointer_kind, 2);

    state.mouse_x = 400;  // away from every button
    state.mouse_y = 300;
    alphas_drawn(40, 1);
    EXPECT_EQ(state.button_glow[1], 5);  // 122, 119, ..., 5 stored after 40 frames
    EXPECT_EQ(state.pointer_kind, 1);
    alphas_drawn(1, 1);
    EXPECT_EQ(state.button_glow[1], 2);
    alphas_drawn(1, 1);
    EXPECT_EQ(state.button_glow[1], 0);
}

TEST_F(ButtonGlow, StoredSequenceFromRest) {
    state.mouse_x = 60;
    state.mouse_y = 50;
    std::vector<int> stored;
    for (int f = 0; f < 20; ++f) {
        draw_button_glow();
        stored.push_back(state.button_glow[1]);
    }
    const std::vector<int> want = {10, 17, 24, 31,  38,  45,  52,  59,  66,  73,
                                   80, 87, 94, 101, 108, 115, 122, 125, 125, 125};
    EXPECT_EQ(stored, want);
}

TEST_F(ButtonGlow, HeldPressShowsHoverArrowButNoRise) {
    state.mouse_x = 60;
    state.mouse_y = 50;
    state.click_latch = 1;
    state.button_glow[1] = 30;
    draw_button_glow();
    EXPECT_EQ(state.pointer_kind, 2);
    EXPECT_EQ(state.button_glow[1], 27);
}

TEST_F(ButtonGlow, ActiveButtonsKeepTheirColourAndNeverHover) {
    struct Case {
        int skin, x, y;
        Pixel colour;
    };
    // Button 3 (the articles menu) is active at start.
    for (const Case c : {Case{1, 60, 100, over_black(125, 125, 70, 20)},
                         Case{2, 60, 105, over_black(95, 100, 150, 250)}}) {
        SCOPED_TRACE(c.skin);
        state.current_skin = c.skin;
        state.mouse_x = c.x;
        state.mouse_y = c.y;
        state.button_glow[3] = 50;
        clear_frame();
        draw_button_glow();
        EXPECT_EQ(at(c.x, c.y), c.colour);
        EXPECT_EQ(state.pointer_kind, 1);
        EXPECT_EQ(state.button_glow[3], 47);  // the stored glow still fades
    }
}

TEST_F(ButtonGlow, SkinTwoUsesItsOwnRectanglesAndColours) {
    state.current_skin = 2;
    state.mouse_x = 30;  // inside skin 2's quit button (26..100), left of skin 1's (36..)
    state.mouse_y = 62;
    state.button_glow[1] = 53;
    clear_frame();
    draw_button_glow();
    EXPECT_EQ(state.pointer_kind, 2);
    EXPECT_EQ(state.button_glow[1], 60);
    EXPECT_EQ(at(30, 62), over_black(50, 50, 100, 250));
    EXPECT_EQ(at(25, 49), over_black(50, 50, 100, 250));   // first pixel of the rectangle
    EXPECT_EQ(at(101, 68), over_black(50, 50, 100, 250));  // last pixel (inclusive)
    EXPECT_EQ(at(102, 68), 0u);
    // Skin 2's module buttons are 9 rows high.
    EXPECT_EQ(at(20, 145), over_black(95, 100, 150, 250));
    EXPECT_EQ(at(20, 146), 0u);
}

class Ticker : public MenuPanel {
protected:
    // Lit columns of the ticker's middle row inside the menu box, and the first of them.
    std::pair<int, int> frame(int row) {
        clear_frame();
        draw_ticker();
        int first = -1, count = 0;
        for (int x = 0; x < 800; ++x) {
            if (at(x, row) != 0) {
                if (first < 0) first = x;
                ++count;
            }
        }
        return {count, first};
    }
};

TEST_F(Ticker, MovesOnePixelAFrameAndOneCharacterEveryNine) {
    state.ticker_lines[1] = blocks(3);
    struct Step {
        int frame;      // 1-based
        int columns;    // lit columns of the text, clipped at 146
        int pos_after;  // ticker_pos after the frame
    };
    const Step steps[] = {
        {1, 27, 1},  {2, 26, 1},  {10, 18, 2},  // shift 9: the first character is clipped away
        {11, 17, 2}, {19, 9, 3},  {20, 8, 3},
        {28, 0, 1},  {29, 26, 1},  // the line starts again from its first character, no seamless
                                   // join
    };
    int f = 0;
    for (const Step& s : steps) {
        std::pair<int, int> got;
        while (f < s.frame) {
            got = frame(128);
            ++f;
        }
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(got.first, s.columns);
        if (s.columns > 0) {
            EXPECT_EQ(got.second, 146);
        }
        EXPECT_EQ(state.ticker_pos, s.pos_after);
    }
}

TEST_F(Ticker, ShowsTheChosenSongsLineOnTheSkinsRow) {
    for (int k = 1; k <= 4; ++k) state.ticker_lines[k] = blocks(k);
    state.ticker_song = 3;
    EXPECT_EQ(frame(128).first, 27);
    state.ticker_shift = 0.0;
    EXPECT_EQ(frame(123).first, 27);  // skin 1: rows 123..134
    state.ticker_shift = 0.0;
    EXPECT_EQ(frame(135).first, 0);
    state.current_skin = 2;  // skin 2: one row lower
    state.ticker_shift = 0.0;
    EXPECT_EQ(frame(123).first, 0);
    state.ticker_shift = 0.0;
    EXPECT_EQ(frame(135).first, 27);
}

TEST_F(Ticker, EmptyLineDrawsNothingAndStaysAtTheStart) {
    for (int f = 0; f < 30; ++f) {
        EXPECT_EQ(frame(128).first, 0);
        EXPECT_EQ(state.ticker_pos, 1);
    }
}

TEST_F(Ticker, ClippedAtTheRightEndOfTheBox) {
    state.ticker_lines[1] = blocks(80);
    const auto [columns, first] = frame(128);
    EXPECT_EQ(first, 146);
    EXPECT_EQ(columns, 649 - 146 + 1);
}

}  // namespace
