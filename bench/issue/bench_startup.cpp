// bench_startup - the whole start of the run up to the first presented frame (page store filled,
// texts, skins, fonts, tables, display open) on the scripted display, with the resident memory
// at that point; and the viewer loop's frames per second with no display to wait for.
//
// `cold_first_frame_ms` is the first run in this process (nothing built before, caches cold);
// `warm_first_frame_ms` the median of the runs after it. Both leave out the process start, SDL,
// the window and the real display's open: the scripted display opens at once. Likewise
// `resident_MB_without_SDL` is the magazine's own memory, without SDL, its video driver or any
// GL library; bench_program measures the real program, display and all.
//
// Targets: first frame under 50 ms; under 96 MB resident.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/issue/resident.h"
#include "engine/state.h"
#include "engine/viewer_frame.h"
#include "issue/builtin_data.h"
#include "issue/frame_loops.h"
#include "issue/page_store.h"
#include "issue/startup.h"
#include "platform/platform.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_sound.h"

namespace {

// Everything main does before its first present: the black frame of the intro preparation.
void start_to_first_frame() {
    reset_state();
    fake_sound::reset();
    point_at_builtin_data();
    start_run();
    set_up_texts();
    set_up_and_open_display();
    run_black_wait();
    prepare_intro();  // its first present is the black frame
}

// Runs the start once, up to the first present; returns its time in milliseconds.
double time_to_first_frame() {
    const auto t0 = std::chrono::steady_clock::now();
    double first_present_ms = 0;
    bool seen = false;
    fake_display::reset();
    fake_display::set_on_present([&](int n) {
        if (n == 1 && !seen) {
            seen = true;
            first_present_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            throw 1;  // stop at the first frame: the rest is the intro's time, not start-up's
        }
    });
    try {
        start_to_first_frame();
    } catch (int) {}
    fake_display::set_on_present(nullptr);
    return first_present_ms;
}

// True only for the first call in this process.
bool first_start_in_process() {
    static bool first = true;
    const bool was = first;
    first = false;
    return was;
}

void BM_StartToFirstFrame(benchmark::State& bench) {
    std::vector<double> warm;
    for (auto _ : bench) {
        const bool cold = first_start_in_process();
        const double ms = time_to_first_frame();
        if (cold) {
            bench.counters["cold_first_frame_ms"] = ms;
        } else {
            warm.push_back(ms);
        }
    }
    if (!warm.empty()) {
        std::sort(warm.begin(), warm.end());
        bench.counters["warm_first_frame_ms"] = warm[warm.size() / 2];
    }
    bench.counters["resident_MB_without_SDL"] = resident_bytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ViewerFrame(benchmark::State& bench) {
    reset_state();
    fake_display::reset();
    fake_sound::reset();
    double now = 100.0;
    platform_use_test_clock(&now);
    point_at_builtin_data();
    start_run();
    set_up_texts();
    set_up_and_open_display();
    run_transition();
    for (auto _ : bench) run_viewer_frame();
    bench.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
    platform_use_test_clock(nullptr);
}
BENCHMARK(BM_ViewerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
