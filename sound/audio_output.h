// audio_output.h - the one SDL audio device each player opens for itself, or, for tests, a stand-in
// that the test drives by hand (see manual_output.h). Internal to sound/.
#pragma once

#include <cstdint>

// The device callback: fill `bytes` bytes at `out` (16-bit signed samples, native byte order).
using AudioFill = void (*)(void* user, std::uint8_t* out, int bytes);

// Handle of an open output; 0 means none.
using AudioOutput = std::uint32_t;

// Opens a 44,100 Hz 16-bit output of `channels` channels that asks `fill` for `frames` sample
// frames at a time, paused. Returns 0 when there is no audio device (normal: play silently).
AudioOutput audio_output_open(int channels, int frames, AudioFill fill);

// Starts the callbacks.
void audio_output_resume(AudioOutput output);

// Stops the callbacks (waiting for a running one to finish) and closes the output.
void audio_output_close(AudioOutput output);

// True when `output` is the test's stand-in rather than an SDL device.
bool audio_output_is_manual(AudioOutput output);
