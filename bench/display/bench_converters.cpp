// bench_converters - each row converter on an 800x600 frame, against memcpy of the frame and
// against SDL_ConvertPixels into the same screen format, measured in the same run. After the
// usual table it prints the ratios and whether each meets its target: the 32-bit copy within
// 1.1x of memcpy, every other converter at least 1.5x faster than SDL_ConvertPixels. Unless the
// command line says otherwise, each runs five times in random interleaving, so a slow spell of
// the machine touches every benchmark alike; a ratio is of the medians, with the spread of the
// converter's repetitions against the anchor's median. The converters' code is aligned (see
// display/CMakeLists.txt), so where the linker puts them does not move the figures.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/display/bench_support.h"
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

const std::vector<std::uint32_t>& frame() { return bench_support::random_frame(); }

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
                              t->sdl_format, out.data(), pitch) != 0) {
            state.SkipWithError(SDL_GetError());
        }
        benchmark::ClobberMemory();
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "1.23x (1.10-1.40)": the ratio of medians and the spread of `times` over the anchor's median.
std::string ratio_text(const std::vector<double>& times, double anchor, double* ratio) {
    *ratio = median(times) / anchor;
    const auto [lo, hi] = std::minmax_element(times.begin(), times.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx (%.2f-%.2f)", *ratio, *lo / anchor, *hi / anchor);
    return text;
}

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
    bench_support::initialize(argc, argv);
    bench_support::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& times = reporter.times;
    if (!times.count("memcpy/frame")) return 0;
    const double copy = median(times.at("memcpy/frame"));
    std::printf("\n%-8s %24s %24s  %s\n", "format", "ours / memcpy", "ours / SDL (lower: faster)",
                "target");
    for (const Target& t : targets) {
        const std::string ours = std::string("convert/") + t.name,
                          sdl = std::string("sdl/") + t.name;
        if (!times.count(ours) || !times.count(sdl)) continue;
        double to_copy = 0, to_sdl = 0;
        const std::string copy_text = ratio_text(times.at(ours), copy, &to_copy);
        const std::string sdl_text = ratio_text(times.at(ours), median(times.at(sdl)), &to_sdl);
        const bool is_copy = t.converter == convert_to_xrgb32;
        const bool met = is_copy ? to_copy <= 1.1 : to_sdl <= 1.0 / 1.5;
        std::printf("%-8s %24s %24s  %s %s\n", t.name, copy_text.c_str(), sdl_text.c_str(),
                    is_copy ? "<= 1.10x memcpy" : "<= 0.67x SDL", met ? "met" : "MISSED");
    }
    return 0;
}
