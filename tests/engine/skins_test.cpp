// Skins, layout numbers and pointer: palette conversion, background rendering and copying,
// the pointer images and button table read from the layout numbers, and the pointer's bounds.
#include "engine/skins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/state.h"

namespace {

// Two small fixture skins: palettes whose entries differ per skin and per byte, and pictures
// whose indices follow the pixel position, so a misplaced or mixed-up pixel shows.
struct SkinFixture {
    // Indexed by skin number, so slot 0 stays empty. State is handed pointers and sizes taken from
    // these vectors, so the fixture object must stay alive while load_skin_pictures reads them.
    std::vector<std::uint8_t> palette[3];
    std::vector<std::uint8_t> picture[3];

    SkinFixture() {
        for (int skin = 1; skin <= 2; ++skin) {
            palette[skin].resize(768);
            for (int k = 0; k < 256; ++k) {
                // Red rises with the entry while green falls, so swapped channels show up at once:
                // entry 0x12 is 0x12, 0xED and then 40 or 80 for skin 1 or 2.
                palette[skin][3 * k] = static_cast<std::uint8_t>(k);              // R
                palette[skin][3 * k + 1] = static_cast<std::uint8_t>(255 - k);    // G
                palette[skin][3 * k + 2] = static_cast<std::uint8_t>(skin * 40);  // B
            }
            picture[skin].resize(frame_pixels);
            for (int n = 0; n < frame_pixels; ++n) {
                const int x = n % frame_width, y = n / frame_width;
                // One row down adds 3, one column right adds 1 and the other skin adds 7. At (1,
                // 1) skin 1 gives 1 + 3 + 7 = 11; the mask wraps larger sums into the 256 palette
                // entries.
                picture[skin][n] = static_cast<std::uint8_t>((x + 3 * y + 7 * skin) & 0xFF);
            }
            state.skin_palette_data[skin] = {palette[skin].data(), palette[skin].size()};
            state.skin_picture_data[skin] = {picture[skin].data(), picture[skin].size()};
        }
        state.picture_width = 800;
        state.picture_height = 600;
        // The destination pictures get their full frame size here, before a test calls
        // load_skin_pictures.
        for (int skin = 1; skin <= 2; ++skin) state.skin_picture[skin].resize(frame_pixels);
    }

    // The pixel the fixture's skin shows at (x, y).
    Pixel expected(int skin, int x, int y) const {
        // Repeats the index formula and the palette formula together. For skin 2 at (799, 0) the
        // sum is 813, which wraps to 45, giving red 45, green 210 and blue 80.
        const int k = (x + 3 * y + 7 * skin) & 0xFF;
        return (Pixel(k) << 16) | (Pixel(255 - k) << 8) | Pixel(skin * 40);
    }
};

// Every test starts from reset state, because the engine functions work on the global state
// instead of taking it as an argument.
class Skins : public ::testing::Test {
protected:
    void SetUp() override { reset_state(); }
    Pixel at(int x, int y) const { return state.frame_buffer[y * frame_width + x]; }
};

TEST_F(Skins, PaletteEntriesAreRedGreenBlueFromTheTriples) {
    SkinFixture fixture;
    load_skin_pictures();
    for (int skin = 1; skin <= 2; ++skin) {
        EXPECT_EQ(state.skin_palette[skin][0], (0u << 16) | (255u << 8) | Pixel(skin * 40));
        EXPECT_EQ(state.skin_palette[skin][0x12], (0x12u << 16) | (0xEDu << 8) | Pixel(skin * 40));
        EXPECT_EQ(state.skin_palette[skin][255], (255u << 16) | Pixel(skin * 40));
        // Index 801 is pixel (1, 1) in rows of 800, so the expected indices are 11 for skin 1 and
        // 18 for skin 2.
        EXPECT_EQ(state.skin_picture[skin][801], (1 + 3 + 7 * skin) & 0xFF);
    }
}

TEST_F(Skins, BothBackgroundsRenderedInOnePassAndCopiedBySkin) {
    SkinFixture fixture;
    load_skin_pictures();
    // The third and fourth arguments are the last column and row offsets, not a width and height:
    // 799 and 599 cover the full 800 by 600 picture.
    render_skin_backgrounds(0, 0, 799, 599, 0, 0);

    struct Case {
        int current_skin;
        int shown;
    };
    // Skin numbers 3 and 0 have no pictures of their own and are expected to show skin 2.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.current_skin);
        // White cannot occur in either fixture skin, whose blue is 40 or 80, so a white pixel left
        // after the copy must be an old one.
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0xFFFFFFu);
        state.current_skin = c.current_skin;
        copy_skin_background();
        for (const auto& [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}}) {
            EXPECT_EQ(at(x, y), fixture.expected(c.shown, x, y)) << x << "," << y;
        }
        // No pixel of the previous frame survives.
        EXPECT_EQ(std::count(state.frame_buffer.begin(), state.frame_buffer.end(), 0xFFFFFFu), 0);
    }
}

