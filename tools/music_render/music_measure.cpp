// music_measure: offline rendering and measurement of tunes and modules (see music_measure.h).
#include "tools/music_render/music_measure.h"

#include <sidplayfp/SidTune.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

#include "sound/psid_header.h"
#include "sound/sid_render.h"
#include "tools/output_file.h"

namespace music_measure {

// ---- internal functions -------------------------------------------------------------------------

namespace {

constexpr int kFrameSamples = 882;        // 1/50 s at 44,100 Hz
constexpr double kPalClock = 985248.0;    // Hz, the SID clock of a PAL machine
constexpr int kHop = 441;                 // onset analysis step: 10 ms
constexpr double kPastLoopSeconds = 3.0;  // rendered past a module's loop point
constexpr int kMeanWindow = 441;          // the DC level: a 10 ms running mean
constexpr double kStartSeconds = 0.2;     // the start whose DC level is judged

double to_dbfs(double linear) { return linear > 0 ? 20.0 * std::log10(linear / 32768.0) : -200.0; }

// The mean of the channels of frame i.
double mono_at(const std::vector<std::int16_t>& audio, int channels, std::size_t i) {
    double v = 0;
    for (int c = 0; c < channels; ++c) v += audio[i * channels + c];
    return v / channels;
}

// Mono energy per 10 ms window.
std::vector<double> window_energy(const std::vector<std::int16_t>& audio, int channels) {
    std::vector<double> energy;
    const std::size_t frames = audio.size() / channels;
    for (std::size_t start = 0; start + kHop <= frames; start += kHop) {
        double sum = 0;
        for (std::size_t i = start; i < start + kHop; ++i) {
            double v = 0;
            for (int c = 0; c < channels; ++c) v += audio[i * channels + c];
            v /= channels;
            sum += v * v;
        }
        energy.push_back(sum / kHop);
    }
    return energy;
}

// Tempo of an onset curve (one value per 10 ms) by autocorrelation over 60..200 beats a minute,
// folded into 80..160; 0 when the curve is flat. A bar or half-bar correlates about as well as
// the beat itself, so the fastest lag that comes within 15% of the strongest peak is the beat.
double tempo_of(const std::vector<double>& onset, std::size_t begin, std::size_t end) {
    const int min_lag = static_cast<int>(std::lround(6000.0 / 200.0));
    const int max_lag = static_cast<int>(std::lround(6000.0 / 60.0));
    std::vector<double> score(max_lag + 2, 0.0);
    double best = 0;
    for (int lag = min_lag - 1; lag <= max_lag + 1; ++lag) {
        double sum = 0;
        for (std::size_t i = begin; i + lag < end; ++i) sum += onset[i] * onset[i + lag];
        score[lag] = sum / static_cast<double>(end - begin);
        if (lag >= min_lag && lag <= max_lag) best = std::max(best, score[lag]);
    }
    if (best <= 0) return 0.0;
    for (int lag = min_lag; lag <= max_lag; ++lag) {
        const bool peak = score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1];
        if (!peak || score[lag] < 0.85 * best) continue;
        // A parabola through the peak and its neighbours places it between whole lags.
        const double curve = score[lag - 1] - 2 * score[lag] + score[lag + 1];
        const double shift = curve < 0 ? 0.5 * (score[lag - 1] - score[lag + 1]) / curve : 0.0;
        // Beats, half bars and eighths are octaves of one pulse: fold into 80..160.
        double bpm = 6000.0 / (lag + shift);
        while (bpm >= 160.0) bpm /= 2;
        while (bpm < 80.0) bpm *= 2;
        return bpm;
    }
    return 0.0;
}

}  // namespace

// ---- module functions ---------------------------------------------------------------------------

