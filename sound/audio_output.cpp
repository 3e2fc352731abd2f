// audio_output.cpp - the SDL audio device that the SID routine and the module player share.
//
// One 44,100 Hz stereo device with a small buffer (882 frames, 1/50 s) opens when the first
// source attaches and runs until the process ends; its callback mixes the resumed sources (a
// mono source is heard on both sides). Closing a device makes SDL wait for its thread, which on
// some drivers sleeps out a whole buffer, so no player ever closes it: attaching, resuming and
// detaching a source are a few atomic operations. A detach waits only until the callback is no
// longer inside that source's fill: the callback marks itself busy before it looks whether the
// source is still resumed, the detach clears "resumed" before it looks at "busy" (both sequentially
// consistent), so one of the two always sees the other.
//
// At exit (return from main or `exit` anywhere) the players' stops run first, then the device
// closes, all before static objects are destroyed; no thread is left joinable and no callback
// runs into freed memory. A hang-up, interrupt or termination signal whose action is still the
// default (ending the process) is caught while the device is open: its handler only writes the
// signal's number into a pipe, and a watcher thread then asks the players' threads to end,
// closes the device and raises the signal again with its default action.
#include "sound/audio_output.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sound/manual_output.h"
#include "sound/sample_rate.h"

namespace {

// ---- constants ---------------------------------------------------------------------------------
constexpr int device_frames = 882;  // one device request: 1/50 s
constexpr int source_count = 2;     // the SID routine and the module player
// Handle of a manual output: never a source handle (those are 1..source_count).
constexpr AudioOutput manual_handle = 0xFFFFFFFFu;
constexpr int max_players = 4;
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGTERM};

// ---- types -------------------------------------------------------------------------------------
struct Source {
    std::atomic<bool> attached{false};  // the slot is taken (main thread only writes it)
    std::atomic<bool> resumed{false};   // the callback asks it for samples
    std::atomic<bool> busy{false};      // the callback is inside its fill
    AudioFill fill = nullptr;           // set before `resumed`, read after it
    int channels = 0;
};

// ---- state -------------------------------------------------------------------------------------
bool manual_mode = false;                  // outputs opened now are manual
std::atomic<SDL_AudioDeviceID> device{0};  // the shared device, 0 while closed
bool device_missing = false;               // opening failed: no audio device, not asked again
std::array<Source, source_count> sources;
std::vector<std::int16_t> scratch;  // one source's samples for a request (device thread)
std::array<void (*)(), max_players> exit_stops{};    // the players' stops, in order registered
std::array<void (*)(), max_players> signal_halts{};  // and their halts for a signal
std::atomic<int> player_count{0};
bool exit_registered = false;
int signal_read_fd = -1;               // the watcher's end of the signal pipe
std::atomic<int> signal_write_fd{-1};  // the handler's end, -1 once the process exits
std::thread signal_watcher;

// ---- internal functions ------------------------------------------------------------------------

// Adds `in` (frames of `channels` channels) into stereo `out`, clipping at full scale.
void mix_into(std::int16_t* out, const std::int16_t* in, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            const int sum = out[f * 2 + c] + in[f * channels + (channels == 2 ? c : 0)];
            out[f * 2 + c] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
        }
    }
}

void device_callback(void*, Uint8* bytes, int length) {
    std::int16_t* out = reinterpret_cast<std::int16_t*>(bytes);
    const int frames = length / 4;
    std::fill(out, out + frames * 2, 0);
    for (Source& s : sources) {
        if (!s.resumed.load()) continue;
        s.busy.store(true);
        if (s.resumed.load()) {
            s.fill(scratch.data(), frames);
            mix_into(out, scratch.data(), frames, s.channels);
        }
        s.busy.store(false);
    }
}

void close_device() {
    const SDL_AudioDeviceID id = device.exchange(0);
    if (id == 0) return;
    SDL_CloseAudioDevice(id);  // waits for the device thread: only at the end or in tests
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void end_signal_watch() {
    const int fd = signal_write_fd.exchange(-1);
    if (fd < 0) return;
    close(fd);  // the watcher reads the end of the pipe and returns
    signal_watcher.join();
    close(signal_read_fd);
}

void run_exit_stops() {
    end_signal_watch();
    for (int i = player_count.load() - 1; i >= 0; --i) exit_stops[i]();
    close_device();
}

// The watcher's work for a signal that ends the process.
void end_by_signal(int sig) {
    for (int i = player_count.load() - 1; i >= 0; --i) signal_halts[i]();
    for (Source& s : sources) {
        s.resumed.store(false);
        while (s.busy.load()) std::this_thread::yield();
    }
    const SDL_AudioDeviceID id = device.exchange(0);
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
    const int fd = signal_write_fd.load();
    const unsigned char byte = static_cast<unsigned char>(sig);
    if (fd < 0 || write(fd, &byte, 1) != 1) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}

// Catches the ending signals that still have their default action, once per process.
void start_signal_watch() {
    static bool started = false;
    if (started) return;
    started = true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    fcntl(fds[0], F_SETFL, 0);  // the watcher blocks; the handler never does
    signal_read_fd = fds[0];
    signal_write_fd.store(fds[1]);
    signal_watcher = std::thread(watch_signals, fds[0]);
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
    if (exit_registered) return;
    exit_registered = true;
    std::atexit(run_exit_stops);
}

// Opens the device once. Without one, trying again costs every start a few milliseconds of
// driver probing (and the drivers' complaints), so the answer is kept.
bool open_device() {
    if (device.load() != 0) return true;
    if (device_missing) return false;
    device_missing = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = device_frames;
    want.callback = device_callback;
    // No changes allowed: SDL converts, and the callback always gets the frames asked for.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    scratch.assign(static_cast<std::size_t>(device_frames) * 2, 0);
    device.store(id);
    device_missing = false;
    register_exit();
    start_signal_watch();
    SDL_PauseAudioDevice(id, 0);  // plays silence until a source is resumed
    return true;
}

Source* source_of(AudioOutput output) {
    if (output == 0 || output > source_count) return nullptr;
    return &sources[output - 1];
}

}  // namespace

void sound_use_manual_output(bool on) { manual_mode = on; }

void sound_close_device() {
    for (Source& s : sources) {
        if (s.attached.load()) return;  // a player still uses it
    }
    close_device();
    device_missing = false;
}

AudioOutput audio_output_open(int channels, AudioFill fill) {
    if (manual_mode) return manual_handle;
    if (!open_device()) return 0;
    for (int i = 0; i < source_count; ++i) {
        Source& s = sources[i];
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
    s->resumed.store(false);
    while (s->busy.load()) std::this_thread::yield();
    s->attached.store(false);
}

bool audio_output_is_manual(AudioOutput output) { return output == manual_handle; }

void audio_output_at_end(void (*at_exit)(), void (*at_signal)()) {
    const int n = player_count.load();
    if (n == max_players) return;
    exit_stops[n] = at_exit;
    signal_halts[n] = at_signal;
    player_count.store(n + 1);  // publishes both to the watcher
    register_exit();
}
