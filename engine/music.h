// music.h - switching the intro's SID tunes and the viewer's background XM modules. Everything
// goes through the sound contract (sound/sid.h, sound/xm.h); no result of it is looked at.
// Main thread only.
#pragma once

#include <cstdint>

// Stops the intro tune, then plays built-in tune n (1..12) from its first song; any other n only
// silences. Called by the intro at its start and when an F key picks another tune.
void start_sid_tune(std::int32_t n);

// Switch the background music to built-in module 1..4 from its beginning and note its channel
// count in module_channels. Called at the start of the viewer (1) and by the module buttons.
void start_module_1();
void start_module_2();
void start_module_3();
void start_module_4();
