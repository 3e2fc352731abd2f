// audio_output.cpp - SDL audio devices for the SID routine and the module player.
//
// Each output initialises SDL's audio subsystem for itself and quits it on close, so the two
// players never depend on each other and the driver (SDL_AUDIODRIVER) is chosen afresh whenever
// no output is open. Some drivers (dummy) refuse a second device while one is open; the second
// player then simply plays nothing.
#include "audio_output.h"

#include <SDL.h>

#include "manual_output.h"

namespace {

constexpr int sample_rate = 44100;
// Handle of a manual output: never a real SDL device id in practice.
constexpr AudioOutput manual_handle = 0xFFFFFFFFu;

bool manual_mode = false;  // outputs opened now are manual

}  // namespace

void sound_use_manual_output(bool on) { manual_mode = on; }

AudioOutput audio_output_open(int channels, int frames, AudioFill fill) {
    if (manual_mode) return manual_handle;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(frames);
    want.callback = fill;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts, and the callback always gets `frames` frames.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    return id;
}

void audio_output_resume(AudioOutput output) {
    if (output != 0 && output != manual_handle) SDL_PauseAudioDevice(output, 0);
}

void audio_output_close(AudioOutput output) {
    if (output == 0 || output == manual_handle) return;
    SDL_CloseAudioDevice(output);  // waits for a running callback and ends the device thread
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool audio_output_is_manual(AudioOutput output) { return output == manual_handle; }
