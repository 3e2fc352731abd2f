// sid.cpp - the SID replay routine on libsidplayfp (ReSIDfp), 16-bit mono at sample_rate.
//
// Building an emulator takes a millisecond, rendering a play call (samples_per_play) a few, and the
// first emulator of a process half a second (the filter tables), so none of it happens on the
// caller's thread: sid_play_tune checks the header, lets libsidplayfp read the tune (cheap) and
// hands it to the routine's own thread, which builds the emulator, runs init and renders the two
// buffers of plays_per_buffer play calls. The two buffers take turns: the device callback plays one
// while the thread renders the other anew. The new tune is heard from its first sample as soon as
// its first play call is rendered.
//
// Each tune start is a generation (a number that only grows). A buffer is either empty (its
// generation is 0: the thread may render into it) or the buffer of one generation, which the
// thread fills play call by play call, publishing how many samples are ready, while the callback
// plays what is ready; both hand-overs are atomics with release/acquire ordering, and the two
// never touch the same samples, so the samples need no lock. A buffer of a generation no longer
// wanted is emptied by the callback or, once the source is detached, by sid_stop. The emulator
// belongs to the thread alone.
#include "sound/sid.h"

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/audio_output.h"
#include "sound/manual_output.h"
#include "sound/psid_header.h"
#include "sound/sid_render.h"

namespace {

// ---- constants ----------------------------------------------------------------------------------
constexpr int samples_per_play = 882;  // one play call of the tune: 1/50 s
constexpr int plays_per_buffer = 8;
constexpr int buffer_samples = samples_per_play * plays_per_buffer;
constexpr auto manual_wait = std::chrono::seconds(2);
// How long the end of the process waits for the thread (it ends within a play call, unless it is
// building an emulator).
constexpr auto end_wait = std::chrono::milliseconds(20);

// ---- types --------------------------------------------------------------------------------------
struct Buffer {
    std::vector<short> samples = std::vector<short>(buffer_samples);
    std::atomic<std::uint32_t> generation{0};  // 0 empty (the thread's), else that tune's
    std::atomic<int> ready{0};                 // samples rendered so far, from the first
};

// What sid_play_tune hands to the thread.
struct Request {
    std::uint32_t generation = 0;
    std::unique_ptr<SidTune> tune;
    std::uint16_t flags = 0;  // the header's clock and chip model
};

// ---- state --------------------------------------------------------------------------------------
struct SidState {
    // Shared by the caller's thread, the routine's thread and the callback.
    std::array<Buffer, 2> buffers;
    std::atomic<std::uint32_t> wanted{0};  // generation the caller wants, 0 none
    std::atomic<std::uint32_t> heard{0};   // generation resumed, 0 none
    std::atomic<std::uint32_t> loaded{0};  // last generation the thread has taken
    std::atomic<std::uint32_t> work{0};    // bumped (and notified) whenever the thread has work
    std::mutex request_mutex;              // guards `request` and `quit`
    Request request;
    bool quit = false;

    // The caller's thread only.
    std::uint32_t last_generation = 0;
    AudioOutput output = 0;  // attached source, 0 when none
    bool manual_resumed = false;
    std::thread worker;
    std::atomic<bool> worker_running{false};  // cleared as the thread's loop returns

