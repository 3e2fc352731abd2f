// cp437.h - the Unicode character that each code page 437 byte stands for.
#pragma once

#include <cstdint>

// Code points for the bytes 0..255; 127 is the house glyph, as on the PC screen.
std::uint32_t cp437_to_unicode(int byte);