SidRender render_sid(const std::uint8_t* data, std::size_t size, double seconds) {
    SidRender out;
    auto tune = std::make_unique<SidTune>(data, static_cast<uint_least32_t>(size));
    if (!tune->getStatus()) {
        out.error = tune->statusString();
        return out;
    }
    tune->selectSong(0);
    // The magazine's own renderer: the same emulator settings and the same charged output stage.
    SidRenderer renderer;
    if (!renderer.load(std::move(tune), size > 0x78 ? psid_flags(data) : 0)) {
        out.error = "the emulator refused the tune";
        return out;
    }
    out.loaded = true;
    const std::int64_t frames = std::llround(seconds * 50.0);
    std::vector<short> buffer(kFrameSamples);
    for (std::int64_t f = 0; f < frames; ++f) {
        renderer.render(buffer.data(), kFrameSamples);
        out.audio.insert(out.audio.end(), buffer.begin(), buffer.end());
        out.registers.push_back(renderer.registers());
    }
    return out;
}

XmRender render_xm(const std::uint8_t* data, std::size_t size, double max_seconds) {
    XmRender out;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, data, static_cast<long>(size)) != 0) {
        xmp_free_context(ctx);
        return out;
    }
    out.loaded = true;
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    const xmp_module* m = mi.mod;
    out.channels = m->chn;
    out.speed = m->spd;
    out.bpm = m->bpm;
    for (int o = 0; o < m->len; ++o) {
        const xmp_pattern* p = m->xxp[m->xxo[o]];
        for (int c = 0; c < m->chn; ++c) {
            const xmp_track* t = m->xxt[p->index[c]];
            for (int r = 0; r < p->rows; ++r) {
                const int note = t->event[r].note;  // libxmp keeps file note N as N + 12
                if (note >= 13 && note <= 108) out.notes.push_back(note - 12);
            }
        }
    }
    xmp_start_player(ctx, sample_rate, 0);
    double played = 0.0;
    double after_loop = 0.0;
    xmp_frame_info fi;
    while (played < max_seconds && after_loop < kPastLoopSeconds) {
        if (xmp_play_frame(ctx) != 0) break;
        xmp_get_frame_info(ctx, &fi);
        const double tick = fi.buffer_size / 4.0 / sample_rate;
        if (fi.loop_count > 0) {
            if (!out.looped) out.seconds_before_loop = played;
            out.looped = true;
            after_loop += tick;
        }
        const auto* samples = static_cast<const std::int16_t*>(fi.buffer);
        out.audio.insert(out.audio.end(), samples, samples + fi.buffer_size / 2);
        played += tick;
    }
    if (!out.looped) out.seconds_before_loop = played;
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return out;
}

AudioStats measure_audio(const std::vector<std::int16_t>& audio, int channels) {
    AudioStats s;
    if (audio.empty() || channels < 1) return s;
    s.seconds = static_cast<double>(audio.size()) / channels / sample_rate;
    double sum = 0;
    int peak = 0;
    for (std::int16_t v : audio) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (v == 32767 || v == -32768) ++s.clipped;
    }
    s.rms_dbfs = to_dbfs(std::sqrt(sum / static_cast<double>(audio.size())));
    s.peak_dbfs = to_dbfs(peak);

    const std::vector<double> energy = window_energy(audio, channels);
    // Silence: 50 ms stretches (five windows) below -60 dBFS.
    const double quiet = std::pow(32768.0 * std::pow(10.0, -60.0 / 20.0), 2);
    int run = 0, longest = 0;
    for (std::size_t i = 0; i + 5 <= energy.size(); i += 5) {
        double e = 0;
        for (std::size_t k = i; k < i + 5; ++k) e += energy[k];
        run = e / 5 < quiet ? run + 5 : 0;
        longest = std::max(longest, run);
    }
    s.longest_silence = longest * kHop / static_cast<double>(sample_rate);

    // The DC level at the start against the music's own: the 10 ms running mean's largest
    // distance from 0 (the silence before the piece) over its first 200 ms, and over any other
    // 200 ms of it.
    const std::size_t frames = audio.size() / channels;
    const std::size_t start_frames = static_cast<std::size_t>(kStartSeconds * sample_rate);
    if (frames >= kMeanWindow) {
        double sum = 0;
        for (std::size_t i = 0; i < kMeanWindow; ++i) sum += mono_at(audio, channels, i);
        for (std::size_t t = 0; t + kMeanWindow <= frames; ++t) {
            if (t > 0) {
                sum +=
                    mono_at(audio, channels, t + kMeanWindow - 1) - mono_at(audio, channels, t - 1);
            }
            const double level = std::abs(sum / kMeanWindow) / 32768.0;
            if (t + kMeanWindow <= start_frames) {
                s.start_dc = std::max(s.start_dc, level);
            } else if (t >= start_frames) {
                s.song_dc = std::max(s.song_dc, level);
            }
        }
    }

    // Onsets: rises of the log energy from one window to the next.
    std::vector<double> onset(energy.size(), 0.0);
    for (std::size_t i = 1; i < energy.size(); ++i) {
        const double d = std::log10(energy[i] + 1.0) - std::log10(energy[i - 1] + 1.0);
        onset[i] = d > 0 ? d : 0;
    }
    s.tempo_bpm = tempo_of(onset, 0, onset.size());
    s.tempo_min = s.tempo_max = s.tempo_bpm;
    const std::size_t stretch = 1000;  // 10 s
    int stretches = 0, agreeing = 0;
    for (std::size_t b = 0; b + stretch <= onset.size(); b += stretch) {
        const double t = tempo_of(onset, b, b + stretch);
        s.tempo_min = std::min(s.tempo_min, t);
        s.tempo_max = std::max(s.tempo_max, t);
        ++stretches;
        // A stretch agrees when it finds the same pulse: the grid the notes sit on has not moved.
        if (t > 0 && std::abs(t / s.tempo_bpm - 1.0) < 0.04) ++agreeing;
    }
    s.tempo_steady = stretches ? static_cast<double>(agreeing) / stretches : 1.0;
    return s;
}

