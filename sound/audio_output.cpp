// audio_output.cpp - the SDL audio device that the SID routine and the module player share.
//
// One stereo device at sample_rate with a small buffer (device_frames) runs from the first
// source's attach until the process ends; its callback mixes the resumed sources (a mono source
// is heard on both sides). Closing a device makes SDL wait for its thread, which on some drivers
// sleeps out a whole buffer, so no player ever closes it: attaching, resuming and detaching a
// source are a few atomic operations. A detach waits only until the callback is no longer inside
// that source's fill: the callback marks itself busy before it looks whether the source is still
// resumed, the detach clears "resumed" before it looks at "busy" (both sequentially consistent),
// so one of the two always sees the other.
//
// Cutting a source off where it stands is a click, so a detach takes the source's next fade_frames
// itself, fades them out and leaves them as the source's tail, which the callback plays before
// silence. Opening the device probes the audio drivers (over 100 ms where there is no sound
// card), so it happens on a thread of its own: the first attach returns at once, and the sources
// sound once the device is open.
//
// At exit (return from main or `exit` anywhere) the players' stops run first, the fades play out,
// then the device closes, all before static objects are destroyed; no thread is left joinable
// and no callback runs into freed memory. A player's thread that cannot end at once (the first
// emulator's set-up takes half a second) is not waited for: the process then ends there with
// its exit status, skipping the destructors of the objects that thread still uses. A hang-up,
// interrupt or termination signal whose action is still the default (ending the process) is
// caught while the sound runs: its handler only writes the signal's number into a pipe, and a
// watcher thread then fades the sources, asks the players' threads to end, closes the device
// and raises the signal again with its default action.
#include "sound/audio_output.h"

#include <SDL.h>
#include <alsa/error.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sound/manual_output.h"
#include "sound/sample_rate.h"

namespace {

// ---- constants ----------------------------------------------------------------------------------
constexpr int device_frames = 882;              // one device request: 1/50 s
constexpr int fade_frames = sample_rate / 100;  // a detached source fades out over 10 ms
constexpr int source_count = 2;                 // the SID routine and the module player
// Handle of a manual output: never a source handle (those are 1..source_count).
constexpr AudioOutput manual_handle = 0xFFFFFFFFu;
constexpr int max_players = 4;
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGTERM};
// At the end, the fades must reach the speaker: after the last one the device is given this many
// requests of silence (so no driver queue ends in sound), within this long at most.
constexpr int drain_requests = 2;
constexpr auto drain_limit = std::chrono::milliseconds(100);
// The stream buffer asked of a PulseAudio or PipeWire server: two requests.
constexpr const char* pulse_latency_ms = "40";
// How long the end waits for the device's opener thread when it is still probing drivers.
constexpr auto opener_wait = std::chrono::milliseconds(30);

enum class Device { closed, opening, open, missing };

// ---- types --------------------------------------------------------------------------------------

// The faded-out end of a detached source, still to be played. `lock` is held only to copy a few
// hundred frames, by the detach that writes the tail and by the callback that plays it.
struct Tail {
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    std::array<std::int16_t, fade_frames * 2> samples{};  // stereo
    int length = 0;                                       // frames in `samples`
    int played = 0;                                       // frames of them already played
};

struct Source {
    std::atomic<bool> attached{false};  // the slot is taken (main thread only writes it)
    std::atomic<bool> resumed{false};   // the callback asks it for samples
    std::atomic<bool> busy{false};      // the callback is inside its fill
    std::atomic<int> fading{0};         // detaches taking its fade right now
    AudioFill fill = nullptr;           // set before `resumed`, read after it
    int channels = 0;
    Tail tail;
};

