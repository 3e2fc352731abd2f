// The two skins: palettes, the exact plain regions the engine draws into, and the button faces
// at the rectangles of the layout numbers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "assets/pictures.h"
#include "engine/ui_data_stream.h"

namespace {

struct Skin {
    int number;
    const std::uint8_t* picture;
    const std::uint8_t* palette;
};

const Skin skins[] = {{1, grunge_skin_bytes, grunge_skin_palette_bytes},
                      {2, carbon_skin_bytes, carbon_skin_palette_bytes}};

using Colour = std::array<int, 3>;

Colour colour_at(const Skin& s, int x, int y) {
    const std::uint8_t* rgb = s.palette + 3 * s.picture[y * 800 + x];
    return {rgb[0], rgb[1], rgb[2]};
}

double luminance(const Colour& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

struct Rect {
    int x0, y0, x1, y1;  // inclusive
};

TEST(Skins, PalettesStartBlack) {
    for (const Skin& s : skins) {
        EXPECT_EQ(s.palette[0], 0) << s.number;
        EXPECT_EQ(s.palette[1], 0) << s.number;
        EXPECT_EQ(s.palette[2], 0) << s.number;
    }
    EXPECT_EQ(sizeof(grunge_skin_bytes), 480000u);
    EXPECT_EQ(sizeof(carbon_skin_bytes), 480000u);
}

// The plain regions: menu box, text area, scroll channel (under the knob's columns, over its
// travel from row 195 to row 575).
struct PlainRegion {
    int skin;
    const char* name;
    Rect rect;
    Colour colour;     // empty red -1: any single dark colour
    int lower_corner;  // rows and columns of the rounded lower corners left out
};

const PlainRegion plain_regions[] = {
    {1, "menu box", {144, 39, 651, 147}, {0, 0, 0}, 0},
    {1, "text area", {19, 192, 770, 570}, {0, 0, 0}, 0},
    {1, "scroll channel", {779, 195, 787, 575}, {-1, 0, 0}, 0},
    {2, "menu box", {145, 36, 652, 148}, {4, 2, 4}, 12},
    {2, "text area", {21, 193, 770, 571}, {4, 2, 4}, 0},
    {2, "scroll channel", {783, 195, 792, 575}, {-1, 0, 0}, 0},
};

TEST(Skins, PlainRegionsHaveOneExactColourAndEndAtTheirEdges) {
    for (const PlainRegion& region : plain_regions) {
        const Skin& s = skins[region.skin - 1];
        const Rect& r = region.rect;
        SCOPED_TRACE(std::string(region.name) + " of skin " + std::to_string(region.skin));
        Colour want = region.colour;
        if (want[0] < 0) want = colour_at(s, r.x0, r.y0);
        EXPECT_LE(std::max({want[0], want[1], want[2]}), 24);  // dark
        int wrong = 0;
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                const int c = region.lower_corner;
                const bool in_corner = y > r.y1 - c && (x < r.x0 + c || x > r.x1 - c);
                if (!in_corner) wrong += colour_at(s, x, y) != want;
            }
        }
        EXPECT_EQ(wrong, 0);
        if (region.lower_corner > 0) {
            // Rounded: the corner pixels themselves are not the box, the bottom row's middle is.
            EXPECT_NE(colour_at(s, r.x0, r.y1), want);
            EXPECT_NE(colour_at(s, r.x1, r.y1), want);
            EXPECT_EQ(colour_at(s, (r.x0 + r.x1) / 2, r.y1), want);
        }
        // The ring of pixels just outside is a border, not more of the same colour. The channel
        // is bounded only across: its ends lie beyond the knob's travel.
        int ring = 0, same = 0;
        for (int x = r.x0 - 1; x <= r.x1 + 1; ++x) {
            for (int y : {r.y0 - 1, r.y1 + 1}) {
                if (region.colour[0] < 0) continue;
                ++ring;
                same += colour_at(s, x, y) == want;
            }
        }
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x : {r.x0 - 1, r.x1 + 1}) {
                ++ring;
                same += colour_at(s, x, y) == want;
            }
        }
        EXPECT_LT(same, ring / 20);
    }
}

