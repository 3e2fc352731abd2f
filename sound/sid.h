// sid.h - the SID replay routine: plays one PSID tune from memory, 44,100 Hz 16-bit mono, on an
// audio device of its own. Without an audio device every call returns normally and nothing plays.
#pragma once

#include <cstddef>
#include <cstdint>

// Resets the emulator, loads the tune (whole PSID file), runs its init for `song` (0 = the
// tune's start song), opens the output paused and renders the first two buffers. Data that is
// not a playable tune loads nothing.
void sid_play_tune(const std::uint8_t* data, std::size_t size, int song);

// Makes the prepared tune audible.
void sid_resume();

// Silences the tune at once and closes its output; does nothing when none is open.
void sid_stop();