    // The callback only.
    std::uint32_t playing_generation = 0;
    int playing_buffer = 0;
    int playing_pos = 0;
};

SidState sid;

// ---- internal functions -------------------------------------------------------------------------

void wake_worker() {
    sid.work.fetch_add(1, std::memory_order_release);
    sid.work.notify_one();
}

// Empties every full buffer that is not of `keep`.
void empty_stale(std::uint32_t keep) {
    for (Buffer& b : sid.buffers) {
        std::uint32_t g = b.generation.load(std::memory_order_acquire);
        if (g != 0 && g != keep) {
            b.generation.compare_exchange_strong(g, 0, std::memory_order_acq_rel);
        }
    }
}

// The device callback: hands out the full buffers of the generation heard, in turn; silence
// where none is ready. Returns how many samples came from a buffer.
int fill_samples(std::int16_t* out, int samples) {
    const std::uint32_t want = sid.wanted.load(std::memory_order_acquire);
    if (want != sid.playing_generation) {  // a new tune (or none): start from its first buffer
        sid.playing_generation = want;
        sid.playing_buffer = 0;
        sid.playing_pos = 0;
    }
    bool gave_back = false;
    for (Buffer& b : sid.buffers) {
        const std::uint32_t g = b.generation.load(std::memory_order_acquire);
        if (g != 0 && g != want) {
            b.generation.store(0, std::memory_order_release);
            gave_back = true;
        }
    }
    int done = 0;
    if (want != 0 && sid.heard.load(std::memory_order_acquire) == want) {
        while (done < samples) {
            Buffer& b = sid.buffers[sid.playing_buffer];
            if (b.generation.load(std::memory_order_acquire) != want) break;  // not started yet
            const int n =
                std::min(samples - done, b.ready.load(std::memory_order_acquire) - sid.playing_pos);
            if (n <= 0) break;  // not rendered yet
            std::memcpy(out + done, b.samples.data() + sid.playing_pos, n * sizeof(short));
            done += n;
            sid.playing_pos += n;
            if (sid.playing_pos == buffer_samples) {  // played out: the thread renders it anew
                b.generation.store(0, std::memory_order_release);
                gave_back = true;
                sid.playing_buffer ^= 1;
                sid.playing_pos = 0;
            }
        }
    }
    std::fill(out + done, out + samples, 0);
    if (gave_back) wake_worker();
    return done;
}

void fill(std::int16_t* out, int frames) { fill_samples(out, frames); }

// The routine's thread: takes each new tune, builds its emulator and keeps its buffers rendered.
void worker_loop() {
    struct Running {
        ~Running() { sid.worker_running.store(false); }
    } running;
    SidRenderer renderer;
    std::uint32_t current = 0;  // generation being rendered, 0 none
    int next_buffer = 0;
    for (;;) {
        const std::uint32_t seen = sid.work.load(std::memory_order_acquire);
        Request taken;
        {
            std::lock_guard<std::mutex> lock(sid.request_mutex);
            if (sid.quit) return;
            if (sid.request.tune) taken = std::move(sid.request);
        }
        if (taken.tune) {
            renderer.release();
            current = 0;
            if (taken.generation == sid.wanted.load(std::memory_order_acquire) &&
                renderer.load(std::move(taken.tune), taken.flags)) {
                current = taken.generation;
                next_buffer = 0;
            }
            sid.loaded.store(taken.generation, std::memory_order_release);
            sid.loaded.notify_all();
        }
        if (current != 0 && current != sid.wanted.load(std::memory_order_acquire)) {
            renderer.release();
            current = 0;
        }
        bool rendered = false;
        Buffer& b = sid.buffers[next_buffer];
        if (current != 0 && b.generation.load(std::memory_order_acquire) == 0) {
            // Play call by play call, each handed over as it is done, so that a tune is heard as
            // soon as its first call is rendered and a newer tune does not wait for a buffer.
            b.ready.store(0, std::memory_order_relaxed);
            b.generation.store(current, std::memory_order_release);
            bool stale = false;
            for (int p = 0; p < plays_per_buffer && !stale; ++p) {
                renderer.render(b.samples.data() + p * samples_per_play, samples_per_play);
                b.ready.store((p + 1) * samples_per_play, std::memory_order_release);
                stale = sid.wanted.load(std::memory_order_acquire) != current;
            }
            if (!stale) {
                next_buffer ^= 1;
                rendered = true;
            }
        }
        if (!rendered) sid.work.wait(seen, std::memory_order_acquire);
    }
}

// Asks the thread to end and waits up to `limit` for it; false while it is still running (inside
// an emulator's set-up, which cannot be cut short).
bool end_worker(std::chrono::milliseconds limit) {
    {
        std::lock_guard<std::mutex> lock(sid.request_mutex);
        sid.quit = true;
    }
    wake_worker();
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (sid.worker_running.load()) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// At exit: silence, detach and end the thread, so nothing is left running or joinable; a thread
// still building its first emulator is left to the end of the process.
bool shut_down() {
    sid_stop();
    if (!sid.worker.joinable()) return true;
    if (!end_worker(end_wait)) {
        sid.worker.detach();  // the process ends without waiting for it
        return false;
    }
    sid.worker.join();
    return true;
}

// For a signal that ends the process: the thread is asked to end (a moment's wait for it).
void halt() { end_worker(end_wait); }

void start_worker() {
    if (sid.worker.joinable()) return;
    sid.worker_running.store(true);
    sid.worker = std::thread(worker_loop);
    audio_output_at_end(shut_down, halt);
}

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

void sid_play_tune(const std::uint8_t* data, std::size_t size, int song) {
    sid_stop();  // one tune at a time, whatever the caller did before
    if (!psid_header_plausible(data, size)) return;
    auto tune = std::make_unique<SidTune>(data, static_cast<uint_least32_t>(size));
    if (!tune->getStatus()) return;
    tune->selectSong(static_cast<unsigned>(std::max(song, 0)));
    sid.output = audio_output_open(1, fill);
    if (sid.output == 0) return;  // no audio device: nothing plays
    start_worker();
    const std::uint32_t generation = ++sid.last_generation;
    sid.wanted.store(generation, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(sid.request_mutex);
        sid.request.generation = generation;
        sid.request.tune = std::move(tune);
        sid.request.flags = psid_flags(data);
    }
    wake_worker();
}

void sid_resume() {
    if (sid.output == 0) return;
    sid.heard.store(sid.wanted.load(std::memory_order_relaxed), std::memory_order_release);
    sid.manual_resumed = true;
    audio_output_resume(sid.output);
}

void sid_stop() {
    if (sid.output == 0) return;
    audio_output_close(sid.output);  // fades out what plays; the callback is out of the buffers
    sid.wanted.store(0, std::memory_order_release);
    sid.heard.store(0, std::memory_order_release);
    sid.output = 0;
    sid.manual_resumed = false;
    empty_stale(0);
    wake_worker();  // drops the emulator
}

bool sid_output_open() { return sid.output != 0; }

void sid_wait_loaded() {
    const auto give_up = std::chrono::steady_clock::now() + manual_wait;
    while (sid.last_generation != 0 &&
           sid.loaded.load(std::memory_order_acquire) < sid.last_generation &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool sid_manual_pull(std::int16_t* out, int samples) {
    if (!audio_output_is_manual(sid.output) || !sid.manual_resumed) {
        std::fill(out, out + samples, 0);
        return false;
    }
    int done = 0;
    auto give_up = std::chrono::steady_clock::now() + manual_wait;
    while (done < samples) {
        const int n = fill_samples(out + done, samples - done);
        done += n;
        if (n > 0) {
            give_up = std::chrono::steady_clock::now() + manual_wait;
        } else if (std::chrono::steady_clock::now() >= give_up) {
            break;  // the rest stays silent
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    return true;
}