// The button rectangles, read from the layout numbers the engine reads.
Rect button_rect(int skin, int button) {
    const int at = ui_data_button_at(skin, button);
    const int x = ui_data_stream[at], y = ui_data_stream[at + 1];
    return {x, y, x + ui_data_stream[at + 2], y + ui_data_stream[at + 3]};
}

TEST(Skins, ButtonFacesStandOutExactlyAtTheirRectangles) {
    // A raised face in a dark socket: on all four sides the face's outermost pixel is clearly
    // brighter than its neighbour just outside the rectangle, so a face drawn one pixel off
    // on any side fails.
    for (const Skin& s : skins) {
        for (int button = 1; button <= 10; ++button) {
            const Rect r = button_rect(s.number, button);
            SCOPED_TRACE("skin " + std::to_string(s.number) + " button " + std::to_string(button));
            auto step = [&](int x, int y, int ox, int oy) {
                return luminance(colour_at(s, x, y)) - luminance(colour_at(s, ox, oy));
            };
            double top = 0, bottom = 0, left = 0, right = 0;
            for (int x = r.x0 + 2; x <= r.x1 - 2; ++x) {
                top += step(x, r.y0, x, r.y0 - 1);
                bottom += step(x, r.y1, x, r.y1 + 1);
            }
            for (int y = r.y0 + 2; y <= r.y1 - 2; ++y) {
                left += step(r.x0, y, r.x0 - 1, y);
                right += step(r.x1, y, r.x1 + 1, y);
            }
            const int across = r.x1 - r.x0 - 3, down = r.y1 - r.y0 - 3;
            EXPECT_GT(top / across, 25);
            EXPECT_GT(bottom / across, 25);
            EXPECT_GT(left / down, 25);
            EXPECT_GT(right / down, 25);
        }
    }
}

// Bright label pixels inside a button (its one-pixel rim left out).
std::vector<std::pair<int, int>> label_pixels(const Skin& s, const Rect& r) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = r.y0 + 1; y < r.y1; ++y) {
        for (int x = r.x0 + 1; x < r.x1; ++x) {
            if (luminance(colour_at(s, x, y)) > 185) pixels.push_back({x - r.x0, y - r.y0});
        }
    }
    return pixels;
}

TEST(Skins, EveryButtonCarriesItsOwnCentredLabel) {
    for (const Skin& s : skins) {
        std::vector<std::vector<std::pair<int, int>>> seen;
        for (int button = 1; button <= 10; ++button) {
            const Rect r = button_rect(s.number, button);
            SCOPED_TRACE("skin " + std::to_string(s.number) + " button " + std::to_string(button));
            const auto pixels = label_pixels(s, r);
            const int area = (r.x1 - r.x0 - 1) * (r.y1 - r.y0 - 1);
            EXPECT_GT(static_cast<int>(pixels.size()), 12);
            EXPECT_LT(static_cast<int>(pixels.size()),
                      area / 2);  // lettering on a face, not a lit face
            double mean_x = 0;
            for (auto [x, y] : pixels) mean_x += x;
            mean_x /= static_cast<double>(pixels.size());
            EXPECT_NEAR(mean_x, (r.x1 - r.x0) / 2.0, 6);
            // Different buttons, different labels (the module buttons differ in their digit).
            for (const auto& other : seen) EXPECT_NE(other, pixels);
            seen.push_back(pixels);
        }
    }
}

TEST(Skins, CarbonHasATitleBannerAcrossTheTop) {
    const Skin& carbon = skins[1];
    int bright = 0;
    for (int y = 0; y < 35; ++y) {
        for (int x = 250; x < 550; ++x) bright += luminance(colour_at(carbon, x, y)) > 170;
    }
    EXPECT_GT(bright, 300);
}

}  // namespace