namespace {

// Calls fn(MIDI pitch as a real number) for every gated, non-noise voice of every frame.
template <typename Fn>
void for_each_sounding_pitch(const std::vector<std::array<std::uint8_t, 32>>& registers, Fn fn) {
    for (const auto& regs : registers) {
        for (int v = 0; v < 3; ++v) {
            const std::uint8_t control = regs[v * 7 + 4];
            const bool gate = control & 0x01;
            const bool tonal = (control & 0x70) != 0 && !(control & 0x80);
            const unsigned freq = regs[v * 7] | (regs[v * 7 + 1] << 8);
            if (!gate || !tonal || freq == 0) continue;
            const double hz = freq * kPalClock / 16777216.0;
            fn(69.0 + 12.0 * std::log2(hz / 440.0));
        }
    }
}

}  // namespace

std::vector<int> sid_pitches(const std::vector<std::array<std::uint8_t, 32>>& registers) {
    std::set<int> seen;
    for_each_sounding_pitch(
        registers, [&](double pitch) { seen.insert(static_cast<int>(std::lround(pitch))); });
    return {seen.begin(), seen.end()};
}

double sid_in_tune_share(const std::vector<std::array<std::uint8_t, 32>>& registers, double cents) {
    std::int64_t frames = 0, in_tune = 0;
    for_each_sounding_pitch(registers, [&](double pitch) {
        ++frames;
        if (std::abs(pitch - std::round(pitch)) * 100.0 <= cents) ++in_tune;
    });
    return frames ? static_cast<double>(in_tune) / frames : 0.0;
}

bool write_wav(const std::string& path, const std::vector<std::int16_t>& audio, int channels) {
    OutputFile output(path);
    std::FILE* f = output.get();
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) std::fputc((v >> (8 * i)) & 255, f);
    };
    auto u16 = [&](std::uint16_t v) {
        std::fputc(v & 255, f);
        std::fputc(v >> 8, f);
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(audio.size() * 2);
    std::fputs("RIFF", f);
    u32(36 + bytes);
    std::fputs("WAVEfmt ", f);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(sample_rate);
    u32(sample_rate * 2 * channels);
    u16(static_cast<std::uint16_t>(2 * channels));
    u16(16);
    std::fputs("data", f);
    u32(bytes);
    for (std::int16_t v : audio) u16(static_cast<std::uint16_t>(v));
    return output.commit();
}

}  // namespace music_measure
