// builtin_data.cpp - hands the embedded asset bytes to the engine through the state.
#include "issue/builtin_data.h"

#include "assets/music.h"
#include "assets/pictures.h"
#include "engine/state.h"

// Hands the engine its built-in assets by filling blocks in the shared state, each with the
// embedded bytes and their size. set_up_texts and set_up_and_open_display later take the tune and
// module sizes from these blocks, so this has to run before both.
void point_at_builtin_data() {
    state.font_sheet = {font_sheet_bytes, sizeof font_sheet_bytes};
    state.font_palette = {font_sheet_palette_bytes, sizeof font_sheet_palette_bytes};
    state.big_font_sheet = {big_font_sheet_bytes, sizeof big_font_sheet_bytes};
    state.big_font_palette_data = {big_font_sheet_palette_bytes,
                                   sizeof big_font_sheet_palette_bytes};
    state.skin_picture_data[1] = {grunge_skin_bytes, sizeof grunge_skin_bytes};
    state.skin_palette_data[1] = {grunge_skin_palette_bytes, sizeof grunge_skin_palette_bytes};
    state.skin_picture_data[2] = {carbon_skin_bytes, sizeof carbon_skin_bytes};
    state.skin_palette_data[2] = {carbon_skin_palette_bytes, sizeof carbon_skin_palette_bytes};
    // A table entry has no length that sizeof could tell, so the size comes from a second table
    // under the same n.
    for (int n = 1; n <= music_tune_count; ++n) {
        state.sid_data[n] = {music_sid_tunes[n], music_sid_tune_sizes[n]};
    }
    for (int n = 1; n <= music_module_count; ++n) {
        state.module_data[n] = {music_modules[n], music_module_sizes[n]};
    }
}