TEST_F(Skins, RenderCoversTheInclusiveRectangleAtItsDestination) {
    SkinFixture fixture;
    load_skin_pictures();
    // The filler's blue byte is 0xEF, which no fixture pixel has, so untouched background pixels
    // can be told from rendered ones.
    state.skin_background[1].assign(frame_pixels, 0xABCDEF);
    state.skin_background[2].assign(frame_pixels, 0xABCDEF);
    render_skin_backgrounds(10, 20, 2, 1, 100, 200);  // 3 columns, 2 rows
    for (int skin = 1; skin <= 2; ++skin) {
        const std::vector<Pixel>& bg = state.skin_background[skin];
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Source and destination advance together: background pixel (102, 201) must show
                // picture pixel (12, 21).
                EXPECT_EQ(bg[(200 + r) * 800 + 100 + c], fixture.expected(skin, 10 + c, 20 + r));
            }
        }
        // These four pixels touch the 3 by 2 block on its right, bottom, top and left, and catch a
        // rectangle that is one too large in any direction.
        EXPECT_EQ(bg[200 * 800 + 103], 0xABCDEFu);
        EXPECT_EQ(bg[202 * 800 + 100], 0xABCDEFu);
        EXPECT_EQ(bg[199 * 800 + 100], 0xABCDEFu);
        EXPECT_EQ(bg[200 * 800 + 99], 0xABCDEFu);
    }
}

TEST_F(Skins, PointerImagesFromTheCodes) {
    state.pointer_normal.resize(122);
    state.pointer_hover.resize(122);
    read_pointer_images();
    // An image has 11 rows of 11 pixels, so the position has moved by one code per pixel, although
    // two images were filled.
    EXPECT_EQ(state.ui_data_pos, 121u);
    struct Case {
        int row, column;
        Pixel normal, hover;
    };
    // Each code selects a pair of colours, one for the normal arrow and one for the hover arrow,
    // and both images share the same shape. Zero means transparent.
    const Case cases[] = {
        {0, 0, 0x111133, 0x221100},   // tip: outline
        {0, 9, 0, 0},                 // outside
        {1, 1, 0x8888AA, 0xDDBB77},   // body
        {1, 2, 0xCCCCEE, 0xFFEEAA},   // highlight
        {2, 1, 0x555577, 0x995522},   // shade
        {6, 10, 0x111133, 0x221100},  // rightmost outline pixel
        {7, 2, 0, 0},
        {10, 6, 0x111133, 0x221100},  // lowest outline pixel
        {10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state.pointer_normal[c.row * 11 + c.column], c.normal)
            << c.row << "," << c.column;
        EXPECT_EQ(state.pointer_hover[c.row * 11 + c.column], c.hover) << c.row << "," << c.column;
    }
}

TEST_F(Skins, ButtonLayoutForBothSkins) {
    // The two readers share ui_data_pos, so the order matters: the images leave it at 121, and the
    // button layout takes the next 100 numbers and ends at 221.
    read_pointer_images();
    read_button_layout();
    EXPECT_EQ(state.ui_data_pos, 221u);
    struct Case {
        int button;
        int x1, y1, w1, h1;
        int x2, y2, w2, h2;
    };
    const Case cases[] = {
        {1, 35, 40, 88, 19, 25, 49, 76, 19},    {2, 35, 65, 88, 19, 25, 73, 76, 19},
        {3, 35, 90, 88, 19, 25, 97, 76, 19},    {4, 672, 65, 88, 19, 698, 73, 76, 19},
        {5, 672, 90, 88, 19, 698, 97, 76, 19},  {6, 672, 40, 88, 19, 698, 49, 76, 19},
        {7, 9, 132, 57, 19, 18, 137, 43, 8},    {8, 73, 132, 57, 19, 79, 137, 44, 8},
        {9, 665, 132, 57, 19, 669, 137, 44, 8}, {10, 729, 132, 57, 19, 733, 137, 43, 8},
    };
    const ButtonRects& s1 = state.button_rects[1];
    const ButtonRects& s2 = state.button_rects[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int i = c.button;
        EXPECT_EQ((std::array{s1.x[i], s1.y[i], s1.width[i], s1.height[i]}),
                  (std::array{c.x1, c.y1, c.w1, c.h1}));
        EXPECT_EQ((std::array{s2.x[i], s2.y[i], s2.width[i], s2.height[i]}),
                  (std::array{c.x2, c.y2, c.w2, c.h2}));
        // Buttons 3 and 7 are the ones that start active; no button starts with any glow.
        EXPECT_EQ(state.button_active[i], (i == 3 || i == 7) ? 1 : 0);
        EXPECT_EQ(state.button_glow[i], 0);
    }
    // Buttons are numbered from 1, so slot 0 of each array belongs to no button and has to remain
    // zero.
    for (const std::vector<int>* array : std::initializer_list<const std::vector<int>*>{
             &s1.x, &s1.y, &s1.width, &s1.height, &s2.x, &s2.y, &s2.width, &s2.height,
             &state.button_active, &state.button_glow}) {
        EXPECT_EQ((*array)[0], 0);
    }
}

