/*
 * Drives the tune and module starters against a fake sound back end and compares its log as a
 * whole, so a missing, extra or reordered call fails too. The set-up runs once per test, not once
 * per loop pass, so each pass clears the log itself before it calls a starter.
 */
#include "engine/music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/state.h"
#include "tests/fakes/fake_sound.h"

namespace {

using Log = std::vector<std::string>;

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        fake_sound::reset();
        // Distinct sizes tell in the log which block was handed over.
        for (int n = 1; n <= 12; ++n) state.sid_size[n] = 1000 + n;
        for (int n = 1; n <= 4; ++n) state.module_size[n] = 2000 + n;
    }
};

TEST_F(Music, TuneStartStopsThenPlaysTheFirstSongAndResumes) {
    for (int n : {1, 7, 12}) {
        fake_sound::clear_log();
        start_sid_tune(n);
        EXPECT_EQ(fake_sound::log(),
                  (Log{"sid_stop", "sid_play " + std::to_string(1000 + n) + " 0", "sid_resume"}))
            << "tune " << n;
    }
}

TEST_F(Music, TuneOutsideOneToTwelveOnlySilences) {
    for (int n : {0, 13, -1, 1000}) {
        fake_sound::clear_log();
        start_sid_tune(n);
        EXPECT_EQ(fake_sound::log(), (Log{"sid_stop"})) << "tune " << n;
    }
}

TEST_F(Music, ModuleStartersSwitchInOrderAndRecordTheChannelCount) {
    void (*const starters[])() = {start_module_1, start_module_2, start_module_3, start_module_4};
    for (int n = 1; n <= 4; ++n) {
        fake_sound::clear_log();
        // The count differs for each module, 4 to 7, so a value left in state.module_channels by
        // the previous pass cannot satisfy the check below.
        fake_sound::set_channels(3 + n);
        starters[n - 1]();
        EXPECT_EQ(fake_sound::log(),
                  (Log{"xm_stop", "xm_free", "xm_load " + std::to_string(2000 + n), "xm_play",
                       "xm_get_channels"}))
            << "module " << n;
        EXPECT_EQ(state.module_channels, 3 + n);
    }
}

}  // namespace
