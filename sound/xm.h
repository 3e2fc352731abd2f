// xm.h - the XM module player: one module from memory, 16-bit stereo at sample_rate, mixed ahead on
// a thread of its own. Without an audio device every call returns normally and nothing plays.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads one module (whole XM file): 1 when it became the loaded module, 0 when the data is not
// an XM module that libxmp can load (nothing changes then). An earlier module is kept, neither
// stopped nor freed.
std::int32_t xm_load_from_memory(const std::uint8_t* data, std::size_t size);

// Starts the loaded module from order 0, row 0, with its default speed and BPM.
void xm_play();

// Silences the module at once, ends the output thread and releases the output.
void xm_stop();

// Releases the loaded module; does nothing when none is loaded.
void xm_free();

// Channel count of the loaded module (0 when none).
std::int32_t xm_get_channels();

// The cell of `channel` (0-based) at the row now heard: note in the low byte (1..96 as in the
// file, 255 key-off, 0 none), instrument in the next byte.
std::int32_t xm_get_note(std::int32_t channel);
