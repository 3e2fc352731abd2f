// music_render: plays every built-in tune and module offline, writes each as a WAV file and
// prints what a listener would check: level, peak, clipped samples, the longest silence (for a
// module across its loop point too), the tempo (overall and its spread over 10 s stretches) and
// the start step: how far the DC level (10 ms running mean) moves from silence in the first
// 200 ms, next to the farthest it moves anywhere else in the piece.
//
//   music_render OUTDIR [TUNE_SECONDS]
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/music.h"
#include "tools/music_render/music_measure.h"

namespace {

void print_stats(const char* name, const music_measure::AudioStats& s, const char* extra) {
    std::printf(
        "%-10s %6.1f s  rms %6.1f dBFS  peak %6.1f dBFS  clipped %5" PRId64
        "  silence %5.2f s  "
        "tempo %5.1f bpm (%5.1f..%5.1f, %3.0f%% steady)  start step %4.1f%% (song %4.1f%%)  "
        "%s\n",
        name, s.seconds, s.rms_dbfs, s.peak_dbfs, s.clipped, s.longest_silence, s.tempo_bpm,
        s.tempo_min, s.tempo_max, 100.0 * s.tempo_steady, 100.0 * s.start_dc, 100.0 * s.song_dc,
        extra);
}

// A WAV file that cannot be written is named on stderr and counts as a failure.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& audio, int channels) {
    if (music_measure::write_wav(path, audio, channels)) return true;
    std::fprintf(stderr, "music_render: %s: cannot write\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    double tune_seconds = 150.0;
    char* end = nullptr;
    if (argc > 2) tune_seconds = std::strtod(argv[2], &end);
    if (argc < 2 || argc > 3 || (argc > 2 && (*end != '\0' || !(tune_seconds > 0.0)))) {
        std::fprintf(stderr, "usage: music_render OUTDIR [TUNE_SECONDS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "music_render: %s: cannot create: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (int n = 1; n <= music_tune_count; ++n) {
        if (music_sid_tunes[n] == nullptr) {
            std::printf("tune%-6d not built\n", n);
            ++failures;
            continue;
        }
        const auto r =
            music_measure::render_sid(music_sid_tunes[n], music_sid_tune_sizes[n], tune_seconds);
        const std::string name = "tune" + std::to_string(n);
        if (!r.loaded) {
            std::printf("%-10s not loaded: %s\n", name.c_str(), r.error.c_str());
            ++failures;
            continue;
        }
        char pitches[64];
        std::snprintf(pitches, sizeof pitches, "%zu pitches, %.0f%% in tune",
                      music_measure::sid_pitches(r.registers).size(),
                      100.0 * music_measure::sid_in_tune_share(r.registers, 15.0));
        print_stats(name.c_str(), music_measure::measure_audio(r.audio, 1), pitches);
        if (!write_wav(dir + "/" + name + ".wav", r.audio, 1)) ++failures;
    }
    for (int n = 1; n <= music_module_count; ++n) {
        if (music_modules[n] == nullptr) {
            std::printf("module%-4d not built\n", n);
            ++failures;
            continue;
        }
        const auto r = music_measure::render_xm(music_modules[n], music_module_sizes[n], 400.0);
        const std::string name = "module" + std::to_string(n);
        if (!r.loaded) {
            std::printf("%-10s not loaded\n", name.c_str());
            ++failures;
            continue;
        }
        std::int64_t in_range = 0;
        for (int note : r.notes) in_range += note >= 46 && note <= 83;
        char range[64];
        std::snprintf(range, sizeof range, ", %zu notes, %.0f%% in 46..83", r.notes.size(),
                      r.notes.empty() ? 0.0 : 100.0 * in_range / r.notes.size());
        const std::string extra = std::string(r.looped ? "loops" : "no loop seen") + ", " +
                                  std::to_string(r.channels) + " channels" + range;
        print_stats(name.c_str(), music_measure::measure_audio(r.audio, 2), extra.c_str());
        if (!write_wav(dir + "/" + name + ".wav", r.audio, 2)) ++failures;
    }
    return failures ? 1 : 0;
}