class TailLock {
public:
    explicit TailLock(Tail& tail) : tail_(tail) {
        while (tail_.lock.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~TailLock() { tail_.lock.clear(std::memory_order_release); }
    TailLock(const TailLock&) = delete;
    TailLock& operator=(const TailLock&) = delete;

private:
    Tail& tail_;
};

// ---- state --------------------------------------------------------------------------------------
struct AudioState {
    // The main thread only.
    bool manual_mode = false;  // outputs opened now are manual
    bool exit_registered = false;
    bool signal_watch_started = false;

    // The device. The opener thread stores `device` and the open or missing `device_state`; the
    // main thread starts opening (`opening`) and closes it (`closed`). A detach (main thread or
    // signal watcher), the exit handler and the signal watcher read `device`, and whichever
    // closes the device takes it.
    std::atomic<SDL_AudioDeviceID> device{0};  // the shared device, 0 while closed
    std::atomic<Device> device_state{Device::closed};
    std::thread opener;  // opens the device (main thread starts and joins it; the exit handler
                         // joins it or leaves it running)

    // The sources: the main thread attaches and resumes them, SDL's device callback thread plays
    // them, a detach (main thread or signal watcher) takes their fade (see Source and Tail).
    std::array<Source, source_count> sources;
    // One source's samples for a request: sized by the opener thread before the device opens,
    // then used by the device callback thread only.
    std::vector<std::int16_t> scratch;
    // Written by the device callback thread, read by the drain (exit handler, signal watcher).
    std::atomic<std::uint64_t> requests{0};           // requests the callback has answered
    std::atomic<std::uint64_t> last_tail_request{0};  // the request that played the end of a tail

    // The players' ends: written by the main thread, read by the exit handler and the signal
    // watcher once `player_count` has published them.
    std::array<bool (*)(), max_players> exit_stops{};    // the players' stops, in order registered
    std::array<void (*)(), max_players> signal_halts{};  // and their halts for a signal
    std::atomic<int> player_count{0};

    // The signal pipe and its watcher: the main thread makes them, the exit handler ends them.
    // The signal handler (on whatever thread the signal hits) writes into the pipe, the signal
    // watcher thread reads it.
    int signal_read_fd = -1;               // the watcher's end of the signal pipe
    std::atomic<int> signal_write_fd{-1};  // the handler's end, -1 once the process exits
    std::thread signal_watcher;
};

AudioState audio;

// ---- internal functions -------------------------------------------------------------------------

// Adds `in` (frames of `channels` channels) into stereo `out`, clipping at full scale.
void mix_into(std::int16_t* out, const std::int16_t* in, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            const int sum = out[f * 2 + c] + in[f * channels + (channels == 2 ? c : 0)];
            out[f * 2 + c] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
        }
    }
}

// Adds what is left of the source's tail (as much as fits) into `out`.
void play_tail(Tail& tail, std::int16_t* out, int frames, std::uint64_t request) {
    TailLock lock(tail);
    const int n = std::min(frames, tail.length - tail.played);
    if (n <= 0) return;
    mix_into(out, tail.samples.data() + tail.played * 2, n, 2);
    tail.played += n;
    if (tail.played == tail.length) audio.last_tail_request.store(request);
}

void device_callback(void*, Uint8* bytes, int length) {
    std::int16_t* out = reinterpret_cast<std::int16_t*>(bytes);
    const int frames = length / 4;
    const std::uint64_t request = audio.requests.load(std::memory_order_relaxed) + 1;
    std::fill(out, out + frames * 2, 0);
    for (Source& s : audio.sources) play_tail(s.tail, out, frames, request);
    for (Source& s : audio.sources) {
        if (!s.resumed.load()) continue;
        s.busy.store(true);
        if (s.resumed.load()) {
            s.fill(audio.scratch.data(), frames);
            mix_into(out, audio.scratch.data(), frames, s.channels);
        }
        s.busy.store(false);
    }
    audio.requests.store(request);
}

