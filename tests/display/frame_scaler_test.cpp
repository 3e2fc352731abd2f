// The frame on other screen sizes: layout, mouse mapping, the sharp-bilinear taps (worked values)
// and the scaler's pixels.
#include "display/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(FrameLayout, LargestRectangleOfTheFramesAspectCentred) {
    struct Case {
        int screen_width, screen_height;
        FrameLayout expected;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},        // the frame's own size
        {1600, 1200, {0, 0, 1600, 1200}},    // twice
        {1024, 768, {0, 0, 1024, 768}},      // same aspect, fractional
        {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
        {1366, 768, {171, 0, 1024, 768}},    // odd bar width: the extra pixel on the right
        {1280, 1024, {0, 32, 1280, 960}},    // tall: bars above and below
        {640, 480, {0, 0, 640, 480}},        // smaller than the frame
        {0, 600, {0, 0, 0, 0}},              // no screen
        // The other side rounded to nearest: 1066 2/3 is 1067, so 213 columns of bars, 106 left.
        {1280, 800, {106, 0, 1067, 800}},
        {1920, 1280, {106, 0, 1707, 1280}},  // 1706 2/3
        {3000, 2000, {166, 0, 2667, 2000}},  // 2666 2/3
        {2560, 1600, {213, 0, 2133, 1600}},  // 2133 1/3 stays 2133
        {1001, 1000, {0, 124, 1001, 751}},   // tall: 750 3/4
    };
    for (const Case& c : cases) {
        const FrameLayout l = frame_layout(800, 600, c.screen_width, c.screen_height);
        EXPECT_EQ(l.x, c.expected.x) << c.screen_width << "x" << c.screen_height;
        EXPECT_EQ(l.y, c.expected.y) << c.screen_width << "x" << c.screen_height;
        EXPECT_EQ(l.width, c.expected.width) << c.screen_width << "x" << c.screen_height;
        EXPECT_EQ(l.height, c.expected.height) << c.screen_width << "x" << c.screen_height;
    }
}

TEST(FrameCoordinate, ScreenPixelsMapToTheFramePixelUnderTheirCentre) {
    struct Case {
        int screen, start, size, frame;
    };
    const Case cases[] = {
        // clang-format off
        // 1:1
        {0, 0, 800, 0}, {799, 0, 800, 799}, {65535, 0, 800, 799}, {-5, 0, 800, 0},
        // twice: two screen pixels per frame pixel
        {0, 0, 1600, 0}, {1, 0, 1600, 0}, {247, 0, 1600, 123}, {801, 0, 1600, 400},
        {1599, 0, 1600, 799},
        // 1.8 behind a 240-pixel bar
        {0, 240, 1440, 0}, {239, 240, 1440, 0}, {240, 240, 1440, 0}, {241, 240, 1440, 0},
        {242, 240, 1440, 1}, {960, 240, 1440, 400}, {1679, 240, 1440, 799}, {1919, 240, 1440, 799},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_coordinate(c.screen, c.start, c.size, 800), c.frame)
            << c.screen << " on " << c.start << "+" << c.size;
    }
}

// Where a screen pixel's left edge and its centre lie over different frame pixels, the centre
// decides (the edge would give one less).
TEST(FrameCoordinate, TheCentreNotTheEdgeDecidesAtAFramePixelsBorder) {
    struct Case {
        int screen, start, size, frame_size, frame;
    };
    const Case cases[] = {
        // clang-format off
        // 1280x800: columns 1.33375 screen pixels a frame pixel, rows 4/3
        {107, 106, 1067, 800, 1},  // centre 1.5 is past the border at 1.334
        {110, 106, 1067, 800, 3},  // border at 4.001, just past the edge
        {1, 0, 800, 600, 1}, {5, 0, 800, 600, 4},
        // 1.8 behind a 240-pixel bar: borders at 5.4 and 7.2
        {245, 240, 1440, 800, 3}, {247, 240, 1440, 800, 4},
        // shrinking to 640: 1.25 frame pixels a screen pixel
        {2, 0, 640, 800, 3}, {3, 0, 640, 800, 4},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_coordinate(c.screen, c.start, c.size, c.frame_size), c.frame)
            << c.screen << " on " << c.start << "+" << c.size << " of " << c.frame_size;
    }
}

