// bench_startup - the whole start of the run up to the first presented frame (page store filled,
// texts, skins, fonts, tables, display open) on the scripted display, with the resident memory
// at that point; and the viewer loop's frames per second with no display to wait for.
//
// Targets: first frame under 50 ms; under 96 MB resident.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/state.h"
#include "fake_display.h"
#include "fake_sound.h"
#include "issue/builtin_data.h"
#include "issue/frame_loops.h"
#include "issue/page_store.h"
#include "issue/startup.h"
#include "platform/platform.h"
#include "resident.h"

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

void BM_StartToFirstFrame(benchmark::State& bench) {
    double first_present_ms = 0;
    for (auto _ : bench) {
        const auto t0 = std::chrono::steady_clock::now();
        bool seen = false;
        fake_display::reset();
        fake_display::set_on_present([&](int n) {
            if (n == 1 && !seen) {
                seen = true;
                first_present_ms = std::chrono::duration<double, std::milli>(
                                       std::chrono::steady_clock::now() - t0).count();
                throw 1;  // stop at the first frame: the rest is the intro's time, not start-up's
            }
        });
        try {
            start_to_first_frame();
        } catch (int) {
        }
        bench.counters["first_frame_ms"] = first_present_ms;
    }
    bench.counters["resident_MB"] = resident_bytes() / (1024.0 * 1024.0);
    fake_display::set_on_present(nullptr);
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