// Takes the source's next samples (the callback is out of its fill and will not enter it again)
// and makes them its tail, fading from full level to silence, over what is left of an earlier
// tail.
void take_fade(Source& s) {
    std::array<std::int16_t, fade_frames * 2> next{};
    s.fill(next.data(), fade_frames);
    for (int f = 0; f < fade_frames; ++f) {
        // Most of the level goes in the first milliseconds, the rest glides into silence.
        const double left_of_fade = 1.0 - static_cast<double>(f + 1) / fade_frames;
        const double gain = left_of_fade * left_of_fade * left_of_fade;
        for (int c = 0; c < s.channels; ++c) {
            std::int16_t& v = next[f * s.channels + c];
            v = static_cast<std::int16_t>(std::lround(v * gain));
        }
    }
    std::array<std::int16_t, fade_frames * 2> tail{};
    TailLock lock(s.tail);
    mix_into(tail.data(), s.tail.samples.data() + s.tail.played * 2, s.tail.length - s.tail.played,
             2);
    mix_into(tail.data(), next.data(), fade_frames, s.channels);
    s.tail.samples = tail;
    s.tail.length = fade_frames;
    s.tail.played = 0;
}

// Stops asking the source for samples; if it was heard, its next samples fade out as its tail.
// Returns once no callback and no other detach is inside the source's fill.
void fade_out(Source& s) {
    s.fading.fetch_add(1);
    const bool was_resumed = s.resumed.exchange(false);
    while (s.busy.load()) std::this_thread::yield();
    if (was_resumed && audio.device.load() != 0) take_fade(s);
    s.fading.fetch_sub(1);
    while (s.fading.load() != 0) std::this_thread::yield();
}

