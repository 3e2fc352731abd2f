// xm.cpp - the XM module player on libxmp, 16-bit stereo at sample_rate.
//
// A mixer thread of its own keeps a looping ring of ring_blocks blocks of block_frames frames
// mixed ahead of the device: every poll_interval it looks how far the device callback has
// consumed and mixes anew each block that has been played, tagging the block with the order and row
// it starts in. The callback publishes the tag of the block it hands to the device, which is what
// xm_get_note reads. Samples are handed over through two frame counters (mixed, consumed) with
// release/acquire ordering, so the mixer never writes a block the device still has to take, and
// every tag is an atomic: nothing is shared without a happens-before edge, and nothing locks.
//
// The pattern cells are copied out of libxmp at load time, so xm_get_note (main thread) never
// touches the libxmp context that the mixer thread is playing.
#include "sound/xm.h"

#include <pthread.h>
#include <sched.h>
#include <xmp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/audio_output.h"
#include "sound/manual_output.h"
#include "sound/sample_rate.h"

namespace {

// ---- constants ----------------------------------------------------------------------------------
constexpr int block_frames = 884;
constexpr int ring_blocks = 100;  // about 2 s ahead
constexpr std::uint64_t ring_frames = std::uint64_t{block_frames} * ring_blocks;
constexpr int primed_blocks = 4;  // mixed before the device starts, so it starts with sound
constexpr auto poll_interval = std::chrono::milliseconds(5);
constexpr auto manual_wait = std::chrono::seconds(2);  // the longest a manual pull waits

constexpr std::uint32_t no_tag = 0;
constexpr std::uint32_t tag_valid = 0x80000000u;
constexpr int key_off = 255;

// ---- types --------------------------------------------------------------------------------------

// One loaded module: its libxmp context and a copy of its pattern cells.
struct Module {
    xmp_context context = nullptr;
    int channels = 0;
    std::vector<int> order_pattern;                 // pattern number per order
    std::vector<int> pattern_rows;                  // rows per pattern
    std::vector<std::vector<std::uint16_t>> cells;  // [pattern][row * channels + channel]
};

void free_module(Module* module) {
    xmp_release_module(module->context);
    xmp_free_context(module->context);
    delete module;
}

using ModulePtr = std::shared_ptr<Module>;

// ---- state --------------------------------------------------------------------------------------
struct XmState {
    ModulePtr loaded;   // the module the next xm_play starts
    ModulePtr playing;  // the module the mixer is playing (kept alive while it plays)

    std::vector<std::int16_t> ring = std::vector<std::int16_t>(ring_frames * 2);  // stereo frames
    std::array<std::atomic<std::uint32_t>, ring_blocks> block_tags{};  // order/row per ring block
    std::atomic<std::uint64_t> mixed_frames{0};     // frames mixed so far (mixer writes)
    std::atomic<std::uint64_t> consumed_frames{0};  // frames handed to the device (callback writes)
    std::atomic<std::uint32_t> audible_tag{no_tag};  // tag of the block the device has now

    // Mixer thread: its tick carry lives here and is touched only by whoever mixes (the main
    // thread before the thread starts, then the thread).
    xmp_context mixer_context = nullptr;
    const std::int16_t* tick_samples = nullptr;  // the last tick libxmp rendered
    int tick_frames = 0;
    int tick_pos = 0;
    std::uint32_t tick_tag = no_tag;
    bool song_ended = false;

    std::thread mixer;
    std::mutex mixer_mutex;              // guards mixer_stop for the condition variable
    std::condition_variable mixer_wake;  // wakes the mixer early to stop
    bool mixer_stop = false;
    std::atomic<bool> mixer_stopping{false};  // ends a long mix_ahead early
    std::atomic<bool> mixer_running{false};   // cleared as the mixer's loop returns
    bool exit_stop_registered = false;

