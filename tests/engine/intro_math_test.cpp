// The extended-precision sine and rounding shared by the intro effects.
#include "engine/intro_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(IntroMath, RoundsToNearestWithTiesToEven) {
    struct Case {
        long double value;
        std::int64_t expected;
    };
    // Ties go to the even neighbour, so 1.5 rises to 2 but 2.5 falls to 2; 2.4999999999 and
    // 2.5000000001 show that only an exact half does so. The result of 4294967296.5 needs more
    // than 32 bits.
    for (const Case& c : {Case{0.5L, 0}, Case{1.5L, 2}, Case{2.5L, 2}, Case{127.5L, 128},
                          Case{-0.5L, 0}, Case{-1.5L, -2}, Case{-2.5L, -2}, Case{388.9103L, 389},
                          Case{2.4999999999L, 2}, Case{2.5000000001L, 3}, Case{-3.7L, -4},
                          Case{4294967296.5L, 4294967296L}, Case{0.0L, 0}}) {
        EXPECT_EQ(round_to_nearest_even(c.value), c.expected) << static_cast<double>(c.value);
    }
}

TEST(IntroMath, SineAgreesWithTheLibraryInTheLastPlaces) {
    for (long double a : {0.0L, 0.1395555555L, 1.0L, -2.5L, 3.14L, 3.1415926535L, 26.0L, -130.0L,
                          1000.125L, -4000.0L}) {
        const long double library = std::sin(a);
        // The absolute term carries the bound near a zero of the sine: at 0.0 the relative term
        // vanishes and alone would demand exact equality.
        EXPECT_LE(std::fabs(extended_sine(a) - library), 1e-17L + std::fabs(library) * 1e-17L)
            << static_cast<double>(a);
    }
}

}  // namespace