// Waits (a few device requests at most) until every tail has been played and the device has been
// given silence after it.
void drain_tails() {
    const auto give_up = std::chrono::steady_clock::now() + drain_limit;
    while (audio.device.load() != 0 && std::chrono::steady_clock::now() < give_up) {
        bool playing = false;
        for (Source& s : audio.sources) {
            TailLock lock(s.tail);
            playing = playing || s.tail.played < s.tail.length;
        }
        if (!playing && audio.requests.load() >= audio.last_tail_request.load() + drain_requests) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// ALSA's library prints its own complaints (eight lines where there is no sound card) while SDL
// probes it; the program has nothing to say about a missing sound card, it plays silently.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// Opens the device, or finds there is none.
void open_or_find_missing() {
    snd_lib_error_set_handler(quiet_alsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audio.device_state.store(Device::missing);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = device_frames;
    want.callback = device_callback;
    audio.scratch.assign(static_cast<std::size_t>(device_frames) * 2, 0);
    // No changes allowed: SDL converts, and the callback always gets the frames asked for.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio.device_state.store(Device::missing);
        return;
    }
    audio.device.store(id);
    SDL_PauseAudioDevice(id, 0);  // plays silence until a source is resumed
    audio.device_state.store(Device::open);
}

// The opener thread. SDL keeps its per-thread data (its last error) for a thread it did not start
// until that thread lets it go, so the opener does before it ends.
void open_device() {
    open_or_find_missing();
    SDL_TLSCleanup();
}

// Joins the opener thread once it has finished, waiting up to `limit` for it; false when it is
// still probing drivers (it is then left to the end of the process).
bool join_opener(std::chrono::milliseconds limit) {
    if (!audio.opener.joinable()) return true;
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (audio.device_state.load() == Device::opening) {
        if (std::chrono::steady_clock::now() >= give_up) {
            audio.opener.detach();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    audio.opener.join();
    return true;
}

void close_device() {
    const SDL_AudioDeviceID id = audio.device.exchange(0);
    if (id == 0) return;
    SDL_CloseAudioDevice(id);  // waits for the device thread: only at the end or in tests
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void end_signal_watch() {
    const int fd = audio.signal_write_fd.exchange(-1);
    if (fd < 0) return;
    close(fd);  // the watcher reads the end of the pipe and returns
    audio.signal_watcher.join();
    close(audio.signal_read_fd);
}

// Runs as the process exits, with its exit status.
void run_exit_stops(int status, void*) {
    end_signal_watch();
    bool all_ended = join_opener(opener_wait);
    for (int i = audio.player_count.load() - 1; i >= 0; --i) {
        all_ended = audio.exit_stops[i]() && all_ended;
    }
    drain_tails();
    close_device();
    if (!all_ended) {  // a thread still runs in objects that the destructors would free
        std::fflush(nullptr);
        _exit(status);
    }
}

// The watcher's work for a signal that ends the process.
void end_by_signal(int sig) {
    for (Source& s : audio.sources) fade_out(s);
    for (int i = audio.player_count.load() - 1; i >= 0; --i) audio.signal_halts[i]();
    drain_tails();
    const SDL_AudioDeviceID id = audio.device.exchange(0);
    if (id != 0) SDL_CloseAudioDevice(id);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void watch_signals(int fd) {
    for (;;) {
        unsigned char sig = 0;
        const ssize_t n = read(fd, &sig, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return;  // the write end closed: the process is exiting
        end_by_signal(sig);
    }
}

// Async-signal-safe: passes the signal to the watcher, or ends the process at once without one.
void on_ending_signal(int sig) {
    const int fd = audio.signal_write_fd.load();
    const unsigned char byte = static_cast<unsigned char>(sig);
    if (fd < 0 || write(fd, &byte, 1) != 1) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}

// Catches the ending signals that still have their default action, once per process.
void start_signal_watch() {
    if (audio.signal_watch_started) return;
    audio.signal_watch_started = true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    fcntl(fds[0], F_SETFL, 0);  // the watcher blocks; the handler never does
    audio.signal_read_fd = fds[0];
    audio.signal_write_fd.store(fds[1]);
    audio.signal_watcher = std::thread(watch_signals, fds[0]);
    for (int sig : ending_signals) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;  // someone's own
        struct sigaction action {};
        action.sa_handler = on_ending_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

void register_exit() {
    if (audio.exit_registered) return;
    audio.exit_registered = true;
    on_exit(run_exit_stops, nullptr);
}

// Starts opening the device unless it is open, being opened or known to be missing. Without one,
// trying again would cost every start the drivers' probing, so the answer is kept.
bool device_may_play() {
    Device state = audio.device_state.load();
    if (state == Device::missing) {
        if (audio.opener.joinable()) audio.opener.join();
        return false;
    }
    if (state == Device::closed) {
        if (audio.opener.joinable()) audio.opener.join();
        register_exit();
        start_signal_watch();
        // On a PulseAudio or PipeWire server SDL asks for one request's worth of buffer, so each
        // request must arrive before the server runs dry: a busy machine makes it miss. A longer
        // stream buffer rides that out (set here, on the caller's thread, before the opener
        // starts; a user's own setting stays).
        setenv("PULSE_LATENCY_MSEC", pulse_latency_ms, 0);
        audio.device_state.store(Device::opening);
        audio.opener = std::thread(open_device);
    }
    return true;
}

Source* source_of(AudioOutput output) {
    if (output == 0 || output > source_count) return nullptr;
    return &audio.sources[output - 1];
}

}  // namespace

void sound_use_manual_output(bool on) { audio.manual_mode = on; }

void sound_close_device() {
    for (Source& s : audio.sources) {
        if (s.attached.load()) return;  // a player still uses it
    }
    if (audio.opener.joinable()) audio.opener.join();
    close_device();
    audio.device_state.store(Device::closed);
}

void sound_wait_device() {
    while (audio.device_state.load() == Device::opening) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

AudioOutput audio_output_open(int channels, AudioFill fill) {
    if (audio.manual_mode) return manual_handle;
    if (!device_may_play()) return 0;
    for (int i = 0; i < source_count; ++i) {
        Source& s = audio.sources[i];
        if (s.attached.load()) continue;
        s.fill = fill;
        s.channels = channels;
        s.attached.store(true);
        return static_cast<AudioOutput>(i + 1);
    }
    return 0;
}

void audio_output_resume(AudioOutput output) {
    if (Source* s = source_of(output)) s->resumed.store(true);
}

void audio_output_close(AudioOutput output) {
    Source* s = source_of(output);
    if (s == nullptr) return;
    fade_out(*s);
    s->attached.store(false);
}

bool audio_output_is_manual(AudioOutput output) { return output == manual_handle; }

void audio_output_at_end(bool (*at_exit)(), void (*at_signal)()) {
    const int n = audio.player_count.load();
    if (n == max_players) return;
    audio.exit_stops[n] = at_exit;
    audio.signal_halts[n] = at_signal;
    audio.player_count.store(n + 1);  // publishes both to the watcher
    register_exit();
}
