// platform.h - clock, sleep and random numbers: the only operating-system services the
// engine and the main program use besides the display and the sound layer.
#pragma once

#include <cstdint>

// Seconds as a double from the machine's steady clock, which runs from the machine's start (on
// Linux its boot), not the program's; or the test clock while one is installed.
double platform_clock();

// Blocks the calling thread for `ms` whole milliseconds (advances the test clock instead while
// one is installed).
void platform_sleep_ms(int ms);

// A uniform random number in [0, 1) with 15-bit resolution (an integer 0..32767 / 32768).
// The sequence is the same on every run until platform_seed_random is called.
double platform_random();

// Seeds the generator from the whole seconds of platform_clock(); called once before the first
// intro tune is chosen.
void platform_seed_random();

// Seeds the generator with a given value; neighbouring seeds start unrelated sequences.
void platform_set_random_seed(std::uint32_t seed);

// Puts the generator back to its unseeded start, as at the start of the run.
void platform_reset_random();

// ---- test seam ----------------------------------------------------------------------------------
// While installed, platform_clock() returns `*now` and platform_sleep_ms adds ms/1000 to it, so
// tests drive loops that wait on the clock without real waiting. Pass nullptr to remove it.
void platform_use_test_clock(double* now);
