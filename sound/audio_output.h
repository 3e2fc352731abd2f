// audio_output.h - the one SDL audio device that both players share, or, for tests, a stand-in
// that the test drives by hand (see manual_output.h). Internal to sound/.
//
// The device opens when the first player starts and stays open until the process ends, so that
// starting, switching and stopping a player never waits for a device to open or close: each
// player is a source that is attached to the device and detached from it.
#pragma once

#include <cstdint>

// A source's fill: write `frames` sample frames of the source's channel count (16-bit signed,
// interleaved) at `out`. Called on the device's thread while the source is resumed.
using AudioFill = void (*)(std::int16_t* out, int frames);

// Handle of an attached source; 0 means none.
using AudioOutput = std::uint32_t;

// Attaches a source at sample_rate of 1 or 2 channels, paused. The first use starts opening the
// device on a thread of its own and returns at once; the source sounds once the device is open.
// Returns 0 once it is known that there is no audio device (normal: play silently), or with no free
// source.
AudioOutput audio_output_open(int channels, AudioFill fill);

// Starts asking the source for samples.
void audio_output_resume(AudioOutput output);

// Detaches the source: if it was resumed, its next fade_frames are taken from its fill at once and
// played fading out to silence, so a stop never clicks; nothing more is asked of it. Returns as
// soon as no request is inside the source's fill (a copy of a few hundred samples at most),
// never waiting for the device itself.
void audio_output_close(AudioOutput output);

// True when `output` is the test's stand-in rather than a source on the SDL device.
bool audio_output_is_manual(AudioOutput output);

// How a player's thread ends with the process; each player registers once, when it first starts
// its thread. `at_exit` runs when the process ends through exit (return from main, or `exit` from
// any library), on that thread, before the device closes and before static objects are
// destroyed; it returns false when its thread could not end at once and still runs (the process
// then ends without destroying static objects). `at_signal` runs when a hang-up, interrupt or
// termination signal that nothing else handles ends the process, on the sound layer's own watcher
// thread while the others may still run: it only asks the player's thread to end and waits a moment
// for it. The device then closes and the signal ends the process as it would have.
void audio_output_at_end(bool (*at_exit)(), void (*at_signal)());