// Adds loaded pointer images and a uniformly filled frame. The base SetUp has to run first, since
// its reset would otherwise discard the images.
class Pointer : public Skins {
protected:
    void SetUp() override {
        Skins::SetUp();
        read_pointer_images();
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0x123456u);
    }
    // Counts pixels that differ from the fill colour, which works as a count of drawn pixels
    // because the arrow colours checked above all differ from it.
    int changed() const {
        return static_cast<int>(state.frame_buffer.size() - std::count(state.frame_buffer.begin(),
                                                                       state.frame_buffer.end(),
                                                                       0x123456u));
    }
};

TEST_F(Pointer, DrawnWholeInsideTheBoundsAndNotAtAllOutside) {
    struct Case {
        int x, y;
        bool drawn;
    };
    // Position 0 is refused on both axes, as are x = 792 and y = 592. From (789, 589), the largest
    // position poll_input yields, the 11 by 11 image ends exactly at column 799 and row 599.
    const Case cases[] = {{1, 1, true},     {789, 589, true},  {0, 100, false},
                          {100, 0, false},  {792, 100, false}, {100, 592, false},
                          {-5, 100, false}, {100, 700, false}};
    // Drawn whole means every opaque pixel of the image.
    int opaque = 0;
    // The expected count comes from the image itself, with zero pixels left out because drawing
    // skips them.
    for (int k = 0; k < 121; ++k) opaque += state.pointer_normal[k] != 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), 0x123456u);
        draw_pointer(c.x, c.y);
        EXPECT_EQ(changed(), c.drawn ? opaque : 0);
    }
}

TEST_F(Pointer, LastPixelsReachTheFrameCornerAndTransparentPixelsStay) {
    draw_pointer(789, 589);
    EXPECT_EQ(at(789, 589), 0x111133u);  // the tip sits at the position
    // This is image pixel row 6, column 10: 789 + 10 = 799 and 589 + 6 = 595. The next check is
    // row 10, column 6.
    EXPECT_EQ(at(799, 595), 0x111133u);  // last column
    EXPECT_EQ(at(795, 599), 0x111133u);  // last row
    EXPECT_EQ(at(798, 589), 0x123456u);  // row 0, column 9 is transparent
    EXPECT_EQ(at(799, 599), 0x123456u);
}

TEST_F(Pointer, KindChoosesTheImage) {
    state.pointer_kind = 2;
    draw_pointer(100, 100);
    EXPECT_EQ(at(100, 100), 0x221100u);
    EXPECT_EQ(at(101, 101), 0xDDBB77u);
    // Pixel (1, 1) is body colour, so it tells the two images apart away from the outline. The
    // second draw lands on the same spot and must replace it.
    state.pointer_kind = 1;
    draw_pointer(100, 100);
    EXPECT_EQ(at(101, 101), 0x8888AAu);
}

TEST_F(Pointer, PositionsPastTheClampStayInsideTheFrame) {
    // 791, 591 pass the position test; what would fall outside the frame is left out.
    draw_pointer(791, 591);
    EXPECT_EQ(at(791, 591), 0x111133u);
    // Image column 8 lands on 799. Columns 9 and 10 would be 800 and 801, which in a row-major
    // buffer are the first pixels of the following row.
    EXPECT_EQ(at(799, 591), 0x111133u);
    EXPECT_EQ(at(0, 0), 0x123456u);  // nothing wrapped onto the next row's start
}

}  // namespace
