// sid.cpp - the SID replay routine on libsidplayfp (ReSIDfp), 44,100 Hz 16-bit mono.
//
// Two buffers of 8 x 882 samples (eight play calls of the tune each) take turns: the device
// callback hands out one while the other waits, and renders a buffer anew as soon as it has been
// played out. The emulator is touched only before the output opens and after it has closed (main
// thread) or inside the callback (device thread), so it needs no lock; the one flag the two
// threads share is atomic.
#include "sid.h"

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "audio_output.h"
#include "manual_output.h"

namespace {

// ---- constants ---------------------------------------------------------------------------------
constexpr int sample_rate = 44100;
constexpr int samples_per_play = 882;  // one play call of the tune: 1/50 s
constexpr int plays_per_buffer = 8;
constexpr int buffer_samples = samples_per_play * plays_per_buffer;

// ---- state -------------------------------------------------------------------------------------
std::unique_ptr<ReSIDfpBuilder> chip_builder;  // the emulated SID chip
std::unique_ptr<sidplayfp> emulator;           // 6502, memory, timers; plays the tune
std::unique_ptr<SidTune> tune;                 // the loaded tune (must outlive playback)
std::array<std::vector<short>, 2> buffers;     // the two prepared buffers
int buffer_playing = 0;                        // which buffer the device is taking from
int buffer_pos = 0;                            // samples of it already handed out
std::atomic<bool> refills_armed{false};        // cleared by sid_stop before the output closes
AudioOutput output = 0;                        // open output, 0 when none
bool manual_resumed = false;                   // a manual output has been resumed

// ---- internal functions ------------------------------------------------------------------------

// One buffer's worth of the tune: eight play calls.
void render(std::vector<short>& buffer) {
    const unsigned made = emulator->play(buffer.data(), buffer_samples);
    std::fill(buffer.begin() + std::min<unsigned>(made, buffer_samples), buffer.end(), 0);
}

// The device callback: hand out samples, rendering each buffer anew once it is played out.
void fill(void*, std::uint8_t* bytes, int length) {
    short* out = reinterpret_cast<short*>(bytes);
    int wanted = length / static_cast<int>(sizeof(short));
    while (wanted > 0) {
        if (buffer_pos == buffer_samples) {
            if (!refills_armed.load(std::memory_order_acquire)) {
                std::fill(out, out + wanted, 0);
                return;
            }
            render(buffers[buffer_playing]);
            buffer_playing ^= 1;
            buffer_pos = 0;
        }
        const int n = std::min(wanted, buffer_samples - buffer_pos);
        std::memcpy(out, buffers[buffer_playing].data() + buffer_pos, n * sizeof(short));
        out += n;
        wanted -= n;
        buffer_pos += n;
    }
}

void release_emulator() {
    emulator.reset();
    chip_builder.reset();
    tune.reset();
}

// A fresh emulator with the tune loaded and its init run for `song`; false when the data is no
// playable tune.
bool load_tune(const std::uint8_t* data, std::size_t size, int song) {
    if (data == nullptr || size == 0 || size > 0xFFFFFFFFu) return false;
    tune = std::make_unique<SidTune>(data, static_cast<uint_least32_t>(size));
    if (!tune->getStatus()) return false;
    tune->selectSong(static_cast<unsigned>(std::max(song, 0)));

    chip_builder = std::make_unique<ReSIDfpBuilder>("sid");
    chip_builder->create(1);
    if (!chip_builder->getStatus()) return false;

    emulator = std::make_unique<sidplayfp>();
    SidConfig config;
    config.frequency = sample_rate;
    config.playback = SidConfig::MONO;
    config.sidEmulation = chip_builder.get();
    config.powerOnDelay = 0;  // the same start every time, not a random one
    if (!emulator->config(config)) return false;
    return emulator->load(tune.get());
}

}  // namespace

// ---- module functions --------------------------------------------------------------------------

void sid_play_tune(const std::uint8_t* data, std::size_t size, int song) {
    sid_stop();  // one tune at a time, whatever the caller did before
    if (!load_tune(data, size, song)) {
        release_emulator();
        return;
    }
    for (auto& buffer : buffers) {
        buffer.assign(buffer_samples, 0);
        render(buffer);
    }
    buffer_playing = 0;
    buffer_pos = 0;
    refills_armed.store(true, std::memory_order_release);
    output = audio_output_open(1, buffer_samples, fill);
    if (output == 0) {  // no audio device: nothing plays
        refills_armed.store(false);
        release_emulator();
    }
}

void sid_resume() {
    if (output == 0) return;
    manual_resumed = true;
    audio_output_resume(output);
}

void sid_stop() {
    if (output == 0) return;
    refills_armed.store(false, std::memory_order_release);
    audio_output_close(output);
    output = 0;
    manual_resumed = false;
    release_emulator();
}

bool sid_output_open() { return output != 0; }

bool sid_manual_pull(std::int16_t* out, int samples) {
    if (!audio_output_is_manual(output) || !manual_resumed) {
        std::fill(out, out + samples, 0);
        return false;
    }
    fill(nullptr, reinterpret_cast<std::uint8_t*>(out), samples * static_cast<int>(sizeof(short)));
    return true;
}
