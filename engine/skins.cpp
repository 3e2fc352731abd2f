// skins.cpp - skin backgrounds, layout numbers and the pointer.
//
// Both skins are converted to 32-bit pixels once, so a frame starts with one straight copy and a
// skin key takes effect at the next frame without any conversion.
#include "engine/skins.h"

#include <algorithm>
#include <cstddef>

#include "engine/pixel.h"
#include "engine/screen_layout.h"
#include "engine/state.h"
#include "engine/ui_data_stream.h"

namespace {

// ---- internal functions -------------------------------------------------------------------------

// The next number of the layout stream; past its end it reads 0.
int next_layout_number() {
    if (state.ui_data_pos >= ui_data_stream.size()) return 0;
    return ui_data_stream[state.ui_data_pos++];
}

// Palette entries from R, G, B triples; a short palette leaves the missing entries black.
void build_palette(int skin) {
    for (int k = 0; k < 256; ++k) {
        state.skin_palette[skin][k] = palette_entry(state.skin_palette_data[skin], k);
    }
}

// Picture indices as integers; a short picture leaves the rest at index 0.
void copy_picture(int skin) {
    const std::size_t count =
        static_cast<std::size_t>(std::max(0, state.picture_width * state.picture_height));
    std::vector<int>& picture = state.skin_picture[skin];
    if (picture.size() < count) picture.resize(count);
    const BuiltinBlock& block = state.skin_picture_data[skin];
    const std::size_t have = block.data == nullptr ? 0 : std::min(block.size, count);
    for (std::size_t n = 0; n < count; ++n) picture[n] = n < have ? block.data[n] : 0;
}

// Pointer colours by code: {normal, hover}; codes outside 0..4 are transparent.
struct PointerColours {
    Pixel normal;
    Pixel hover;
};
constexpr PointerColours pointer_colours[5] = {
    {0x000000, 0x000000},  // outside
    {0x111133, 0x221100},  // outline
    {0x8888AA, 0xDDBB77},  // body
    {0xCCCCEE, 0xFFEEAA},  // highlight along the upper edges
    {0x555577, 0x995522},  // shade along the left edge
};

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

void load_skin_pictures() {
    for (int skin = 1; skin <= 2; ++skin) {
        build_palette(skin);
        copy_picture(skin);
    }
}

void render_skin_backgrounds(int sx, int sy, int w, int h, int dx, int dy) {
    for (int skin = 1; skin <= 2; ++skin) {
        std::vector<Pixel>& background = state.skin_background[skin];
        if (background.size() < static_cast<std::size_t>(frame_pixels)) {
            background.resize(frame_pixels);
        }
    }
    const std::vector<int>& picture1 = state.skin_picture[1];
    const std::vector<int>& picture2 = state.skin_picture[2];
    const std::size_t picture_size = std::min(picture1.size(), picture2.size());
    for (int r = sy; r <= sy + h; ++r) {
        const int d = dy + (r - sy);
        for (int c = sx; c <= sx + w; ++c) {
            const int e = dx + (c - sx);
            const std::size_t source = static_cast<std::size_t>(r) * state.picture_width + c;
            const std::size_t target = static_cast<std::size_t>(d) * frame_width + e;
            // The caller keeps both rectangles inside; this only stops a bad call from writing
            // outside the buffers.
            if (source >= picture_size || target >= static_cast<std::size_t>(frame_pixels)) {
                continue;
            }
            state.skin_background[1][target] = state.skin_palette[1][picture1[source] & 0xFF];
            state.skin_background[2][target] = state.skin_palette[2][picture2[source] & 0xFF];
        }
    }
}

void copy_skin_background() {
    const std::vector<Pixel>& source = state.skin_background[skin_index(state.current_skin)];
    if (source.size() >= static_cast<std::size_t>(frame_pixels)) {
        std::copy_n(source.begin(), frame_pixels, state.frame_buffer.begin());
    } else {
        // Not rendered yet: still no pixel of the previous frame may survive.
        std::fill(state.frame_buffer.begin(), state.frame_buffer.end(), Pixel{0});
    }
}

void read_pointer_images() {
    const int count = state.pointer_width * state.pointer_height;
    const std::size_t size = static_cast<std::size_t>(std::max(0, count)) + 1;
    if (state.pointer_normal.size() < size) state.pointer_normal.resize(size);
    if (state.pointer_hover.size() < size) state.pointer_hover.resize(size);
    for (int k = 0; k < count; ++k) {
        const int code = next_layout_number();
        const bool known = code >= 0 && code <= 4;
        state.pointer_normal[k] = known ? pointer_colours[code].normal : 0;
        state.pointer_hover[k] = known ? pointer_colours[code].hover : 0;
    }
}

void read_button_layout() {
    const std::size_t size = static_cast<std::size_t>(std::max(0, state.button_count)) + 1;
    for (int skin = 1; skin <= 2; ++skin) {
        ButtonRects& rects = state.button_rects[skin];
        for (std::vector<int>* array : {&rects.x, &rects.y, &rects.width, &rects.height}) {
            if (array->size() < size) array->resize(size);
        }
    }
    if (state.button_active.size() < size) state.button_active.resize(size);
    if (state.button_glow.size() < size) state.button_glow.resize(size);

    ButtonRects& skin1 = state.button_rects[1];
    for (int i = 1; i <= state.button_count; ++i) {
        skin1.x[i] = next_layout_number();
        skin1.y[i] = next_layout_number();
        skin1.width[i] = next_layout_number();
        skin1.height[i] = next_layout_number();
        state.button_active[i] = next_layout_number();
        state.button_glow[i] = next_layout_number();
    }
    ButtonRects& skin2 = state.button_rects[2];
    for (int i = 1; i <= state.button_count; ++i) {
        skin2.x[i] = next_layout_number();
        skin2.y[i] = next_layout_number();
        skin2.width[i] = next_layout_number();
        skin2.height[i] = next_layout_number();
    }
}

void draw_pointer(int x, int y) {
    if (!(0 < x && x < 792 && 0 < y && y < 592)) return;
    const std::vector<Pixel>& image =
        state.pointer_kind == 1 ? state.pointer_normal : state.pointer_hover;
    const int w = state.pointer_width;
    const int h = state.pointer_height;
    if (image.size() < static_cast<std::size_t>(w * h)) return;  // not read yet
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            const Pixel value = image[i * w + j];
            // Positions 790..791 and 590..591 pass the test but reach past the frame: those
            // pixels are left out rather than wrapped onto the next row or written past the end.
            if (value == 0 || x + j >= frame_width || y + i >= frame_height) continue;
            state.frame_buffer[(y + i) * frame_width + x + j] = value;
        }
    }
}
