// picture.h - the indexed picture the generators build: palette indices plus 256 RGB triples,
// and the few helpers every generator shares (PNG output, the generated C++ array text).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;        // row-major, width * height
    std::array<std::uint8_t, 768> palette{};  // R, G, B per entry, red first

    IndexedPicture() = default;
    IndexedPicture(int w, int h) : width(w), height(h), indices(static_cast<size_t>(w) * h, 0) {}

    std::uint8_t& at(int x, int y) { return indices[static_cast<size_t>(y) * width + x]; }
    std::uint8_t at(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
    void set_colour(int index, int r, int g, int b) {
        palette[3 * index] = static_cast<std::uint8_t>(r);
        palette[3 * index + 1] = static_cast<std::uint8_t>(g);
        palette[3 * index + 2] = static_cast<std::uint8_t>(b);
    }
};

// Writes the picture as an 8-bit palette PNG; false (and a message on stderr) on failure.
bool write_png(const IndexedPicture& picture, const std::string& path);

// Appends `const std::uint8_t name[size] = {...};` holding the bytes to `out`.
void append_byte_array(std::string& out, const std::string& name, const std::uint8_t* bytes,
                       size_t size);
