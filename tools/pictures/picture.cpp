// picture.cpp - PNG output and byte-array text for the indexed pictures.
#include "tools/pictures/picture.h"

#include <png.h>

#include <cstdio>

// Encodes the picture through libpng one row at a time, and separately formats bytes as C++ source
// text. Once the file is open, a libpng error leads to a single branch that frees the structures
// and closes the file, leaving whatever was already written on disk.
bool write_png(const IndexedPicture& picture, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp yields 0 at first and nonzero when a libpng call below fails and jumps back. The null
    // tests must precede it, since png_jmpbuf needs a live png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int k = 0; k < 256; ++k) {
        colours[k] = {picture.palette[3 * k], picture.palette[3 * k + 1],
                      picture.palette[3 * k + 2]};
    }
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.indices.data() + static_cast<size_t>(y) * picture.width);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered data may be flushed only here, so a full disk can still turn success into false.
    return std::fclose(file) == 0;
}

void append_byte_array(std::string& out, const std::string& name, const std::uint8_t* bytes,
                       size_t size) {
    out += "const std::uint8_t " + name + "[" + std::to_string(size) + "] = {";
    for (size_t k = 0; k < size; ++k) {
        // Breaks the line before bytes 0, 40, 80 and so on.
        if (k % 40 == 0) out += "\n";
        out += std::to_string(bytes[k]);
        out += ',';
    }
    out += "\n};\n";
}
