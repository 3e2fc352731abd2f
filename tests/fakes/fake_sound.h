// fake_sound.h - a recording stand-in for sound/sid.h and sound/xm.h in engine tests: every call
// is appended to a log, and the notes that xm_get_note reports are set by the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake_sound {

// Clears the log, forgets the loaded module, 4 channels, every note 0.
void reset();

// The calls so far, e.g. "sid_stop", "sid_play 1234 0", "sid_resume", "xm_stop", "xm_free",
// "xm_load 5678", "xm_play", "xm_get_channels".
const std::vector<std::string>& log();

// Clears the log only.
void clear_log();

// What xm_get_channels reports.
void set_channels(std::int32_t channels);

// What xm_get_note reports for a channel (0-based): note | instrument << 8.
void set_note(std::int32_t channel, std::int32_t value);

}  // namespace fake_sound
