// page_shot - draws built-in pages as the viewer shows them (skin, menu panel, page rules and
// text at a scroll position; music off, so no spectrum bars) into PNG pictures.
//
//     page_shot OUT_DIR PAGE:SKIN:LINE ...     e.g. page_shot shots 1:1:0 4:2:40
//
// Writes OUT_DIR/pageNN-skinS-lineL.png for each request.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/pictures.h"
#include "engine/page_view.h"
#include "engine/skins.h"
#include "engine/state.h"
#include "engine/text_renderer.h"
#include "engine/wipes.h"
#include "issue/page_store.h"
#include "tools/output_file.h"

namespace {

// Fills the shared state once, before the first request. After this main changes only the skin,
// the page and the scroll line, so several pictures can come from one run.
void prepare() {
    reset_state();
    start_run();
    state.font_sheet = {font_sheet_bytes, sizeof font_sheet_bytes};
    state.font_palette = {font_sheet_palette_bytes, sizeof font_sheet_palette_bytes};
    build_font_tables();
    // Slots are indexed by skin number, so 1 and 2 are filled and 0 is left alone.
    state.skin_picture_data[1] = {grunge_skin_bytes, sizeof grunge_skin_bytes};
    state.skin_palette_data[1] = {grunge_skin_palette_bytes, sizeof grunge_skin_palette_bytes};
    state.skin_picture_data[2] = {carbon_skin_bytes, sizeof carbon_skin_bytes};
    state.skin_palette_data[2] = {carbon_skin_palette_bytes, sizeof carbon_skin_palette_bytes};
    state.picture_width = 800;
    state.picture_height = 600;
    // One element more than 800 x 600, so index 480000 is valid too.
    for (int skin = 1; skin <= 2; ++skin) state.skin_picture[skin].assign(480001, 0);
    load_skin_pictures();
    state.pointer_normal.assign(122, 0);
    state.pointer_hover.assign(122, 0);
    read_pointer_images();
    for (int skin = 1; skin <= 2; ++skin) {
        ButtonRects& rects = state.button_rects[skin];
        // Eleven entries make indexes 0 to 10 valid in each column.
        for (auto* column : {&rects.x, &rects.y, &rects.width, &rects.height}) {
            column->assign(11, 0);
        }
    }
    state.button_active.assign(11, 0);
    state.button_glow.assign(11, 0);
    read_button_layout();
    state.button_active[6] = 1;  // music off: no spectrum bars, no sound
    state.menu_title = "THE MERIDOX ISSUE 45";
    // Stored row by row: write_png reads pixel (x, y) at y * 800 + x, so the size must stay in
    // step with the picture size there.
    state.frame_buffer.assign(800 * 600, 0);
    render_skin_backgrounds(0, 0, 799, 599, 0, 0);
}

// Each early return leaves the output uncommitted, so the OutputFile destructor removes the
// temporary file and an older picture at this path survives.
bool write_png(const std::string& path) {
    OutputFile output(path);
    std::FILE* out = output.get();
    if (out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports later errors by jumping back to this setjmp. The null test comes first, so
    // the jump buffer is never taken from a missing png struct.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, 800, 600, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(800 * 3);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The casts
            // keep the low byte, so 0x336699 becomes 51, 102, 153.
            const Pixel p = state.frame_buffer[y * 800 + x];
            row[3 * x] = static_cast<png_byte>(p >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return output.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: page_shot OUT_DIR PAGE:SKIN:LINE ...\n");
        return 2;
    }
    prepare();
    for (int i = 2; i < argc; ++i) {
        int page = 0, skin = 0, line = 0;
        // All three numbers are required. A bad request ends the run, but pictures already written
        // for earlier requests stay.
        if (std::sscanf(argv[i], "%d:%d:%d", &page, &skin, &line) != 3 || page < 1 || page > 20) {
            std::fprintf(stderr, "page_shot: bad request %s\n", argv[i]);
            return 2;
        }
        state.current_skin = skin;
        load_page(page);
        state.scroll_line = line;
        compose_view();
        char name[64];
        // The name carries its own leading slash, so shots with 4:2:40 gives
        // shots/page04-skin2-line40.png. OUT_DIR must already exist, because nothing here creates
        // it.
        std::snprintf(name, sizeof name, "/page%02d-skin%d-line%d.png", page, skin, line);
        if (!write_png(argv[1] + std::string(name))) {
            std::fprintf(stderr, "page_shot: cannot write %s%s\n", argv[1], name);
            return 1;
        }
    }
    return 0;
}
