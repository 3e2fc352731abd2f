// bench_audio - what it costs to make the music: process CPU time (every thread, so the module
// player's mixer counts too) to render 10 s of audio, reported as `cpu_fraction`, the share of one
// core that real-time playback takes (targets: SID under 0.10, XM under 0.02); for the module
// player the seconds are those it really mixed (`mixed_s` per run). The tunes and
// modules are the sound tests' fixtures and, where the build has them, the built-in ones. The
// audio is pulled through the test-driven output, so no sound card is involved.
//
// `switch/*` times what the intro's F-keys and the viewer's module buttons cost the frame: the
// wall time of each sid_stop, sid_play_tune and sid_resume (and xm_stop, xm_free,
// xm_load_from_memory, xm_play) on a real SDL device (SDL_AUDIODRIVER, dummy unless set; disk
// behaves like a sound card whose close waits out its buffer), as the mean and the longest call
// in milliseconds and as a share of a 60 Hz frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "sound/manual_output.h"
#include "sound/sample_rate.h"
#include "sound/sid.h"
#include "sound/xm.h"
#include "tests/sound/fixtures.h"
#ifdef BENCH_WITH_BUILTIN_MUSIC
#include "assets/music.h"
#endif

namespace {

constexpr int seconds = 10;
constexpr int ring_frames = 100 * 884;  // what the player keeps mixed ahead

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void report(benchmark::State& state, double cpu) {
    state.counters["cpu_fraction"] = cpu / (static_cast<double>(state.iterations()) * seconds);
}

void sid_ten_seconds(benchmark::State& state, std::vector<std::uint8_t> tune) {
    sound_use_manual_output(true);
    // The emulator builds its filter tables once per process; keep that out of the figure.
    sid_play_tune(tune.data(), tune.size(), 0);
    sid_stop();
    std::vector<std::int16_t> out(sample_rate * seconds);
    double cpu = 0;
    for (auto _ : state) {
        const double start = process_cpu_seconds();
        sid_play_tune(tune.data(), tune.size(), 0);
        sid_resume();
        sid_manual_pull(out.data(), static_cast<int>(out.size()));
        sid_stop();
        cpu += process_cpu_seconds() - start;
        benchmark::DoNotOptimize(out.data());
    }
    report(state, cpu);
}

// The module player mixes on its own thread, up to a ring ahead of what is heard. The audio is
// pulled in blocks, each waiting until the mixer has it, so no pull waits out the player's
// timeout on a ring that cannot hold it; the CPU time is divided by the audio really mixed: what
// was pulled plus the ring the mixer has filled again by the stop.
void xm_ten_seconds(benchmark::State& state, std::vector<std::uint8_t> module) {
    sound_use_manual_output(true);
    xm_load_from_memory(module.data(), module.size());
    constexpr int block = 884;
    constexpr int blocks = sample_rate * seconds / block;
    std::vector<std::int16_t> out(2 * block);
    double cpu = 0, mixed_seconds = 0;
    for (auto _ : state) {
        const double start = process_cpu_seconds();
        xm_play();
        int pulled = 0;
        for (int n = 0; n < blocks; ++n) {
            if (xm_manual_pull(out.data(), block)) pulled += block;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the mixer tops the ring up
        xm_stop();
        cpu += process_cpu_seconds() - start;
        mixed_seconds += static_cast<double>(pulled + ring_frames) / sample_rate;
        benchmark::DoNotOptimize(out.data());
    }
    xm_free();
    state.counters["cpu_fraction"] = mixed_seconds > 0 ? cpu / mixed_seconds : 0.0;
    state.counters["mixed_s"] = mixed_seconds / static_cast<double>(state.iterations());
}

// Mean and longest of a kind of call, in ms and in 60 Hz frames.
struct CallTimes {
    double sum = 0, longest = 0;
    std::int64_t count = 0;
    template <typename Call>
    void time(Call call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        sum += ms;
        longest = std::max(longest, ms);
        ++count;
    }
    void report(benchmark::State& state, const std::string& name) const {
        state.counters[name + "_mean_ms"] = count ? sum / count : 0;
        state.counters[name + "_max_ms"] = longest;
        state.counters[name + "_max_frames"] = longest / (1000.0 / 60);
    }
};

// Lets the music play 100 ms between two switches, outside the timing.
void play_a_while(benchmark::State& state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state.ResumeTiming();
}

// One intro F-key: stop the tune, play another, make it audible.
void sid_switch(benchmark::State& state, std::vector<std::uint8_t> tune) {
    sound_use_manual_output(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sid_play_tune(tune.data(), tune.size(), 0);  // the device opens and the filter tables are built
    sid_resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    CallTimes stop, play, resume;
    for (auto _ : state) {
        stop.time([] { sid_stop(); });
        play.time([&] { sid_play_tune(tune.data(), tune.size(), 0); });
        resume.time([] { sid_resume(); });
        play_a_while(state);
    }
    sid_stop();
    stop.report(state, "sid_stop");
    play.report(state, "sid_play_tune");
    resume.report(state, "sid_resume");
}

// One module button: stop, free, load and play.
void xm_switch(benchmark::State& state, std::vector<std::uint8_t> module) {
    sound_use_manual_output(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CallTimes stop, load, play;
    for (auto _ : state) {
        stop.time([] {
            xm_stop();
            xm_free();
        });
        load.time([&] { xm_load_from_memory(module.data(), module.size()); });
        play.time([] { xm_play(); });
        play_a_while(state);
    }
    xm_stop();
    xm_free();
    stop.report(state, "xm_stop_free");
    load.report(state, "xm_load");
    play.report(state, "xm_play");
}

void register_all() {
    benchmark::RegisterBenchmark("sid_10s/fixture", sid_ten_seconds, fixtures::make_psid());
    benchmark::RegisterBenchmark("xm_10s/fixture", xm_ten_seconds, fixtures::make_module().bytes);
    benchmark::RegisterBenchmark("switch/sid_fixture", sid_switch, fixtures::make_psid())
        ->Iterations(30)
        ->UseRealTime();
    benchmark::RegisterBenchmark("switch/xm_fixture", xm_switch, fixtures::make_module().bytes)
        ->Iterations(30)
        ->UseRealTime();
#ifdef BENCH_WITH_BUILTIN_MUSIC
    for (int n = 1; n <= music_tune_count; ++n) {
        if (music_sid_tune_sizes[n] == 0) continue;
        benchmark::RegisterBenchmark(
            ("sid_10s/tune" + std::to_string(n)).c_str(), sid_ten_seconds,
            std::vector<std::uint8_t>(music_sid_tunes[n],
                                      music_sid_tunes[n] + music_sid_tune_sizes[n]));
    }
    for (int n = 1; n <= music_module_count; ++n) {
        if (music_module_sizes[n] == 0) continue;
        benchmark::RegisterBenchmark(
            ("xm_10s/module" + std::to_string(n)).c_str(), xm_ten_seconds,
            std::vector<std::uint8_t>(music_modules[n], music_modules[n] + music_module_sizes[n]));
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
