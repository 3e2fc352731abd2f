// bench_compose - one composed viewer picture (skin copy, button glows, menu panel, page rules
// and text of a full 33-line window at a mid scroll position, spectrum bars, ticker), against a
// memcpy of one frame, measured in the same run. After the usual table it prints the ratio and
// whether it meets its target: within 4x of the frame copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/menu_panel.h"
#include "engine/page_view.h"
#include "engine/skins.h"
#include "engine/spectrum.h"
#include "engine/state.h"
#include "engine/text_renderer.h"
#include "engine/wipes.h"
#include "tests/engine/support/fixture_store.h"
#include "tests/fakes/fake_sound.h"

namespace {

constexpr double target_ratio = 4.0;
constexpr int bench_page = 7;
constexpr int bench_page_length = 200;

// Built-in data of our own: a font sheet with busy glyphs, two skin pictures and palettes.
std::vector<std::uint8_t> font_sheet(2048 * 28);
std::vector<std::uint8_t> font_palette(768);
std::vector<std::uint8_t> skin_pictures[3];
std::vector<std::uint8_t> skin_palettes[3];

void make_font() {
    for (std::size_t n = 0; n < font_sheet.size(); ++n) {
        font_sheet[n] = static_cast<std::uint8_t>((n * 7 + n / 2048) % 5 == 0 ? 0 : 1 + n % 200);
    }
    for (int k = 0; k < 768; ++k) font_palette[k] = static_cast<std::uint8_t>(k * 5);
    state.font_sheet = {font_sheet.data(), font_sheet.size()};
    state.font_palette = {font_palette.data(), font_palette.size()};
    build_font_tables();
}

void make_skins() {
    for (int s = 1; s <= 2; ++s) {
        skin_pictures[s].resize(frame_pixels);
        skin_palettes[s].resize(768);
        for (int n = 0; n < frame_pixels; ++n) {
            skin_pictures[s][n] = static_cast<std::uint8_t>(n * s + n / 800);
        }
        for (int k = 0; k < 768; ++k) skin_palettes[s][k] = static_cast<std::uint8_t>(k + s);
        state.skin_picture_data[s] = {skin_pictures[s].data(), skin_pictures[s].size()};
        state.skin_palette_data[s] = {skin_palettes[s].data(), skin_palettes[s].size()};
    }
    state.picture_width = 800;
    state.picture_height = 600;
    for (int s = 1; s <= 2; ++s) state.skin_picture[s].resize(frame_pixels);
    load_skin_pictures();
    render_skin_backgrounds(0, 0, 799, 599, 0, 0);
}

// A full page: every line filled to 80 columns with words in changing colours and both fonts,
// two lines in seven ruled (their cells drawn transparently), so every row of the window draws.
void make_page() {
    fixture_store::create();
    const std::string colour_codes = "123456789ABCDEFGHIJKLMNOPQRSTU";
    for (int line = 0; line < bench_page_length; ++line) {
        std::string text, colours, fonts;
        for (int c = 0; c < 80; ++c) {
            // Words of six letters between blanks, like running text.
            text += (c + line) % 7 == 6 ? ' ' : static_cast<char>(33 + (line * 3 + c) % 90);
            colours += colour_codes[(line + c / 8) % colour_codes.size()];
            fonts += (c / 20) % 2 == 0 ? '1' : '2';
        }
        fixture_store::put(bench_page, line, text, colours, fonts,
                           line % 7 == 3 ? "8" : (line % 7 == 5 ? "2" : "0"));
    }
    fixture_store::put_text(bench_page, bench_page_length, "<END>");
    load_page(bench_page);
    state.scroll_line = (bench_page_length - 33) / 2;
    state.scroll_pixel = 6;
}

void make_panel() {
    state.menu_title = "THE MERIDOX ISSUE 45";
    for (int id = 1; id <= 20; ++id) {
        state.menu_labels[id] = "Menu entry number " + std::to_string(id);
        state.menu_enabled[id] = 1;
    }
    state.menu_selected[14] = 1;
    for (int k = 1; k <= 5; ++k) {
        state.ticker_lines[k] = std::string(65, ' ') +
                                "F1 To select one skin    F2 To select "
                                "the other   Selected song: a long title....";
    }
    read_pointer_images();
    read_button_layout();
    // Resting on the quit button: its glow stays near full while the others have faded out,
    // besides the two active buttons in their fixed colour.
    state.mouse_x = 60;
    state.mouse_y = 50;
    state.button_glow[1] = 125;
}

void make_spectrum() {
    state.spectrum_bar_count = 40;
    state.spectrum_bar_pitch = 12;
    state.spectrum_bars.assign(40, 147.0);
    for (int s = 1; s <= 2; ++s) {
        for (int r = 130; r <= 150; ++r) state.spectrum_gradient[s][r] = 0x102030u * (r - 129);
    }
    state.module_channels = 8;
    for (int c = 0; c < 8; ++c) fake_sound::set_note(c, 48 + 4 * c);
}

void set_up() {
    reset_state();
    fake_sound::reset();
    make_font();
    make_skins();
    make_page();
    make_panel();
    make_spectrum();
}

void bm_memcpy(benchmark::State& bench) {
    std::vector<Pixel> source(frame_pixels, 0x123456);
    for (auto _ : bench) {
        std::memcpy(state.frame_buffer.data(), source.data(), frame_pixels * sizeof(Pixel));
        benchmark::ClobberMemory();
    }
}

void bm_compose(benchmark::State& bench) {
    for (auto _ : bench) {
        compose_view();
        benchmark::ClobberMemory();
    }
}

// Keeps each run's time per iteration so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    set_up();
    benchmark::RegisterBenchmark("memcpy/frame", bm_memcpy);
    benchmark::RegisterBenchmark("compose_view/full_page", bm_compose);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& times = reporter.times;
    if (!times.count("memcpy/frame") || !times.count("compose_view/full_page")) return 0;
    const double ratio = times.at("compose_view/full_page") / times.at("memcpy/frame");
    std::printf("\ncompose_view vs memcpy: %.2fx  target within %.1fx: %s\n", ratio, target_ratio,
                ratio <= target_ratio ? "met" : "NOT met");
    return 0;
}
