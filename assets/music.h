// The built-in music: the twelve intro tunes (whole PSID files) and the four background modules
// (whole XM files). The build makes them from the scores in assets/music/ (tools/music), so the
// arrays live in a generated source of the music_assets library.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int music_tune_count = 12;   // tunes 1..12
constexpr int music_module_count = 4;  // modules 1..4

// Tune n (1..12): first byte and size in bytes; entry 0 is null / 0.
extern const std::uint8_t* const music_sid_tunes[music_tune_count + 1];
extern const std::size_t music_sid_tune_sizes[music_tune_count + 1];

// Module n (1..4): first byte and size in bytes; entry 0 is null / 0.
extern const std::uint8_t* const music_modules[music_module_count + 1];
extern const std::size_t music_module_sizes[music_module_count + 1];
