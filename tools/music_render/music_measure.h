// music_measure: renders our built-in tunes and modules offline and measures the audio.
//
// Used by the music_render tool (which writes WAV files and prints the figures) and by the music
// tests. Rendering goes through libsidplayfp (reSIDfp, 44,100 Hz mono) and libxmp (44,100 Hz,
// 16-bit stereo), the same libraries the magazine plays them with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/sample_rate.h"

namespace music_measure {

// ---- types --------------------------------------------------------------------------------------

struct SidRender {
    bool loaded = false;                                  // the PSID passed libsidplayfp's loader
    std::string error;                                    // loader's message when it did not
    std::vector<std::int16_t> audio;                      // mono samples
    std::vector<std::array<std::uint8_t, 32>> registers;  // SID registers after each 1/50 s
};

struct XmRender {
    bool loaded = false;               // the XM passed libxmp's loader
    int channels = 0;                  // the module's channel count
    int speed = 0;                     // its initial ticks per row and beats a minute,
    int bpm = 0;                       // as libxmp read them
    std::vector<std::int16_t> audio;   // interleaved stereo samples
    double seconds_before_loop = 0.0;  // played time until libxmp's loop_count first rose
    bool looped = false;               // the song came round within the rendered time (the
                                       // audio goes on 3 s past that, so the wrap is heard)
    std::vector<int> notes;            // every note cell of the song (file numbering, 1..96)
};

struct AudioStats {
    double seconds = 0.0;          // length of the audio
    double rms_dbfs = -200.0;      // level over the whole piece
    double peak_dbfs = -200.0;     // loudest sample
    std::int64_t clipped = 0;      // samples at full scale (+32767 or -32768)
    double longest_silence = 0.0;  // seconds, longest run below -60 dBFS in 50 ms windows
    double tempo_bpm = 0.0;        // pulse from the onset autocorrelation, folded into 80..160
    double tempo_min = 0.0;        // lowest and highest tempo over 10 s stretches
    double tempo_max = 0.0;
    double tempo_steady = 0.0;  // share of 10 s stretches that find the same pulse
    double start_dc = 0.0;      // DC level (10 ms running mean) at its farthest from 0 in
                                // the first 200 ms, as a share of full scale: the start step
    double song_dc = 0.0;       // the same over the rest: the music's own movement
};

// ---- functions ----------------------------------------------------------------------------------

// Loads a PSID with libsidplayfp, plays its first song for `seconds` through the magazine's own
// renderer (sound/sid_render.h) and keeps the audio and the SID registers of every 882-sample
// frame.
SidRender render_sid(const std::uint8_t* data, std::size_t size, double seconds);

// Loads an XM with libxmp and plays it tick by tick until the song loops or `max_seconds`
// have passed; also lists the note cells of the orders the song plays.
XmRender render_xm(const std::uint8_t* data, std::size_t size, double max_seconds);

// Level, clipping, silence and tempo of interleaved 16-bit audio with `channels` channels.
AudioStats measure_audio(const std::vector<std::int16_t>& audio, int channels);

// The distinct semitones (MIDI numbers) that gated, non-noise voices sound over the frames.
std::vector<int> sid_pitches(const std::vector<std::array<std::uint8_t, 32>>& registers);

// Share of gated, non-noise voice frames whose frequency lies within `cents` of an
// equal-tempered pitch at A = 440 Hz (PAL clock); 0 when no voice sounds.
double sid_in_tune_share(const std::vector<std::array<std::uint8_t, 32>>& registers, double cents);

// Writes 16-bit PCM WAV; false when the file cannot be written.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& audio, int channels);

}  // namespace music_measure
