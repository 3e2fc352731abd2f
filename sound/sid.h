// sid.h - the SID replay routine: plays one PSID tune from memory, 16-bit mono at sample_rate, on
// the audio device it shares with the module player. Without an audio device every call returns
// normally and nothing plays. Every call returns at once: the emulator runs on a thread of the
// routine's own, and the device stays open between tunes.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads the tune (whole PSID file) for `song` (0 = the tune's start song) into a fresh emulator,
// which runs its init and renders the first two buffers on the routine's thread; attaches the
// output paused. Data that is not a playable tune (a header that does not fit the data
// included) loads nothing and attaches no output.
void sid_play_tune(const std::uint8_t* data, std::size_t size, int song);

// Makes the prepared tune audible, from its first sample, as soon as its first buffer is ready.
void sid_resume();

// Silences the tune from the device's next request on and detaches its output; does nothing when
// none is attached.
void sid_stop();