TEST(ScaleTaps, WorkedValues) {
    struct Case {
        int in, out;
        std::vector<std::pair<int, ScaleTap>> taps;  // screen pixel, its tap
    };
    const Case cases[] = {
        {800, 800, {{0, {0, 0}}, {1, {1, 0}}, {799, {799, 0}}}},
        {800, 1600, {{0, {0, 0}}, {1, {0, 0}}, {2, {1, 0}}, {1599, {799, 0}}}},
        {800, 2400, {{2, {0, 0}}, {3, {1, 0}}, {2399, {799, 0}}}},
        // 1.8: nine screen pixels for five frame pixels, a blend at each frame pixel's edge
        // clang-format off
        {800, 1440,
         {{0, {0, 0}}, {1, {0, 43}}, {2, {1, 0}}, {3, {1, 100}}, {4, {2, 0}}, {5, {2, 156}},
          {6, {3, 0}}, {7, {3, 213}}, {8, {4, 0}}, {9, {5, 0}}, {10, {5, 43}},
          {1438, {798, 213}}, {1439, {799, 0}}}},
        // clang-format on
        {600, 1080, {{0, {0, 0}}, {1, {0, 43}}, {1079, {599, 0}}}},
        // 1.28: enlarged twice, then filtered down
        {800, 1024, {{0, {0, 0}}, {1, {0, 216}}, {2, {1, 104}}, {3, {2, 0}}, {4, {3, 0}}}},
        // shrinking: plain bilinear
        {800, 640, {{0, {0, 32}}, {1, {1, 96}}, {639, {798, 224}}}},
    };
    for (const Case& c : cases) {
        const auto taps = scale_taps(c.in, c.out);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.out));
        for (const auto& [o, t] : c.taps) {
            EXPECT_EQ(taps[o].first, t.first) << c.in << "->" << c.out << " at " << o;
            EXPECT_EQ(taps[o].weight, t.weight) << c.in << "->" << c.out << " at " << o;
        }
        // In order, inside the frame, and a blend never reaches past the last pixel.
        for (std::size_t o = 0; o < taps.size(); ++o) {
            EXPECT_GE(taps[o].weight, 0);
            EXPECT_LT(taps[o].weight, 256);
            EXPECT_LT(taps[o].first + (taps[o].weight ? 1 : 0), c.in);
            if (o) {
                EXPECT_GE(taps[o].first, taps[o - 1].first);
            }
        }
    }
    EXPECT_TRUE(scale_taps(0, 10).empty());
    EXPECT_TRUE(scale_taps(10, 0).empty());
}

// Distinct pixels, top byte 0.
std::vector<std::uint32_t> test_frame(int width, int height) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<std::uint32_t>(i * 0x9E3779B1u) & 0x00FFFFFF;
    }
    return frame;
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, int w) {
    std::uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        out |= ((((a >> s) & 0xFF) * (256 - w) + ((b >> s) & 0xFF) * w + 128) >> 8) << s;
    }
    return out;
}

// The scaled frame pixel by pixel, straight from the taps: across first, then down.
std::vector<std::uint32_t> reference(const std::vector<std::uint32_t>& frame, int fw, int fh, int w,
                                     int h) {
    const auto cols = scale_taps(fw, w), rows = scale_taps(fh, h);
    auto across = [&](int y, int x) {
        const ScaleTap& c = cols[x];
        const std::uint32_t a = frame[y * fw + c.first];
        return c.weight ? mix(a, frame[y * fw + c.first + 1], c.weight) : a;
    };
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const ScaleTap& r = rows[y];
            const std::uint32_t a = across(r.first, x);
            out[y * w + x] = r.weight ? mix(a, across(r.first + 1, x), r.weight) : a;
        }
    }
    return out;
}

