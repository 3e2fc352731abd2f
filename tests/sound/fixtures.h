// fixtures.h - tiny tunes and modules the sound tests build for themselves, and the measurements
// the tests take of what they hear.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// ---- PSID tune ----------------------------------------------------------------------------------
// A PSID v2 file (data offset 0x7C, load address 0 in the header, the real one in the first two
// data bytes) whose init starts voice 1 as a triangle and sets a base pitch from the song number
// in A, and whose play routine raises the pitch one step per call: on play call k (1, 2, ...) the
// frequency register's high byte is base + k with base = 20 + 30 * A.
struct PsidOptions {
    std::uint16_t load_address = 0x1000;
    std::uint16_t songs = 1;
    std::uint16_t start_song = 1;
};
std::vector<std::uint8_t> make_psid(const PsidOptions& options = {});

// A PSID v2 tune at $1000 that plays nothing: its init writes the filter cutoff ($40), the filter
// routing and the mode/volume register; its play routine returns at once.
std::vector<std::uint8_t> make_quiet_psid(std::uint8_t route, std::uint8_t mode_volume);

// The pitch in Hz that the fixture's voice 1 plays with `high` in its frequency high byte.
double sid_pitch(int high);

// ---- XM module ----------------------------------------------------------------------------------
// A 4-channel XM (version 0x0104, speed 6, BPM 125, two instruments with looping samples) of two
// orders, patterns 0 and 1 of 16 rows. Every row holds a different note on each channel, with
// note 1 (C-0), note 96 (B-7), a key-off (97) and an empty cell among them. Pattern 1 row 0 sets
// speed 3 and global volume 0, so a restart that does not reset them is heard.
struct Module {
    std::vector<std::uint8_t> bytes;
    int channels = 0;
    // The cells as the player must report them: [order][row][channel] = note | instrument << 8,
    // note 1..96, 255 key-off, 0 none.
    std::vector<std::vector<std::vector<std::uint16_t>>> cells;
    // Ticks per row in each order the first time through.
    std::vector<int> speed;
};
Module make_module();

// A second module with different cells (3 channels, one pattern of 8 rows, speed 6).
Module make_other_module();

// A module whose sides play apart (effect 8xx pans hard): four channels hold the square in unison
// (C-4) panned hard left, so loud that the left side sits at full scale (libxmp clips the sum);
// with `right_note` (1..96) a fifth channel holds that note of the saw panned hard right, without
// it the right side is silent. One pattern of 16 rows, speed 6.
Module make_panned_module(int right_note = 0);

// A 4-channel ProTracker module ("M.K.", one pattern, one sample, one note): not an XM, but a
// format libxmp reads as well.
std::vector<std::uint8_t> make_mod();

// The (order, row) of the block of 884 frames that starts at frame 884 * block, the first time
// through the module (882 frames a tick at 125 BPM). Order -1 past the end.
std::array<int, 2> row_of_block(const Module& module, int block);

// ---- measuring ----------------------------------------------------------------------------------
// Pitch in Hz from the rising crossings of the mean (every `stride`-th sample), 0 when the
// signal does not cross twice.
double pitch_hz(const std::int16_t* samples, int count, int stride = 1);

// Root mean square of the samples.
double rms(const std::int16_t* samples, int count);

// ---- environment --------------------------------------------------------------------------------
// A fresh, empty temporary file's path (unique per call and process).
std::string temp_path();

// Reads a whole file of 16-bit samples.
std::vector<std::int16_t> read_samples(const std::string& path);

}  // namespace fixtures
