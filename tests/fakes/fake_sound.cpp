// fake_sound.cpp - recording SID and XM calls for engine tests.
#include "tests/fakes/fake_sound.h"

#include <map>

#include "sound/sid.h"
#include "sound/xm.h"

namespace {

// ---- state --------------------------------------------------------------------------------------
std::vector<std::string> calls;              // the log
// The same default is repeated in reset(), and the two must agree.
std::int32_t channels = 4;                   // reported channel count
std::map<std::int32_t, std::int32_t> notes;  // reported cell per channel

}  // namespace

namespace fake_sound {

void reset() {
    calls.clear();
    channels = 4;
    notes.clear();
}

// Refers to the live log, so later calls show up in it and clearing empties it.
const std::vector<std::string>& log() { return calls; }
void clear_log() { calls.clear(); }
void set_channels(std::int32_t count) { channels = count; }
void set_note(std::int32_t channel, std::int32_t value) { notes[channel] = value; }

}  // namespace fake_sound

// Only the size and song number are logged; the tune's bytes are ignored.
void sid_play_tune(const std::uint8_t*, std::size_t size, int song) {
    calls.push_back("sid_play " + std::to_string(size) + " " + std::to_string(song));
}
void sid_resume() { calls.push_back("sid_resume"); }
void sid_stop() { calls.push_back("sid_stop"); }

// Reports 1 whatever the data, which is never read.
std::int32_t xm_load_from_memory(const std::uint8_t*, std::size_t size) {
    calls.push_back("xm_load " + std::to_string(size));
    return 1;
}
void xm_play() { calls.push_back("xm_play"); }
void xm_stop() { calls.push_back("xm_stop"); }
void xm_free() { calls.push_back("xm_free"); }

std::int32_t xm_get_channels() {
    calls.push_back("xm_get_channels");
    return channels;
}

// Adds nothing to the log. Looking up with find keeps a query from creating an entry, and a
// channel without a set note reads as 0.
std::int32_t xm_get_note(std::int32_t channel) {
    auto it = notes.find(channel);
    return it == notes.end() ? 0 : it->second;
}
