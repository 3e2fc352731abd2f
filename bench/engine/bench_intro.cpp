// bench_intro - one whole intro frame (copper bars, intro tables, 300 stars, the nine info lines,
// a scroller full of glyphs, the backdrop for the next frame) against a plain copy of one frame,
// measured in the same run. Prints the ratio; the target is 4 or less.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/intro_backdrop.h"
#include "engine/intro_text.h"
#include "engine/state.h"
#include "platform/platform.h"

namespace {

// A blocky font: every glyph a ring with a bar through it, about half of its pixels ink.
const std::vector<std::uint8_t>& blocky_sheet() {
    static const std::vector<std::uint8_t> sheet = [] {
        std::vector<std::uint8_t> bytes(1888 * 32, 0);
        for (int glyph = 1; glyph < 59; ++glyph) {
            for (int row = 2; row < 30; ++row) {
                for (int column = 2; column < 30; ++column) {
                    const bool ring = row < 8 || row >= 24 || column < 8 || column >= 24;
                    const bool bar = row >= 14 && row < 18 + glyph % 4;
                    if (ring || bar) bytes[row * 1888 + glyph * 32 + column] = 255;
                }
            }
        }
        return bytes;
    }();
    return sheet;
}

const std::vector<std::uint8_t>& white_palette() {
    static const std::vector<std::uint8_t> palette = [] {
        std::vector<std::uint8_t> bytes(768, 0);
        bytes[765] = bytes[766] = bytes[767] = 255;
        return bytes;
    }();
    return palette;
}

void set_up_intro() {
    reset_state();
    state.big_font_sheet = {blocky_sheet().data(), blocky_sheet().size()};
    state.big_font_palette_data = {white_palette().data(), white_palette().size()};
    load_big_font();
    state.intro_lines = {"",
                         "***********************",
                         "*     THE MERIDOX     *",
                         "***********************",
                         "",
                         "issue number 45",
                         "Released on",
                         "30-08-2010",
                         "",
                         "= TRY F1 TO F12 ="};
    // Every character drawable, so all 28 drawn glyphs carry ink.
    state.scroller_text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AGAIN AND AGAIN";
    for (char& ch : state.scroller_text) {
        if (ch == ' ') ch = '*';
    }
    state.star_x.assign(301, 0.0);
    state.star_y.assign(301, 0.0);
    platform_reset_random();
    stars_init();
    state.intro_dt = 4.0;  // 16 ms frames: the scroller moves 4 pixels
}

void intro_frame(benchmark::State& run) {
    set_up_intro();
    for (auto _ : run) {
        draw_copper_bars();
        build_intro_tables();
        stars_draw();
        draw_intro_info();
        scroller_update();
        benchmark::DoNotOptimize(state.frame_buffer.data());
        benchmark::ClobberMemory();
        draw_intro_backdrop();
        state.intro_time += 0.8;
    }
}

void frame_memcpy(benchmark::State& run) {
    std::vector<Pixel> source(frame_pixels, 0x123456), target(frame_pixels);
    for (auto _ : run) {
        std::memcpy(target.data(), source.data(), frame_pixels * sizeof(Pixel));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(frame_memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(intro_frame)->Unit(benchmark::kMicrosecond);

// Console output plus each run's mean time, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.times.count("intro_frame") && reporter.times.count("frame_memcpy")) {
        const double ratio = reporter.times["intro_frame"] / reporter.times["frame_memcpy"];
        std::printf("intro frame / frame memcpy = %.2f (target: 4 or less)\n", ratio);
    }
    return 0;
}
