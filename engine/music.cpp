// music.cpp - intro tunes and background modules.
#include "engine/music.h"

#include "engine/state.h"
#include "sound/sid.h"
#include "sound/xm.h"

namespace {

// Stop, release, load module n, play it from the top and record its channel count.
void start_module(int n) {
    xm_stop();
    xm_free();
    xm_load_from_memory(state.module_data[n].data, state.module_size[n]);
    xm_play();
    state.module_channels = xm_get_channels();
}

}  // namespace

void start_sid_tune(std::int32_t n) {
    sid_stop();
    if (n >= 1 && n <= 12) {
        sid_play_tune(state.sid_data[n].data, state.sid_size[n], 0);
        sid_resume();
    }
}

void start_module_1() { start_module(1); }
void start_module_2() { start_module(2); }
void start_module_3() { start_module(3); }
void start_module_4() { start_module(4); }
