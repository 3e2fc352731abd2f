// glyphs.cpp - FreeType behind the FontFace wrapper.
#include "tools/pictures/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Turns code points of one font file into coverage images, copied out of the FreeType glyph slot
// so that a returned image survives the next render. Each object owns its own library and face,
// opened in the constructor and released in the destructor. Size and width settings stay on the
// face and shape later renders, and text_width sums the advances of such renders.
struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

FontFace::FontFace(const std::string& path, int pixel_height) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0 ||
        FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
        std::fprintf(stderr, "cannot open font %s\n", path.c_str());
        std::exit(1);
    }
    // An outline font is scaled to the request; a bitmap font takes its first strike, whatever
    // pixel_height says.
    if (FT_IS_SCALABLE(impl_->face)) {
        FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixel_height));
    } else if (impl_->face->num_fixed_sizes > 0) {
        FT_Select_Size(impl_->face, 0);
    }
    FT_Select_Charmap(impl_->face, FT_ENCODING_UNICODE);
}

FontFace::~FontFace() {
    // The face goes first: closing the library also destroys its remaining faces.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
}

void FontFace::set_pixel_height(int pixel_height) {
    if (FT_IS_SCALABLE(impl_->face)) {
        FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixel_height));
    }
}

void FontFace::set_width_percent(int percent) {
    // 16.16 fixed point: percent 80 gives 65536 * 80 / 100 = 52428, about 0.8 across.
    FT_Matrix matrix = {static_cast<FT_Fixed>(0x10000L * percent / 100), 0, 0, 0x10000L};
    FT_Set_Transform(impl_->face, &matrix, nullptr);
}

bool FontFace::has_glyph(std::uint32_t code_point) const {
    return FT_Get_Char_Index(impl_->face, code_point) != 0;
}

GlyphImage FontFace::render(std::uint32_t code_point, int embolden) const {
    GlyphImage image;
    FT_UInt index = FT_Get_Char_Index(impl_->face, code_point);
    if (index == 0) return image;
    FT_Face face = impl_->face;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return image;
    if (embolden > 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&face->glyph->outline, embolden);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return image;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    image.width = static_cast<int>(bitmap.width);
    image.rows = static_cast<int>(bitmap.rows);
    image.left = face->glyph->bitmap_left;
    image.top = face->glyph->bitmap_top;
    // Advances are in 1/64 pixel; the shift drops the fraction, so 600 gives 9.
    image.advance = static_cast<int>(face->glyph->advance.x >> 6);
    image.coverage.resize(static_cast<size_t>(image.width) * image.rows);
    for (int y = 0; y < image.rows; ++y) {
        // Rows are pitch bytes apart, which can differ from the width through packing or padding.
        const unsigned char* row = bitmap.buffer + static_cast<std::int64_t>(y) * bitmap.pitch;
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels per byte, leftmost in the high bit: x = 10 tests byte 1 with 0x20.
                value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else {
                value = row[x];
            }
            image.coverage[static_cast<size_t>(y) * image.width + x] = value;
        }
    }
    return image;
}

int FontFace::ascender() const {
    return static_cast<int>(impl_->face->size->metrics.ascender >> 6);
}

int FontFace::descender() const {
    // FreeType's descender is negative below the baseline; shifting before negating rounds
    // outwards, so -200 gives 4.
    return static_cast<int>(-(impl_->face->size->metrics.descender >> 6));
}

int text_width(const FontFace& face, const std::string& text) {
    int width = 0;
    for (unsigned char c : text) width += face.render(c).advance;
    return width;
}
