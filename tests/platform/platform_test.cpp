/*
 * Checks the random numbers, the clock and the sleep of the platform layer. All draws come from
 * one shared generator, so a test seeds or resets it before it compares sequences. The clock can
 * be redirected to a variable of the test, and passing a null pointer brings the real one back.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

std::vector<double> draw(int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(platform_random());
    return values;
}

}  // namespace

TEST(Random, ValuesAreMultiplesOfOneIn32768WithinUnitInterval) {
    platform_set_random_seed(12345);
    for (double v : draw(100000)) {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        // 32768 is a power of two, so the scaling is exact and needs no tolerance: 0.5 becomes
        // 16384, a whole number.
        ASSERT_EQ(v * 32768.0, std::floor(v * 32768.0));
    }
}

TEST(Random, CoversTheWholeRangeEvenly) {
    platform_set_random_seed(1);
    std::set<int> seen;
    int below_half = 0;
    // 1,048,576 draws give each of the 32768 values 32 hits on average, enough to expect every one
    // to appear.
    const int n = 1 << 20;
    for (double v : draw(n)) {
        seen.insert(static_cast<int>(v * 32768.0));
        if (v < 0.5) ++below_half;
    }
    EXPECT_EQ(seen.size(), 32768u);
    EXPECT_NEAR(below_half / double(n), 0.5, 0.01);
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    platform_set_random_seed(7);
    const auto a = draw(50);
    platform_set_random_seed(7);
    const auto b = draw(50);
    platform_set_random_seed(8);
    const auto c = draw(50);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Random, SeedFromClockUsesWholeSeconds) {
    double now = 1000.25;
    platform_use_test_clock(&now);
    platform_seed_random();
    const auto a = draw(10);
    // 1000.25 and 1000.75 share the whole second 1000 and so the seed; 1001.0 is the next second.
    now = 1000.75;
    platform_seed_random();
    const auto b = draw(10);
    now = 1001.0;
    platform_seed_random();
    const auto c = draw(10);
    // The clock holds a pointer to a local variable, so it must be released before the test
    // returns.
    platform_use_test_clock(nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Clock, SteadyAndSleepWaitsAtLeastTheTime) {
    const double t0 = platform_clock();
    platform_sleep_ms(20);
    const double t1 = platform_clock();
    EXPECT_GT(t0, 0.0);
    EXPECT_GE(t1 - t0, 0.019);
}

// The clock is the machine's monotonic counter, not one that starts with the program: a program
// started a second later reads a second more, so the seed taken from it differs from run to run.
TEST(Clock, RunsFromTheMachinesStartNotTheProgramsStart) {
    timespec machine{};
    ASSERT_EQ(clock_gettime(CLOCK_MONOTONIC, &machine), 0);
    const double clock = platform_clock();
    // The two readings are taken one after the other, so 50 ms are allowed between them.
    EXPECT_NEAR(clock, machine.tv_sec + machine.tv_nsec * 1e-9, 0.05);
}

TEST(Clock, TestClockAdvancesOnlyBySleeps) {
    double now = 5.0;
    platform_use_test_clock(&now);
    EXPECT_EQ(platform_clock(), 5.0);
    // Under the test clock a sleep adds its length to the variable: 5.0 and 500 ms give 5.5.
    platform_sleep_ms(500);
    EXPECT_DOUBLE_EQ(platform_clock(), 5.5);
    platform_use_test_clock(nullptr);
    EXPECT_NE(platform_clock(), 5.5);
}

TEST(Random, ResetGivesTheUnseededSequenceAgain) {
    platform_reset_random();
    const auto a = draw(20);
    platform_set_random_seed(99);
    draw(5);
    platform_reset_random();
    EXPECT_EQ(draw(20), a);
}