    AudioOutput output = 0;
};

XmState xm;

// ---- internal functions -------------------------------------------------------------------------

std::uint32_t make_tag(int order, int row) {
    return tag_valid | (static_cast<std::uint32_t>(order & 0x7FFF) << 16) |
           static_cast<std::uint32_t>(row & 0xFFFF);
}

// The cell as the file has it: libxmp keeps note N as N + 12 and key-off as XMP_KEY_OFF.
std::uint16_t file_cell(const xmp_event& event) {
    int note = 0;
    if (event.note == XMP_KEY_OFF) {
        note = key_off;
    } else if (event.note > 12 && event.note <= 12 + 96) {
        note = event.note - 12;
    }
    return static_cast<std::uint16_t>(note | (event.ins << 8));
}

void copy_cells(Module& module) {
    xmp_module_info info{};
    xmp_get_module_info(module.context, &info);
    const xmp_module& m = *info.mod;
    module.channels = m.chn;
    module.order_pattern.assign(m.xxo, m.xxo + m.len);
    module.pattern_rows.resize(m.pat);
    module.cells.resize(m.pat);
    for (int p = 0; p < m.pat; ++p) {
        const xmp_pattern& pattern = *m.xxp[p];
        module.pattern_rows[p] = pattern.rows;
        module.cells[p].resize(static_cast<std::size_t>(pattern.rows) * m.chn);
        for (int c = 0; c < m.chn; ++c) {
            const xmp_track& track = *m.xxt[pattern.index[c]];
            for (int r = 0; r < pattern.rows && r < track.rows; ++r) {
                module.cells[p][r * m.chn + c] = file_cell(track.event[r]);
            }
        }
    }
}

// Mixes the next block into its ring slot and tags it with the row its first frame belongs to.
void mix_block() {
    const std::uint64_t first = xm.mixed_frames.load(std::memory_order_relaxed);
    const int slot = static_cast<int>((first / block_frames) % ring_blocks);
    std::int16_t* out = xm.ring.data() + static_cast<std::size_t>(slot) * block_frames * 2;
    std::uint32_t tag = no_tag;
    int filled = 0;
    while (filled < block_frames) {
        if (xm.tick_pos == xm.tick_frames) {
            if (xm.song_ended || xmp_play_frame(xm.mixer_context) != 0) {
                xm.song_ended = true;
                std::fill(out + filled * 2, out + block_frames * 2, 0);
                break;
            }
            xmp_frame_info info{};
            xmp_get_frame_info(xm.mixer_context, &info);
            xm.tick_samples = static_cast<const std::int16_t*>(info.buffer);
            xm.tick_frames = info.buffer_size / 4;
            xm.tick_pos = 0;
            xm.tick_tag = make_tag(info.pos, info.row);
        }
        if (filled == 0) tag = xm.tick_tag;
        const int n = std::min(block_frames - filled, xm.tick_frames - xm.tick_pos);
        std::memcpy(out + filled * 2, xm.tick_samples + xm.tick_pos * 2, n * 4);
        filled += n;
        xm.tick_pos += n;
    }
    xm.block_tags[slot].store(tag, std::memory_order_relaxed);
    xm.mixed_frames.store(first + block_frames, std::memory_order_release);  // publishes both
}

// Mixes every block the device has already played (after a start, most of the ring), unless
// the player is being stopped.
void mix_ahead() {
    const std::uint64_t consumed = xm.consumed_frames.load(std::memory_order_acquire);
    while (xm.mixed_frames.load(std::memory_order_relaxed) + block_frames <=
               consumed + ring_frames &&
           !xm.mixer_stopping.load(std::memory_order_relaxed)) {
        mix_block();
    }
}

void mixer_loop() {
    std::unique_lock<std::mutex> lock(xm.mixer_mutex);
    while (!xm.mixer_stop) {
        lock.unlock();
        mix_ahead();
        lock.lock();
        xm.mixer_wake.wait_for(lock, poll_interval, [] { return xm.mixer_stop; });
    }
    xm.mixer_running.store(false);
}

// The device callback: hands out what is mixed (silence where the mixer is behind) and
// publishes the tag of the block now heard.
void fill(std::int16_t* out, int frames) {
    const std::uint64_t consumed = xm.consumed_frames.load(std::memory_order_relaxed);
    const std::uint64_t mixed = xm.mixed_frames.load(std::memory_order_acquire);
    const int ready = static_cast<int>(std::min<std::uint64_t>(frames, mixed - consumed));
    for (int done = 0; done < ready;) {
        const std::uint64_t at = (consumed + done) % ring_frames;
        const int n = static_cast<int>(std::min<std::uint64_t>(ready - done, ring_frames - at));
        std::memcpy(out + done * 2, xm.ring.data() + at * 2, n * 4);
        done += n;
    }
    std::fill(out + ready * 2, out + frames * 2, 0);
    if (ready > 0) {
        const int slot = static_cast<int>(((consumed + ready / 2) / block_frames) % ring_blocks);
        xm.audible_tag.store(xm.block_tags[slot].load(std::memory_order_relaxed),
                             std::memory_order_relaxed);
        xm.consumed_frames.store(consumed + ready, std::memory_order_release);
    }
}

// The mixer must not fall behind the device: ask for real-time scheduling. Where that is not
// allowed (an ordinary desktop user) it keeps the normal priority, with the whole ring as slack.
void raise_mixer_priority() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(xm.mixer.native_handle(), SCHED_FIFO, &param);
}