constexpr std::uint8_t untouched = 0xA5;

struct Surface {
    int width, height, bytes, pitch;
    std::vector<std::uint8_t> bytes_;
    Surface(int w, int h, int b, int extra) : width(w), height(h), bytes(b), pitch(w * b + extra) {
        bytes_.assign(static_cast<std::size_t>(pitch) * h, untouched);
    }
    std::uint32_t pixel32(int x, int y) const {
        std::uint32_t v;
        std::memcpy(&v, &bytes_[static_cast<std::size_t>(y) * pitch + x * 4], 4);
        return v;
    }
};

// Every byte outside the layout keeps its sentinel, row gaps included.
void expect_only_layout_written(const Surface& s, const FrameLayout& l) {
    int stray = 0;
    for (int y = 0; y < s.height; ++y) {
        for (int i = 0; i < s.pitch; ++i) {
            const bool inside = y >= l.y && y < l.y + l.height && i >= l.x * s.bytes &&
                                i < (l.x + l.width) * s.bytes;
            if (!inside && s.bytes_[static_cast<std::size_t>(y) * s.pitch + i] != untouched &&
                stray++ < 3) {
                ADD_FAILURE() << "byte " << i << " of row " << y << " written";
            }
        }
    }
}

TEST(FrameScaler, DrawsTheTapsIntoTheLayoutOnly) {
    struct Case {
        int frame_width, frame_height, screen_width, screen_height;
    };
    const Case cases[] = {
        {800, 600, 800, 600},    // 1:1
        {800, 600, 1600, 1200},  // whole
        {800, 600, 1920, 1080},  // 1.8 with bars at the sides
        {800, 600, 1280, 1024},  // bars above and below
        {13, 7, 31, 17},         // rows that end between SIMD groups
        {800, 600, 640, 480},    // shrinking
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame_width << "x" << c.frame_height << " on "
                                        << c.screen_width << "x" << c.screen_height);
        const auto frame = test_frame(c.frame_width, c.frame_height);
        const FrameLayout l =
            frame_layout(c.frame_width, c.frame_height, c.screen_width, c.screen_height);
        Surface s(c.screen_width, c.screen_height, 4, 12);
        FrameScaler scaler;
        scaler.plan(c.frame_width, c.frame_height, l);
        scaler.draw(frame.data(), s.bytes_.data(), s.pitch, 4, convert_to_xrgb32);
        const auto want = reference(frame, c.frame_width, c.frame_height, l.width, l.height);
        int wrong = 0;
        for (int y = 0; y < l.height; ++y) {
            for (int x = 0; x < l.width; ++x) {
                if (s.pixel32(l.x + x, l.y + y) != want[y * l.width + x] && wrong++ < 3) {
                    ADD_FAILURE() << "screen " << x << "," << y << ": " << std::hex
                                  << s.pixel32(l.x + x, l.y + y) << " want "
                                  << want[y * l.width + x];
                }
            }
        }
        expect_only_layout_written(s, l);

        // A second, different frame replaces the first whole (no row kept from before).
        auto second = frame;
        std::reverse(second.begin(), second.end());
        scaler.draw(second.data(), s.bytes_.data(), s.pitch, 4, convert_to_xrgb32);
        const auto want2 = reference(second, c.frame_width, c.frame_height, l.width, l.height);
        for (int y = 0; y < l.height; y += 7) {
            for (int x = 0; x < l.width; x += 5) {
                ASSERT_EQ(s.pixel32(l.x + x, l.y + y), want2[y * l.width + x]) << x << "," << y;
            }
        }
    }
}

