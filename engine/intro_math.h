// intro_math.h - the extended-precision sine and rounding that the intro effects and the animated
// rule (text_renderer.cpp) share.
//
// The effects compute in long double (a 64-bit significand). On x86 both helpers are single FPU
// instructions: the FPU's own sine, which the effects were tuned with and which is several times
// faster than the library's sinl (over the arguments the effects use the two agree to a few units
// in the last place, and no rounded row or channel differs), and a store that rounds in the
// FPU's default mode, to nearest with ties to even. Elsewhere they fall back to the library.
#pragma once

#include <cmath>
#include <cstdint>

// sin(a) in the 64-bit significand.
inline long double extended_sine(long double a) {
#if defined(__x86_64__) || defined(__i386__)
    // The instruction reduces arguments below 2^63 only; no clock of ours gets near that.
    if (std::fabs(a) >= 0x1p62L) return std::sin(a);
    long double result;
    asm("fsin" : "=t"(result) : "0"(a));
    return result;
#else
    return std::sin(a);
#endif
}

// v rounded to the nearest integer, ties to even.
inline std::int64_t round_to_nearest_even(long double v) {
#if defined(__x86_64__) || defined(__i386__)
    std::int64_t result;
    asm("fistpll %0" : "=m"(result) : "t"(v) : "st");
    return result;
#else
    return std::lrint(v);
#endif
}
