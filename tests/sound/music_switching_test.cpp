// The engine's music switching and spectrum bars on the real players: what xm_get_note reports
// for the row heard is what lifts the bars.
#include <gtest/gtest.h>

#include <vector>

#include "engine/music.h"
#include "engine/spectrum.h"
#include "engine/state.h"
#include "sound/manual_output.h"
#include "sound/sid.h"
#include "sound/xm.h"
#include "tests/sound/fixtures.h"

namespace {

// Every test starts with two different modules and one tune placed in the global state, and manual
// outputs, so sound advances only when a test pulls a block.
class MusicSwitching : public ::testing::Test {
protected:
    void SetUp() override {
        sound_use_manual_output(true);
        reset_state();
        first = fixtures::make_module();
        second = fixtures::make_other_module();
        tune = fixtures::make_psid();
        state.module_data[1] = {first.bytes.data(), first.bytes.size()};
        state.module_size[1] = first.bytes.size();
        state.module_data[2] = {second.bytes.data(), second.bytes.size()};
        state.module_size[2] = second.bytes.size();
        // The one tune serves numbers 1 to 12; this loop gives 13 nothing, and the last test
        // expects starting 13 to close the output.
        for (int n = 1; n <= 12; ++n) {
            state.sid_data[n] = {tune.data(), tune.size()};
            state.sid_size[n] = tune.size();
        }
        state.spectrum_bar_count = 40;
        state.spectrum_bar_pitch = 12;
        state.spectrum_bars.assign(40, 0.0);
        spectrum_reset();
    }
    void TearDown() override {
        sid_stop();
        xm_stop();
        xm_free();
        sound_use_manual_output(false);
    }

    static void hear_block() {
        // 884 stereo frames need two samples each, so 1768 in all.
        std::vector<std::int16_t> out(884 * 2);
        xm_manual_pull(out.data(), 884);
    }

    fixtures::Module first, second;
    std::vector<std::uint8_t> tune;
};

TEST_F(MusicSwitching, BarsRiseForTheNotesOfTheRowHeard) {
    start_module_2();
    EXPECT_EQ(state.module_channels, 3);
    hear_block();
    spectrum_feed_notes();
    // Row 0 of the second module: notes 60, 70, 80 drive bars 15, 25, 35.
    for (int bar : {15, 25, 35}) {
        // A lower value is a higher bar: note 60 takes bar 15 to 143 and its neighbour 14 to 144.
        // Bar 20 lies five bars from both 15 and 25, so it stays at the resting 147.
        EXPECT_EQ(state.spectrum_bars[bar], 147 - 4) << "bar " << bar;
        EXPECT_EQ(state.spectrum_bars[bar - 1], 147 - 3) << "bar " << bar - 1;
    }
    EXPECT_EQ(state.spectrum_bars[20], 147);
}

TEST_F(MusicSwitching, ModuleSwitchStartsTheNewModuleFromItsTop) {
    start_module_1();
    EXPECT_EQ(state.module_channels, 4);
    // Thirty blocks move the first module off its opening, so a switch that kept the old position
    // would show up in the cells compared below.
    for (int b = 0; b < 30; ++b) hear_block();
    start_module_2();
    hear_block();
    EXPECT_EQ(xm_get_note(0), second.cells[0][0][0]);
    start_module_1();
    hear_block();
    EXPECT_EQ(xm_get_note(1), first.cells[0][0][1]);
}

TEST_F(MusicSwitching, TuneSwitchesAndTheEndOfTheIntro) {
    start_sid_tune(3);
    EXPECT_TRUE(sid_output_open());
    std::vector<std::int16_t> out(882);
    // The test never calls sid_resume itself, so a true result here means that start_sid_tune did.
    EXPECT_TRUE(sid_manual_pull(out.data(), 882)) << "resumed";
    start_sid_tune(13);
    EXPECT_FALSE(sid_output_open());
    start_sid_tune(12);
    EXPECT_TRUE(sid_output_open());
    sid_stop();
    EXPECT_FALSE(sid_output_open());
}

}  // namespace