TEST(FrameScaler, WholeScaleIsPixelCopiesAndFlatColourStaysFlat) {
    std::vector<std::uint32_t> frame = test_frame(800, 600);
    Surface s(1600, 1200, 4, 0);
    FrameScaler scaler;
    scaler.plan(800, 600, frame_layout(800, 600, 1600, 1200));
    scaler.draw(frame.data(), s.bytes_.data(), s.pitch, 4, convert_to_xrgb32);
    for (int y = 0; y < 1200; y += 3) {
        for (int x = 0; x < 1600; x += 7) {
            ASSERT_EQ(s.pixel32(x, y), frame[(y / 2) * 800 + x / 2]) << x << "," << y;
        }
    }

    // At 1.8 a frame of one colour gives exactly that colour everywhere: the weights sum to 256.
    std::fill(frame.begin(), frame.end(), 0x00C08040u);
    const FrameLayout l = frame_layout(800, 600, 1920, 1080);
    Surface wide(1920, 1080, 4, 0);
    scaler.plan(800, 600, l);
    scaler.draw(frame.data(), wide.bytes_.data(), wide.pitch, 4, convert_to_xrgb32);
    for (int y = 0; y < 1080; ++y) {
        for (int x = l.x; x < l.x + l.width; ++x) {
            ASSERT_EQ(wide.pixel32(x, y), 0x00C08040u) << x << "," << y;
        }
    }
}

// Other screen formats get the same scaled pixels through their converter.
TEST(FrameScaler, OtherFormatsThroughTheirConverter) {
    const auto frame = test_frame(800, 600);
    const FrameLayout l = frame_layout(800, 600, 1920, 1080);
    FrameScaler scaler;
    scaler.plan(800, 600, l);
    Surface wide(1920, 1080, 4, 0);
    scaler.draw(frame.data(), wide.bytes_.data(), wide.pitch, 4, convert_to_xrgb32);
    struct Case {
        PixelConverter convert;
        int bytes;
    };
    for (const Case& c :
         {Case{convert_to_rgb565, 2}, Case{convert_to_bgr24, 3}, Case{convert_to_xbgr32, 4}}) {
        Surface s(1920, 1080, c.bytes, 2);
        scaler.draw(frame.data(), s.bytes_.data(), s.pitch, c.bytes, c.convert);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(l.width) * c.bytes);
        for (int y = 0; y < 1080; y += 11) {
            std::vector<std::uint32_t> wide_row(l.width);
            for (int x = 0; x < l.width; ++x) wide_row[x] = wide.pixel32(l.x + x, y);
            c.convert(wide_row.data(), row.data(), l.width);
            ASSERT_EQ(std::memcmp(row.data(),
                                  &s.bytes_[static_cast<std::size_t>(y) * s.pitch + l.x * c.bytes],
                                  row.size()),
                      0)
                << "row " << y;
        }
        expect_only_layout_written(s, l);
    }
}

// At 1.8, a 1-pixel line has the same weighted width (its intensity summed across the line, over
// its peak) wherever it falls on the screen's pixel grid, within 15%.
TEST(FrameScaler, OnePixelLinesKeepOneWidthAtAFractionalScale) {
    std::vector<std::uint32_t> frame(800 * 600, 0);
    std::vector<int> lines;
    for (int x = 20; x < 780; x += 11) lines.push_back(x);
    for (int y = 0; y < 600; ++y) {
        for (int x : lines) frame[y * 800 + x] = 0x00FFFFFF;
    }
    const FrameLayout l = frame_layout(800, 600, 1920, 1080);
    Surface s(1920, 1080, 4, 0);
    FrameScaler scaler;
    scaler.plan(800, 600, l);
    scaler.draw(frame.data(), s.bytes_.data(), s.pitch, 4, convert_to_xrgb32);
    double least = 1e9, most = 0;
    for (int x : lines) {
        const int centre = l.x + (2 * x + 1) * l.width / 1600;
        double sum = 0, peak = 0;
        for (int sx = centre - 4; sx <= centre + 4; ++sx) {
            const double v = s.pixel32(sx, 540) & 0xFF;
            sum += v;
            peak = std::max(peak, v);
        }
        least = std::min(least, sum / peak);
        most = std::max(most, sum / peak);
    }
    EXPECT_LE(most / least, 1.15) << least << " to " << most;
}

}  // namespace
