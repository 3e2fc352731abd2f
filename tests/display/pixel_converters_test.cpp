// The row converters against the worked values and a per-pixel reference, and the format lookup.
#include "display/pixel_converters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The reference: one frame pixel into its screen bytes, written straight from the channel rules.
Bytes little_endian(std::uint32_t value, int bytes) {
    Bytes out;
    // Shifting rather than copying memory gives the same bytes on a host of either byte order:
    // 0xF800 in 2 bytes is {0x00, 0xF8}.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

// Ties a converter to its reference. `bytes` sizes the buffer in run(), while expected_row() grows
// by what `reference` returns, so the two must agree or the compared buffers differ in length.
struct Format {
    const char* name;
    PixelConverter converter;
    int bytes;
    Bytes (*reference)(std::uint32_t pixel);
};

// Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7. The masks drop the top byte, so a
// reference built on these three ignores it.
std::uint32_t r8(std::uint32_t p) { return (p >> 16) & 0xFF; }
std::uint32_t g8(std::uint32_t p) { return (p >> 8) & 0xFF; }
std::uint32_t b8(std::uint32_t p) { return p & 0xFF; }

// The tests that loop over this table pick up a new entry by themselves; WorkedValues and the
// lookup test name their converters one by one.
const Format formats[] = {
    {"xrgb32", convert_to_xrgb32, 4, [](std::uint32_t p) { return little_endian(p, 4); }},
    {"xbgr32", convert_to_xbgr32, 4,
     [](std::uint32_t p) { return little_endian(b8(p) << 16 | g8(p) << 8 | r8(p), 4); }},
    {"rgb24", convert_to_rgb24, 3,
     [](std::uint32_t p) {
         // Blue comes first in memory: 0x00123456 becomes {0x56, 0x34, 0x12}.
         return Bytes{std::uint8_t(b8(p)), std::uint8_t(g8(p)), std::uint8_t(r8(p))};
     }},
    {"bgr24", convert_to_bgr24, 3,
     [](std::uint32_t p) {
         return Bytes{std::uint8_t(r8(p)), std::uint8_t(g8(p)), std::uint8_t(b8(p))};
     }},
    {"rgb565", convert_to_rgb565, 2,
     [](std::uint32_t p) {
         // Low bits are cut off, not rounded. For 0x00123456 red gives 2 << 11, green 13 << 5 and
         // blue 10, together 0x11AA, stored as {0xAA, 0x11}.
         return little_endian((r8(p) >> 3) << 11 | (g8(p) >> 2) << 5 | b8(p) >> 3, 2);
     }},
    {"bgr565", convert_to_bgr565, 2,
     [](std::uint32_t p) {
         return little_endian((b8(p) >> 3) << 11 | (g8(p) >> 2) << 5 | r8(p) >> 3, 2);
     }},
    {"rgb555", convert_to_rgb555, 2,
     [](std::uint32_t p) {
         // Green keeps five bits here, one fewer than in 565, so red moves down to bit 10 and bit
         // 15 stays clear: white is 0x7FFF.
         return little_endian((r8(p) >> 3) << 10 | (g8(p) >> 3) << 5 | b8(p) >> 3, 2);
     }},
    {"bgr555", convert_to_bgr555, 2,
     [](std::uint32_t p) {
         return little_endian((b8(p) >> 3) << 10 | (g8(p) >> 3) << 5 | r8(p) >> 3, 2);
     }},
};

// Runs `converter` into a buffer of guard bytes, the row starting `offset` bytes in, and returns
// the whole buffer: `guard` bytes before the row, the row, `guard` bytes after.
constexpr std::uint8_t guard_byte = 0xA5;
// A stray write up to 32 bytes outside the row lands in the buffer and shows up as a changed guard
// byte.
constexpr int guard = 32;

Bytes run(const Format& f, const std::vector<std::uint32_t>& source, int offset) {
    Bytes buffer(guard + offset + source.size() * f.bytes + guard, guard_byte);
    // An empty source still reaches the converter, with a count of 0 and a source pointer that may
    // be null; the buffer must then come back all guard bytes.
    f.converter(source.data(), buffer.data() + guard + offset,
                static_cast<std::int32_t>(source.size()));
    return buffer;
}

// Builds the buffer that run() should return for the same arguments. The `offset` bytes count as
// guard too, so comparing the two whole checks the row and everything around it at once.
Bytes expected_row(const Format& f, const std::vector<std::uint32_t>& source, int offset) {
    Bytes buffer(guard + offset, guard_byte);
    for (std::uint32_t p : source) {
        Bytes one = f.reference(p);
        buffer.insert(buffer.end(), one.begin(), one.end());
    }
    // Count first, then value: 32 bytes of 0xA5.
    buffer.insert(buffer.end(), guard, guard_byte);
    return buffer;
}

// Distinct pixels with every bit pattern likely, top bytes included.
std::vector<std::uint32_t> distinct_pixels(int count, std::uint32_t seed) {
    // The generator's sequence is fixed by the standard, so a failing row can be reproduced from
    // its seed.
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(count);
    for (int i = 0; i < count; ++i) {
        pixels[i] = static_cast<std::uint32_t>(random()) ^ (i * 0x010101u);
    }
    return pixels;
}

// The expected values are literals and owe nothing to the reference lambdas, so a mistake in a
// channel rule there cannot hide here.
TEST(PixelConverters, WorkedValues) {
    struct Row {
        std::uint32_t pixel;
        // These are pixel values, turned into bytes by little_endian() below; the 24-bit columns
        // already hold bytes in memory order.
        std::uint16_t rgb565, bgr565, rgb555, bgr555;
        std::uint32_t xbgr32;
        Bytes rgb24, bgr24;
    };
    const Row rows[] = {
        // clang-format off
        {0x00FF0000, 0xF800, 0x001F, 0x7C00, 0x001F, 0x000000FF,
         {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0x00}},
        {0x0000FF00, 0x07E0, 0x07E0, 0x03E0, 0x03E0, 0x0000FF00,
         {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0x00}},
        {0x000000FF, 0x001F, 0xF800, 0x001F, 0x7C00, 0x00FF0000,
         {0xFF, 0x00, 0x00}, {0x00, 0x00, 0xFF}},
        {0x00FFFFFF, 0xFFFF, 0xFFFF, 0x7FFF, 0x7FFF, 0x00FFFFFF,
         {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.pixel);
        // Whole groups and a lone pixel take different paths: check both.
        for (int count : {1, 8}) {
            const std::vector<std::uint32_t> src(count, row.pixel);
            // Returns the bytes of the last pixel in the row, for count 8 and 2 bytes those at 14
            // and 15. All source pixels are equal, so the expected value is the same for both
            // counts.
            auto first_pixel = [&](PixelConverter c, int bytes) {
                Bytes out(count * bytes);
                c(src.data(), out.data(), count);
                return Bytes(out.end() - bytes, out.end());
            };
            EXPECT_EQ(first_pixel(convert_to_rgb565, 2), little_endian(row.rgb565, 2));
            EXPECT_EQ(first_pixel(convert_to_bgr565, 2), little_endian(row.bgr565, 2));
            EXPECT_EQ(first_pixel(convert_to_rgb555, 2), little_endian(row.rgb555, 2));
            EXPECT_EQ(first_pixel(convert_to_bgr555, 2), little_endian(row.bgr555, 2));
            EXPECT_EQ(first_pixel(convert_to_xbgr32, 4), little_endian(row.xbgr32, 4));
            EXPECT_EQ(first_pixel(convert_to_rgb24, 3), row.rgb24);
            EXPECT_EQ(first_pixel(convert_to_bgr24, 3), row.bgr24);
            EXPECT_EQ(first_pixel(convert_to_xrgb32, 4), little_endian(row.pixel, 4));
        }
    }
}

// Every count from 0 to 70 covers each group size with every remainder; 800 is the magazine's
// row, 801 a row with a remainder. Odd byte offsets check that no store assumes alignment.
TEST(PixelConverters, EveryCountMatchesThePerPixelReference) {
    std::vector<int> counts;
    for (int n = 0; n <= 70; ++n) counts.push_back(n);
    counts.push_back(800);
    counts.push_back(801);
    for (const Format& f : formats) {
        for (int count : counts) {
            for (int offset : {0, 1, 3}) {
                SCOPED_TRACE(std::string(f.name) + " count " + std::to_string(count) + " offset " +
                             std::to_string(offset));
                // The seed depends on the count alone, so every format and offset sees the same
                // pixels for a given length.
                const auto source = distinct_pixels(count, 1000u + count);
                // The loops make 8 x 73 x 3 = 1752 comparisons; the assertion ends the test at the
                // first mismatch instead of printing them all.
                ASSERT_EQ(run(f, source, offset), expected_row(f, source, offset));
            }
        }
    }
}

TEST(PixelConverters, CountsBelowOneGroupWriteExactlyTheirBytes) {
    struct Case {
        PixelConverter converter;
        int count;
        // Pixel count times bytes per pixel, such as 7 x 2 = 14.
        std::size_t bytes;
    };
    const Case cases[] = {
        {convert_to_rgb24, 3, 9},    {convert_to_bgr24, 3, 9},    {convert_to_rgb565, 3, 6},
        {convert_to_bgr565, 3, 6},   {convert_to_rgb555, 7, 14},  {convert_to_bgr555, 7, 14},
        {convert_to_xrgb32, 15, 60}, {convert_to_xbgr32, 15, 60},
    };
    for (const Case& c : cases) {
        // White works with the scan below because its converted bytes are 0xFF, 0x7F or 0x00,
        // never the guard value 0xA5.
        const std::vector<std::uint32_t> src(c.count, 0x00FFFFFF);
        Bytes out(100, guard_byte);
        c.converter(src.data(), out.data(), c.count);
        std::size_t written = 0;
        while (written < out.size() && out[written] != guard_byte) ++written;
        EXPECT_EQ(written, c.bytes) << c.count << " pixels";
        // The scan stops at the first guard byte, so it would miss a write after a gap. Counting
        // the guards left catches that: 9 bytes written must leave 91.
        EXPECT_EQ(std::count(out.begin(), out.end(), guard_byte), std::ptrdiff_t(100 - c.bytes));
    }
}

// Two rows that differ only in the top byte must convert alike, except through the plain 32-bit
// copy.
TEST(PixelConverters, OnlyTheCopyPassesTheTopByteOn) {
    const std::vector<std::uint32_t> with_top(9, 0xAB123456), without_top(9, 0x00123456);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        // Nine pixels make a row longer than one group of eight.
        const Bytes a = run(f, with_top, 0), b = run(f, without_top, 0);
        if (f.converter == convert_to_xrgb32) {
            EXPECT_EQ(Bytes(a.begin() + guard, a.begin() + guard + 4),
                      (Bytes{0x56, 0x34, 0x12, 0xAB}));
            EXPECT_NE(a, b);
        } else {
            EXPECT_EQ(a, b);
        }
    }
}

// Depth and all three masks have to match together. The null cases include swapped red and green,
// a blue mask with extra bits, and masks that belong to another depth.
TEST(PixelConverters, FindPixelConverter) {
    struct Case {
        // The 555 masks are accepted at 16 bits and refused at 15.
        std::int32_t bits;
        std::uint32_t red, green, blue;
        PixelConverter expected;
    };
    const Case cases[] = {
        {32, 0x00FF0000, 0x0000FF00, 0x000000FF, convert_to_xrgb32},
        {32, 0x000000FF, 0x0000FF00, 0x00FF0000, convert_to_xbgr32},
        {24, 0x00FF0000, 0x0000FF00, 0x000000FF, convert_to_rgb24},
        {24, 0x000000FF, 0x0000FF00, 0x00FF0000, convert_to_bgr24},
        {16, 0xF800, 0x07E0, 0x001F, convert_to_rgb565},
        {16, 0x001F, 0x07E0, 0xF800, convert_to_bgr565},
        {16, 0x7C00, 0x03E0, 0x001F, convert_to_rgb555},
        {16, 0x001F, 0x03E0, 0x7C00, convert_to_bgr555},
        {15, 0x7C00, 0x03E0, 0x001F, nullptr},
        {15, 0x001F, 0x03E0, 0x7C00, nullptr},
        {8, 0, 0, 0, nullptr},
        {32, 0x00FF0000, 0x0000FF00, 0x00FF00FF, nullptr},
        {24, 0xF800, 0x07E0, 0x001F, nullptr},
        {32, 0xF800, 0x07E0, 0x001F, nullptr},
        {16, 0x00FF0000, 0x0000FF00, 0x000000FF, nullptr},
        {32, 0x0000FF00, 0x00FF0000, 0x000000FF, nullptr},
    };
    for (const Case& c : cases) {
        // The depth is printed before std::hex takes effect, so it reads as decimal and the masks
        // as hexadecimal.
        EXPECT_EQ(find_pixel_converter(c.bits, c.red, c.green, c.blue), c.expected)
            << c.bits << std::hex << " " << c.red << " " << c.green << " " << c.blue;
    }
}

}  // namespace
