// builtin_data.cpp - hands the embedded asset bytes to the engine through the state.
#include "issue/builtin_data.h"

#include "assets/music.h"
#include "engine/state.h"

void point_at_builtin_data() {
    for (int n = 1; n <= music_tune_count; ++n) {
        state.sid_data[n] = {music_sid_tunes[n], music_sid_tune_sizes[n]};
    }
    for (int n = 1; n <= music_module_count; ++n) {
        state.module_data[n] = {music_modules[n], music_module_sizes[n]};
    }
}
