// pixel_converters.h - row converters from the 32-bit frame (0x00RRGGBB) into the eight packed
// RGB screen formats of 32, 24 and 16 bits. Each channel is narrowed by dropping its low bits, so
// a frame pixel always gives the same screen bytes; no converter keeps state or allocates.
#pragma once

#include <cstdint>

// Converts `count` frame pixels from `source` into `count` screen pixels packed from
// `destination` on (4, 3 or 2 bytes each, 16- and 32-bit pixels low byte first). Writes those
// bytes and nothing else.
using PixelConverter = void (*)(const std::uint32_t* source, std::uint8_t* destination,
                                std::int32_t count);

// The frame pixel's four bytes unchanged (top byte included).
void convert_to_xrgb32(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count);
// B << 16 | G << 8 | R, top byte 0.
void convert_to_xbgr32(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count);
// The bytes B, G, R.
void convert_to_rgb24(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count);
// The bytes R, G, B.
void convert_to_bgr24(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count);
// (R >> 3) << 11 | (G >> 2) << 5 | B >> 3.
void convert_to_rgb565(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count);
// (B >> 3) << 11 | (G >> 2) << 5 | R >> 3.
void convert_to_bgr565(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count);
// (R >> 3) << 10 | (G >> 3) << 5 | B >> 3, bit 15 clear.
void convert_to_rgb555(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count);
// (B >> 3) << 10 | (G >> 3) << 5 | R >> 3, bit 15 clear.
void convert_to_bgr555(const std::uint32_t* source, std::uint8_t* destination, std::int32_t count);

// The converter for a screen format given by its bits per pixel and red, green and blue masks,
// or null when none of the eight matches. Nothing else of the format (an alpha mask) counts, and
// the 555 formats match only with 16 bits per pixel. Called once when the display opens.
PixelConverter find_pixel_converter(std::int32_t bit_count, std::uint32_t red_mask,
                                    std::uint32_t green_mask, std::uint32_t blue_mask);
