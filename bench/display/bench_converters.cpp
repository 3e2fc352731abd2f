// bench_converters - each row converter on an 800x600 frame, against memcpy of the frame and
// against SDL_ConvertPixels into the same screen format, measured in the same run. After the
// usual table it prints the ratios and whether each meets its target: the 32-bit copy within
// 1.1x of memcpy, every other converter at least 1.5x faster than SDL_ConvertPixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "display/pixel_converters.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;

struct Target {
    const char* name;
    PixelConverter converter;
    Uint32 sdl_format;  // SDL's format with the same masks
    int bytes;
};

// SDL names its 24-bit formats by byte order: its BGR24 has red in the high mask, like ours.
const Target targets[] = {
    {"xrgb32", convert_to_xrgb32, SDL_PIXELFORMAT_RGB888, 4},
    {"xbgr32", convert_to_xbgr32, SDL_PIXELFORMAT_BGR888, 4},
    {"rgb24", convert_to_rgb24, SDL_PIXELFORMAT_BGR24, 3},
    {"bgr24", convert_to_bgr24, SDL_PIXELFORMAT_RGB24, 3},
    {"rgb565", convert_to_rgb565, SDL_PIXELFORMAT_RGB565, 2},
    {"bgr565", convert_to_bgr565, SDL_PIXELFORMAT_BGR565, 2},
    {"rgb555", convert_to_rgb555, SDL_PIXELFORMAT_RGB555, 2},
    {"bgr555", convert_to_bgr555, SDL_PIXELFORMAT_BGR555, 2},
};

const std::vector<std::uint32_t>& frame() {
    static const std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> p(width * height);
        std::mt19937 random(45);
        for (auto& v : p) v = static_cast<std::uint32_t>(random()) & 0x00FFFFFF;
        return p;
    }();
    return pixels;
}

void bm_memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> out(width * height * 4);
    for (auto _ : state) {
        std::memcpy(out.data(), frame().data(), out.size());
        benchmark::ClobberMemory();
    }
}

// Row by row at a packed pitch, as the display's present does.
void bm_converter(benchmark::State& state, const Target* t) {
    const int pitch = (width * t->bytes + 3) & ~3;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * height);
    for (auto _ : state) {
        const std::uint32_t* src = frame().data();
        std::uint8_t* dst = out.data();
        for (int y = 0; y < height; ++y, src += width, dst += pitch) t->converter(src, dst, width);
        benchmark::ClobberMemory();
    }
}

void bm_sdl(benchmark::State& state, const Target* t) {
    const int pitch = (width * t->bytes + 3) & ~3;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * height);
    for (auto _ : state) {
        if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, frame().data(), width * 4,
                              t->sdl_format, out.data(), pitch) != 0)
            state.SkipWithError(SDL_GetError());
        benchmark::ClobberMemory();
    }
}

// Keeps each run's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Checks that SDL's format really is ours, so the comparison is like for like.
bool formats_agree() {
    bool ok = true;
    for (const Target& t : targets) {
        int bpp = 0;
        Uint32 r = 0, g = 0, b = 0, a = 0;
        SDL_PixelFormatEnumToMasks(t.sdl_format, &bpp, &r, &g, &b, &a);
        const int bits = SDL_BYTESPERPIXEL(t.sdl_format) * 8;
        if (find_pixel_converter(bits, r, g, b) != t.converter) {
            std::fprintf(stderr, "%s: SDL format %s has other masks\n", t.name,
                         SDL_GetPixelFormatName(t.sdl_format));
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (!formats_agree()) return 1;
    benchmark::RegisterBenchmark("memcpy/frame", bm_memcpy);
    for (const Target& t : targets) {
        benchmark::RegisterBenchmark((std::string("convert/") + t.name).c_str(), bm_converter, &t);
        benchmark::RegisterBenchmark((std::string("sdl/") + t.name).c_str(), bm_sdl, &t);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& times = reporter.times;
    if (!times.count("memcpy/frame")) return 0;
    const double copy = times.at("memcpy/frame");
    std::printf("\n%-8s %14s %14s  %s\n", "format", "vs memcpy", "SDL / ours", "target");
    for (const Target& t : targets) {
        const std::string ours = std::string("convert/") + t.name, sdl = std::string("sdl/") + t.name;
        if (!times.count(ours) || !times.count(sdl)) continue;
        const double to_copy = times.at(ours) / copy;
        const double speedup = times.at(sdl) / times.at(ours);
        const bool is_copy = t.converter == convert_to_xrgb32;
        const bool met = is_copy ? to_copy <= 1.1 : speedup >= 1.5;
        std::printf("%-8s %13.2fx %13.2fx  %s %s\n", t.name, to_copy, speedup,
                    is_copy ? "<= 1.10x memcpy" : ">= 1.50x SDL", met ? "met" : "MISSED");
    }
    return 0;
}
