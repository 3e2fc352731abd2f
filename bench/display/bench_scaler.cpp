// bench_scaler - the software scaler drawing one 800x600 frame onto a screen, against two anchors
// measured in the same run: memcpy of the scaled picture's bytes (what the least possible work,
// writing every screen pixel once, costs) and SDL_SoftStretchLinear, SDL's own bilinear scaler,
// to the same size. Cases: 1920x1080 (1.8x, blends at every frame pixel's edge) in the 32- and
// 16-bit screen formats, 1600x1200 (whole 2x: copies only) and 800x600 (1:1, the converter
// alone). Five interleaved repetitions unless the command line says otherwise; ratios are of the
// medians.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/display/bench_support.h"
#include "display/frame_scaler.h"
#include "display/pixel_converters.h"

namespace {

constexpr int frame_width = 800, frame_height = 600;

const std::vector<std::uint32_t>& frame() { return bench_support::random_frame(); }

struct Case {
    const char* name;
    int screen_width, screen_height, bytes;
    PixelConverter convert;
};

const Case cases[] = {
    {"1920x1080_xrgb32", 1920, 1080, 4, convert_to_xrgb32},
    {"1920x1080_rgb565", 1920, 1080, 2, convert_to_rgb565},
    {"1600x1200_xrgb32", 1600, 1200, 4, convert_to_xrgb32},
    {"800x600_xrgb32", 800, 600, 4, convert_to_xrgb32},
};

void bm_scaler(benchmark::State& state, const Case* c) {
    const FrameLayout l =
        frame_layout(frame_width, frame_height, c->screen_width, c->screen_height);
    const int pitch = c->screen_width * c->bytes;
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(pitch) * c->screen_height);
    FrameScaler scaler;
    scaler.plan(frame_width, frame_height, l);
    for (auto _ : state) {
        scaler.draw(frame().data(), screen.data(), pitch, c->bytes, c->convert);
        benchmark::ClobberMemory();
    }
}

// The scaled picture's bytes written once: 1440x1080 32-bit pixels.
void bm_memcpy(benchmark::State& state) {
    const std::size_t bytes = 1440u * 1080u * 4u;
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void bm_sdl_linear(benchmark::State& state) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(frame().data()), frame_width, frame_height, 32, frame_width * 4,
        SDL_PIXELFORMAT_RGB888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 1440, 1080, 32, SDL_PIXELFORMAT_RGB888);
    for (auto _ : state) {
        if (SDL_SoftStretchLinear(src, nullptr, dst, nullptr) != 0) {
            state.SkipWithError(SDL_GetError());
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("memcpy/1440x1080", bm_memcpy);
    benchmark::RegisterBenchmark("sdl_linear/1440x1080", bm_sdl_linear);
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark((std::string("scaler/") + c.name).c_str(), bm_scaler, &c);
    }

    bench_support::initialize(argc, argv);
    bench_support::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    if (!reporter.has("memcpy/1440x1080") || !reporter.has("sdl_linear/1440x1080")) return 0;
    const double copy = reporter.median("memcpy/1440x1080");
    const double sdl = reporter.median("sdl_linear/1440x1080");
    std::printf("\n%-20s %14s %14s %16s\n", "scaler", "/ memcpy", "/ SDL linear", "ms per frame");
    for (const Case& c : cases) {
        const std::string name = std::string("scaler/") + c.name;
        if (!reporter.has(name)) continue;
        const double t = reporter.median(name);
        std::printf("%-20s %13.2fx %13.2fx %16.3f\n", c.name, t / copy, t / sdl, t * 1e-6);
    }
    return 0;
}
