// platform.cpp - steady clock, millisecond sleep and a 15-bit linear congruential generator.
#include "platform/platform.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// ---- constants ----------------------------------------------------------------------------------
constexpr std::uint32_t default_seed = 0x50000u;  // fixed, so the unseeded sequence repeats

// ---- state --------------------------------------------------------------------------------------
// The main thread only (the engine and the tests that drive it).
struct PlatformState {
    std::uint32_t random_state = default_seed;  // the generator's 24-bit state
    double* test_clock = nullptr;               // installed by tests, else null
};

PlatformState platform;

}  // namespace

double platform_clock() {
    if (platform.test_clock) return *platform.test_clock;
    // The machine's own counter (on Linux seconds since boot), not one that starts with the
    // program: the intro's tune is seeded from its whole seconds, so each run needs its own.
    const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since_boot).count();
}

void platform_sleep_ms(int ms) {
    if (ms < 0) ms = 0;
    if (platform.test_clock) {
        *platform.test_clock += ms / 1000.0;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double platform_random() {
    // 24-bit LCG; the top 15 bits of the state are the result.
    platform.random_state = (platform.random_state * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    const std::uint32_t value = platform.random_state >> 9;  // 0..32767
    return value / 32768.0;
}

void platform_set_random_seed(std::uint32_t seed) {
    // The seed is scrambled first: the generator's first result moves by only about 1/94 of its
    // range from one seed to the next, so seeds a second apart would mostly give the same first
    // tune. This mix (a bijection on 32 bits) spreads neighbouring seeds over the whole state.
    seed ^= seed >> 16;
    seed *= 0x85EBCA6Bu;
    seed ^= seed >> 13;
    seed *= 0xC2B2AE35u;
    seed ^= seed >> 16;
    platform.random_state = seed & 0xFFFFFFu;
}

void platform_reset_random() { platform.random_state = default_seed; }

void platform_seed_random() {
    platform_set_random_seed(static_cast<std::uint32_t>(std::floor(platform_clock())));
}

void platform_use_test_clock(double* now) { platform.test_clock = now; }