// Asks the mixer thread to end: a long mix_ahead stops early, a wait wakes at once.
void ask_mixer_to_stop() {
    xm.mixer_stopping.store(true, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(xm.mixer_mutex);
        xm.mixer_stop = true;
    }
    xm.mixer_wake.notify_all();
}

void stop_mixer() {
    ask_mixer_to_stop();
    xm.mixer.join();
}

// At exit: the mixer thread ends and the module is released, so no thread is left joinable.
bool shut_down() {
    xm_stop();
    xm_free();
    return true;
}

// For a signal that ends the process: the mixer stops mixing (a moment's wait for it at most).
void halt() {
    ask_mixer_to_stop();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (xm.mixer_running.load() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

std::int32_t xm_load_from_memory(const std::uint8_t* data, std::size_t size) {
    static constexpr char id_text[] = "Extended Module: ";
    constexpr std::size_t id_length = sizeof id_text - 1;
    if (data == nullptr || size < 60 || size > 0x7FFFFFFF ||
        std::memcmp(data, id_text, id_length) != 0) {
        return 0;
    }
    xmp_context context = xmp_create_context();
    if (context == nullptr) return 0;
    if (xmp_load_module_from_memory(context, data, static_cast<long>(size)) != 0) {
        xmp_free_context(context);
        return 0;
    }
    ModulePtr module(new Module, free_module);
    module->context = context;
    copy_cells(*module);
    // An earlier module is not stopped; if it is playing, `playing` keeps it until it stops.
    xm.loaded = std::move(module);
    return 1;
}

void xm_play() {
    xm_stop();
    if (!xm.loaded || xmp_start_player(xm.loaded->context, sample_rate, 0) != 0) return;
    xm.output = audio_output_open(2, fill);
    if (xm.output == 0) {  // no audio device: nothing plays
        xmp_end_player(xm.loaded->context);
        return;
    }
    xm.playing = xm.loaded;
    xm.mixer_context = xm.playing->context;
    xm.tick_samples = nullptr;
    xm.tick_frames = xm.tick_pos = 0;
    xm.tick_tag = no_tag;
    xm.song_ended = false;
    xm.mixed_frames.store(0);
    xm.consumed_frames.store(0);
    xm.audible_tag.store(no_tag);
    for (int b = 0; b < primed_blocks; ++b) mix_block();
    xm.mixer_stop = false;
    xm.mixer_stopping.store(false, std::memory_order_relaxed);
    xm.mixer_running.store(true);
    xm.mixer = std::thread(mixer_loop);
    if (!xm.exit_stop_registered) {
        xm.exit_stop_registered = true;
        audio_output_at_end(shut_down, halt);
    }
    raise_mixer_priority();
    audio_output_resume(xm.output);
}

void xm_stop() {
    if (!xm.playing) return;
    audio_output_close(xm.output);  // silent from the device's next request on
    xm.output = 0;
    stop_mixer();
    xmp_end_player(xm.playing->context);
    xm.playing.reset();
    xm.audible_tag.store(no_tag);
}

void xm_free() {
    if (!xm.loaded) return;
    xm_stop();
    xm.loaded.reset();
}

std::int32_t xm_get_channels() { return xm.loaded ? xm.loaded->channels : 0; }

std::int32_t xm_get_note(std::int32_t channel) {
    const std::uint32_t tag = xm.audible_tag.load(std::memory_order_relaxed);
    if (!xm.playing || tag == no_tag || channel < 0 || channel >= xm.playing->channels) return 0;
    const std::size_t order = (tag >> 16) & 0x7FFF;
    const int row = static_cast<int>(tag & 0xFFFF);
    if (order >= xm.playing->order_pattern.size()) return 0;
    const int pattern = xm.playing->order_pattern[order];
    if (pattern < 0 || pattern >= static_cast<int>(xm.playing->cells.size()) ||
        row >= xm.playing->pattern_rows[pattern]) {
        return 0;
    }
    return xm.playing->cells[pattern][row * xm.playing->channels + channel];
}

bool xm_output_open() { return xm.output != 0; }

bool xm_manual_pull(std::int16_t* out, int frames) {
    if (!xm.playing || !audio_output_is_manual(xm.output)) {
        std::fill(out, out + frames * 2, 0);
        return false;
    }
    const auto give_up = std::chrono::steady_clock::now() + manual_wait;
    while (xm.mixed_frames.load(std::memory_order_acquire) <
               xm.consumed_frames.load(std::memory_order_relaxed) + frames &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fill(out, frames);
    return true;
}
