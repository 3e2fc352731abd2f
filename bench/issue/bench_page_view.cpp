// bench_page_view - page loads, the 33-row page draw and the start of the run, each against
// copying one 800x600 frame with memcpy in the same run (counter x_frame_copy: how many frame
// copies it costs).
//
// Targets: load_page under 1 ms; the full draw (rules + text) within 3 frame copies; the store
// and the view under 64 MB resident. The synthetic pages are dense (every column a glyph,
// colours and fonts varying, a font sheet of random ink), so they cost at least what the
// issue's pages do; the issue's own longest and shortest pages are measured too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/issue/resident.h"
#include "engine/page_view.h"
#include "engine/state.h"
#include "engine/text_renderer.h"
#include "issue/page_records.h"
#include "issue/page_store.h"

namespace {

double frame_copy_ns = 0.0;  // set by the baseline, which runs first

// A sheet where about 40% of each glyph's pixels are ink, the blank and code 255 empty.
void install_font() {
    static std::vector<std::uint8_t> sheet(2048 * 28, 0);
    static std::vector<std::uint8_t> palette(768);
    std::uint32_t seed = 12345;
    for (int font = 0; font < 2; ++font) {
        for (int code = 33; code < 255; ++code) {
            for (int i = 0; i < 12; ++i) {
                for (int j = 0; j < 9; ++j) {
                    seed = seed * 1103515245u + 12345u;
                    const int v = (seed >> 16) % 10 < 4 ? 1 + (seed >> 8) % 11 : 0;
                    sheet[(font * 14 + i) * 2048 + (code - 32) * 9 + 1 + j] =
                        static_cast<std::uint8_t>(v);
                }
            }
        }
    }
    for (int v = 0; v < 256; ++v) {
        for (int c = 0; c < 3; ++c) palette[v * 3 + c] = static_cast<std::uint8_t>(v * 23 + c);
    }
    state.font_sheet = {sheet.data(), sheet.size()};
    state.font_palette = {palette.data(), palette.size()};
    build_font_tables();
}

// Overwrites a page of the store with `lines` dense lines and its end marker; every
// `rule_every`-th line has the animated rule "8", the others "0".
void put_dense_page(int page, int lines, int rule_every) {
    const std::string colour_codes = "123456789ABCDEFGHIJKLMNOPQRSTU";
    for (int line = 0; line <= lines; ++line) {
        const std::size_t at = static_cast<std::size_t>(page) * 5001u + line;
        std::string text, colours, fonts;
        for (int c = 0; c < 80; ++c) {
            text += static_cast<char>(33 + (line * 7 + c * 3) % 222);
            colours += colour_codes[(line + c) % colour_codes.size()];
            fonts += (line + c / 8) % 2 ? '2' : '1';
        }
        state.page_text[at] = line == lines ? "<END>" : text;
        state.page_colours[at] = colours;
        state.page_fonts[at] = fonts;
        state.page_rules[at] = rule_every > 0 && line % rule_every == 1 ? '8' : '0';
    }
}

// The store filled with the issue, then some pages replaced by synthetic ones.
void set_up_synthetic() {
    reset_state();
    start_run();
    install_font();
    put_dense_page(4, 1438, 57);   // as long as the issue's longest page
    put_dense_page(16, 7, 0);      // as long as the shortest page shown
    put_dense_page(12, 4999, 18);  // no marker in reach: the most load_page ever copies
    state.page_text[12u * 5001u + 4999u] = 'x';
    put_dense_page(1, 200, 0);   // unruled: the most opaque cells per frame
    put_dense_page(2, 200, 16);  // an animated rule every 16 lines, two on screen
    put_dense_page(3, 200, 4);   // every fourth line an animated rule
}

// The built-in page with the most or the fewest lines.
int built_in_page_by_length(bool longest) {
    int best = 1;
    for (int page = 2; page <= 20; ++page) {
        const std::size_t size = built_in_pages[page].size(),
                          best_size = built_in_pages[best].size();
        if (longest ? size > best_size : size < best_size) best = page;
    }
    return best;
}

// Runs the benchmark loop, timing it on the same clock as the baseline for the ratio.
template <typename Body>
double timed(benchmark::State& st, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : st) body();
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double per_iteration = ns / static_cast<double>(st.iterations());
    if (frame_copy_ns > 0) st.counters["x_frame_copy"] = per_iteration / frame_copy_ns;
    return per_iteration;
}

void frame_copy(benchmark::State& st) {
    std::vector<Pixel> from(frame_pixels, 0x123456), to(frame_pixels);
    // The last run is the longest, so its figure is the one that stays.
    frame_copy_ns = timed(st, [&] {
        std::memcpy(to.data(), from.data(), frame_pixels * sizeof(Pixel));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
    st.counters.erase("x_frame_copy");
}

void load(benchmark::State& st, int page) {
    set_up_synthetic();
    timed(st, [page] {
        load_page(page);
        benchmark::DoNotOptimize(state.view_chars.data());
    });
    st.counters["page_length"] = state.page_length;
}

void load_built_in(benchmark::State& st, bool longest) {
    reset_state();
    start_run();
    const int page = built_in_page_by_length(longest);
    timed(st, [page] {
        load_page(page);
        benchmark::DoNotOptimize(state.view_chars.data());
    });
    st.counters["page"] = page;
    st.counters["page_length"] = state.page_length;
}

void draw(benchmark::State& st, int page) {
    set_up_synthetic();
    load_page(page);
    state.scroll_pixel = 5;
    timed(st, [] {
        state.anim_time += 1.0;  // a new frame: the wave is computed afresh
        draw_page_rules(state.scroll_line);
        draw_page_text(state.scroll_line);
        benchmark::DoNotOptimize(state.frame_buffer.data());
        benchmark::ClobberMemory();
    });
}

void start_of_run_memory(benchmark::State& st) {
    double grown = 0;
    for (auto _ : st) {
        st.PauseTiming();
        reset_state();
        state.frame_buffer = {};  // count only what the store and the view hold
        const double before = resident_bytes();
        st.ResumeTiming();
        start_run();
        st.PauseTiming();
        grown = resident_bytes() - before;
        st.ResumeTiming();
    }
    st.counters["store_and_view_MB"] = grown / (1024.0 * 1024.0);
}

}  // namespace

BENCHMARK(frame_copy)->Name("frame_copy_800x600")->MinTime(0.3);
BENCHMARK(start_of_run_memory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, dense_1438_lines, 4)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK_CAPTURE(load, dense_7_lines, 16)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK_CAPTURE(load, dense_4999_lines_no_marker, 12)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3);
BENCHMARK_CAPTURE(load_built_in, issue_longest, true)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK_CAPTURE(load_built_in, issue_shortest, false)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3);
BENCHMARK_CAPTURE(draw, rows33_unruled, 1)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK_CAPTURE(draw, rows33_wave_rule_every_16th, 2)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3);
BENCHMARK_CAPTURE(draw, rows33_wave_rule_every_4th, 3)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

BENCHMARK_MAIN();
